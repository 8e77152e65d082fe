// Fitting a chart's texts to the room they have, measured in the font they
// are drawn with, whichever font the system gives.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace tussle::charts {

// The text broken into lines no wider than `width`: after a comma or a
// semicolon where it can, else at spaces; a word wider than the width is
// broken where it reaches it, so nothing is cut off. '\n' starts a line.
QStringList wraplines(const QString& text, const QFontMetricsF& metrics, qreal width);

// The widest of the lines.
qreal widest(const QStringList& lines, const QFontMetricsF& metrics);

}  // namespace tussle::charts
