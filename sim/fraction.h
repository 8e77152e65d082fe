// An exact fraction num / den: the game's answers, and a run's numbers as
// the engine counts them. Arithmetic gives lowest terms with den > 0, as the
// game's answers need; a run's share or growth is kept as counted
// (Fraction{count, total}), where a den of 0 means the value is undefined (a
// population with no members). The payoffs are small whole numbers, so 64
// bits never overflow on games of four strategies.
#pragma once

#include <compare>
#include <numeric>

namespace tussle {

struct Fraction {
    long long num = 0;
    long long den = 1;

    constexpr Fraction() = default;
    constexpr Fraction(long long whole) : num(whole) {}  // a whole number, so that payoffs convert
    constexpr Fraction(long long n, long long d) : num(n), den(d) {}

    constexpr bool defined() const { return den != 0; }
    constexpr double value() const { return static_cast<double>(num) / static_cast<double>(den); }

    // The same value in lowest terms, den > 0; an undefined one stays as it is.
    constexpr Fraction reduced() const {
        if (den == 0) return *this;
        Fraction r = den < 0 ? Fraction{-num, -den} : *this;
        const long long g = std::gcd(r.num, r.den);
        if (g > 1) r = {r.num / g, r.den / g};
        return r;
    }

    friend constexpr Fraction operator+(Fraction a, Fraction b) {
        return Fraction{a.num * b.den + b.num * a.den, a.den * b.den}.reduced();
    }
    friend constexpr Fraction operator-(Fraction a, Fraction b) {
        return Fraction{a.num * b.den - b.num * a.den, a.den * b.den}.reduced();
    }
    friend constexpr Fraction operator*(Fraction a, Fraction b) {
        return Fraction{a.num * b.num, a.den * b.den}.reduced();
    }
    friend constexpr Fraction operator/(Fraction a, Fraction b) {
        return Fraction{a.num * b.den, a.den * b.num}.reduced();
    }
    constexpr Fraction operator-() const { return Fraction{-num, den}.reduced(); }
    constexpr Fraction& operator+=(Fraction b) { return *this = *this + b; }
    constexpr Fraction& operator-=(Fraction b) { return *this = *this - b; }

    // As written: 1/2 and 2/4 differ; the results of arithmetic compare by value.
    friend constexpr bool operator==(Fraction a, Fraction b) = default;
    // By value, for fractions with den > 0.
    friend constexpr std::strong_ordering operator<=>(Fraction a, Fraction b) {
        return a.num * b.den <=> b.num * a.den;
    }
};

}  // namespace tussle
