#include "charts/textfit.h"

#include <QRegularExpression>

#include <algorithm>

namespace tussle::charts {

namespace {

// The longest start of `word` that fits the width, at least one character.
qsizetype fittingpart(const QString& word, const QFontMetricsF& metrics, qreal width) {
    qsizetype n = 1;
    while (n < word.size() && metrics.horizontalAdvance(word.left(n + 1)) <= width) ++n;
    return n;
}

// Greedy: as many of the parts on a line as fit, joined by spaces.
QStringList fill(const QStringList& parts, const QFontMetricsF& metrics, qreal width) {
    QStringList lines;
    QString line;
    for (const QString& part : parts) {
        const QString joined = line.isEmpty() ? part : line + QLatin1Char(' ') + part;
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            lines << line;
            line = part;
        }
    }
    lines << line;
    return lines;
}

// A line of words: broken at spaces, and a word wider than the line where it
// reaches the width.
QStringList wrapwords(const QString& text, const QFontMetricsF& metrics, qreal width) {
    QStringList words;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (word.size() > 1 && metrics.horizontalAdvance(word) > width) {
            const qsizetype n = fittingpart(word, metrics, width);
            words << word.left(n);
            word.remove(0, n);
        }
        words << word;
    }
    return fill(words, metrics, width);
}

}  // namespace

QStringList wraplines(const QString& text, const QFontMetricsF& metrics, qreal width) {
    // Settings read best kept whole: a line breaks after a comma or a
    // semicolon, and within a setting only where the setting alone is wider.
    static const QRegularExpression clause(QStringLiteral("(?<=[,;]) +"));
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QStringList parts;
        for (const QString& part : paragraph.split(clause, Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(part) <= width) {
                parts << part;
            } else {
                parts << wrapwords(part, metrics, width);
            }
        }
        lines << (parts.isEmpty() ? QStringList{QString()} : fill(parts, metrics, width));
    }
    return lines;
}

qreal widest(const QStringList& lines, const QFontMetricsF& metrics) {
    qreal most = 0;
    for (const QString& line : lines) most = std::max(most, metrics.horizontalAdvance(line));
    return most;
}

}  // namespace tussle::charts
