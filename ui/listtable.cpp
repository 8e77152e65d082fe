/*
 * Makes the entries of the window's drop-down lists and names the one selected by default in each.
 * A ListFill pairs a list with a function that builds its texts when called, from a range of whole
 * numbers or, for the mutation rate, from mutationentry. Defaults are texts too, written as the
 * entries are: "0." is what mutationentry(0) returns.
 */
#include "ui/listtable.h"

#include "sim/settings.h"
#include "sim/textform.h"

namespace tussle::ui {

namespace {

QStringList rangeentries(const IntRange& range) {
    QStringList out;
    out.reserve(range.size());
    for (int i = 0; i < range.size(); ++i) out.append(QString::fromStdString(wholetext(range.at(i))));
    return out;
}

// The window's own lists: runs of tussle-batch may be longer and larger.
constexpr IntRange windowcounts{0, 100, 1};
constexpr IntRange windowturns{50, 3000, 50};

QStringList counts() { return rangeentries(windowcounts); }
QStringList turns() { return rangeentries(windowturns); }
QStringList reproduction() { return rangeentries(reproductionrange); }
QStringList death() { return rangeentries(deathrange); }

QStringList mutation() {
    QStringList out;
    for (int k = 0; k < mutationsteps; ++k) out.append(mutationentry(k));
    return out;
}

constexpr ListFill fills[] = {
    {"cbohawkset1", counts},          {"cbodoveset1", counts},  {"cbohawkset2", counts},
    {"cbodoveset2", counts},          {"cbobullyset1", counts}, {"cboretaliateset1", counts},
    {"cboretaliateset2", counts},     {"cbobullyset2", counts}, {"cboturns", turns},
    {"cbosurviverate", reproduction}, {"cbodeath", death},      {"cbomutate", mutation},
};

constexpr ListDefault defaults[] = {
    {"cbosurviverate", "100"}, {"cbodeath", "-100"},      {"cbohawkset1", "50"}, {"cbodoveset1", "50"},
    {"cbohawkset2", "50"},     {"cbodoveset2", "50"},     {"cbobullyset1", "0"}, {"cbobullyset2", "0"},
    {"cboretaliateset1", "0"}, {"cboretaliateset2", "0"}, {"cboturns", "200"},   {"cbomutate", "0."},
};

}  // namespace

// The point is written even without decimals, and a trailing zero is dropped: k = 1 gives "0.05",
// k = 2 gives "0.1" and k = 20 gives "1.".
QString mutationentry(int k) {
    // k / 20 in hundredths, formed in integers so every entry is exact.
    const int hundredths = k * 5;
    QString text = QString::number(hundredths / 100) + '.';
    const int fraction = hundredths % 100;
    if (fraction != 0) {
        // The tens digit is written even when it is 0; otherwise 5 hundredths would read as "0.5".
        text += QChar('0' + fraction / 10);
        if (fraction % 10 != 0) text += QChar('0' + fraction % 10);
    }
    return text;
}

std::span<const ListFill> listfills() { return fills; }

std::span<const ListDefault> listdefaults() { return defaults; }

}  // namespace tussle::ui
