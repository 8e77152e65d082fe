#include "ui/theorypane.h"

#include <string>
#include <vector>

namespace tussle::ui {

namespace {

QString escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString paragraph(const std::string& text) {
    return QStringLiteral("<p>") + escaped(text) + QStringLiteral("</p>");
}

// The lead line, then the mixes it leads to as a list.
QString listed(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    QString out = paragraph(lines.front());
    if (lines.size() == 1) return out;
    out += QStringLiteral("<ul>");
    for (std::size_t i = 1; i < lines.size(); ++i)
        out += QStringLiteral("<li>") + escaped(lines[i]) + QStringLiteral("</li>");
    return out + QStringLiteral("</ul>");
}

}  // namespace

QString theoryhtml(const experiment::TheoryParts& parts, const experiment::RepeatResult* repeat) {
    // The runs just made first, where they are seen without scrolling.
    QString out;
    if (repeat) {
        out +=
            QStringLiteral("<p><b>") + escaped(experiment::repeattext(*repeat)) + QStringLiteral("</b></p>");
    }
    out += listed(parts.game) + listed(parts.model);
    for (const std::string& line : parts.difference) out += paragraph(line);
    return out + paragraph(parts.expected);
}

}  // namespace tussle::ui
