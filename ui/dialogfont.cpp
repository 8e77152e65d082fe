#include "ui/dialogfont.h"

#include <QFontInfo>
#include <QStringList>

namespace tussle::ui {

QFont dialogfont() {
    QFont font;
    font.setFamilies({QString::fromLatin1(dialogfamily), QString::fromLatin1(fallbackfamily)});
    font.setPointSizeF(dialogpoints);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    if (QFontInfo(font).family().compare(dialogfamily, Qt::CaseInsensitive) != 0) {
        // Liberation Sans is wider than the bitmap font at the same size.
        font.setFamilies({QString::fromLatin1(fallbackfamily)});
        font.setPointSizeF(fallbackpoints);
    }
    return font;
}

}  // namespace tussle::ui
