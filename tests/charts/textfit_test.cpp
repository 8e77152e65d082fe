// Wrapping a chart's texts to a width, in whatever font the system gives:
// every case is built from widths measured in that font.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

#include "charts/drawing.h"
#include "charts/textfit.h"

namespace tussle::charts {

namespace {

struct WrapCase {
    std::string name;
    QString text;
    QString room;  // the width: that of this text
    QStringList lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLines, BreaksAfterCommasThenAtSpacesThenInWords) {
    const OffscreenApplication application;
    const QFontMetricsF metrics{QFont()};
    const WrapCase& c = GetParam();
    EXPECT_EQ(wraplines(c.text, metrics, metrics.horizontalAdvance(c.room)).join(" | ").toStdString(),
              c.lines.join(" | ").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    TextFit, WrapLines,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "aa 1, aa 1", "aa 1, aa 1", {"aa 1, aa 1"}},
        WrapCase{"AfterCommas",
                 "aa 1, aa 1, aa 1, aa 1, aa 1",
                 "aa 1, aa 1,",
                 {"aa 1, aa 1,", "aa 1, aa 1,", "aa 1"}},
        // Room for "xx xx, xx" but the break comes after the comma.
        WrapCase{"CommasBeforeSpaces", "xx xx, xx xx, xx xx", "xx xx, xx", {"xx xx,", "xx xx,", "xx xx"}},
        WrapCase{"AfterSemicolons", "aa 1; aa 1; aa 1", "aa 1; aa 1;", {"aa 1; aa 1;", "aa 1"}},
        WrapCase{"AtSpaces", "aaaa bbbb aaaa bbbb aaaa", "aaaa bbbb", {"aaaa bbbb", "aaaa bbbb", "aaaa"}},
        WrapCase{"LinesAsGiven", "aa 1\naa 1, aa 1", "aa 1, aa 1", {"aa 1", "aa 1, aa 1"}},
        WrapCase{"AWordWiderThanTheRoom", "abcabcabcab", "abc", {"abc", "abc", "abc", "ab"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// A chart's settings line at any width: no line wider than the room unless a
// single character is, and the lines read as the text.
TEST(TextFit, EveryLineFitsAndTheLinesReadAsTheText) {
    const OffscreenApplication application;
    const QFontMetricsF metrics{QFont()};
    const QString text = QStringLiteral(
        "mode 1, hawks1 50, doves1 50, bullies1 0, retaliators1 0, hawks2 50, doves2 50, bullies2 0, "
        "retaliators2 0, turns 3000, reproduction 10:200:10, death -200:0:10, mutation 0, bully off, "
        "retaliator off");
    double widestword = 0;
    for (const QString& word : text.split(' '))
        widestword = std::max(widestword, metrics.horizontalAdvance(word));
    for (const double width : {1.0, 20.0, 60.0, 150.0, 400.0, 1000.0, 5000.0}) {
        const QStringList lines = wraplines(text, metrics, width);
        for (const QString& line : lines) {
            EXPECT_TRUE(metrics.horizontalAdvance(line) <= width || line.size() == 1)
                << line.toStdString() << " in " << width;
        }
        if (width >= widestword) {
            EXPECT_EQ(lines.join(' '), text) << width;
        } else {
            EXPECT_EQ(lines.join(QString()).remove(' '), QString(text).remove(' ')) << width;
        }
    }
}

}  // namespace
}  // namespace tussle::charts
