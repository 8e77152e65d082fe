// Exact fractions for the game-theory answers; the payoffs are small whole
// numbers, so 64 bits never overflow on games of four strategies.
#pragma once

#include <compare>
#include <numeric>
#include <string>

namespace tussle::experiment {

// Each value is kept in lowest terms with a positive denominator, so equal fractions have equal
// members and the defaulted == is right. The operators build their results through the
// constructor, which restores this: 1/4 + 1/4 gives 8/16 and is stored as 1/2.
class Rational {
public:
    constexpr Rational(long long num = 0, long long den = 1) : num_(num), den_(den) { normalise(); }

    constexpr long long num() const { return num_; }
    constexpr long long den() const { return den_; }
    constexpr double value() const { return static_cast<double>(num_) / static_cast<double>(den_); }

    friend constexpr Rational operator+(Rational a, Rational b) {
        return {a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_};
    }
    friend constexpr Rational operator-(Rational a, Rational b) {
        return {a.num_ * b.den_ - b.num_ * a.den_, a.den_ * b.den_};
    }
    friend constexpr Rational operator*(Rational a, Rational b) { return {a.num_ * b.num_, a.den_ * b.den_}; }
    // b must not be zero, as its numerator becomes a factor of the denominator; the sign of a
    // negative one is moved up by normalise().
    friend constexpr Rational operator/(Rational a, Rational b) { return {a.num_ * b.den_, a.den_ * b.num_}; }
    constexpr Rational operator-() const { return {-num_, den_}; }
    Rational& operator+=(Rational b) { return *this = *this + b; }
    Rational& operator-=(Rational b) { return *this = *this - b; }

    friend constexpr bool operator==(Rational a, Rational b) = default;
    friend constexpr std::strong_ordering operator<=>(Rational a, Rational b) {
        // Multiplying across keeps the order only because both denominators are positive: 1/2 <
        // 2/3 as 3 < 4.
        return a.num_ * b.den_ <=> b.num_ * a.den_;
    }

private:
    constexpr void normalise() {
        if (den_ < 0) {
            num_ = -num_;
            den_ = -den_;
        }
        // The gcd of 0 and the denominator is the denominator, so zero is stored as 0/1.
        const long long g = std::gcd(num_, den_);
        if (g > 1) {
            num_ /= g;
            den_ /= g;
        }
    }

    long long num_;
    long long den_;
};

// "7/12", "-25", "25/4".
std::string fractiontext(Rational r);

}  // namespace tussle::experiment
