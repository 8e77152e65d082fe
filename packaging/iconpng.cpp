// Renders the SVG icon as the square PNGs of the desktop's icon theme:
// OUTDIR/NxN/apps/NAME.png for each size N.
// Usage: iconpng ICON.svg OUTDIR NAME SIZE...
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    // Five arguments are the program's own name, the three fixed ones and at least one size.
    if (argc < 5) {
        std::fputs("usage: iconpng ICON.svg OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconpng: %s is not a valid SVG file\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Sizes are checked as the loop reaches them, so the PNGs of earlier sizes are already
        // written when a later one is refused.
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "iconpng: %s is not a size in pixels\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not set, and what the icon leaves uncovered has to be
        // transparent.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter has to let go of the image before it is saved.
        painter.end();
        // Both %2 take the size: 48 gives OUTDIR/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, QString::fromLocal8Bit(argv[3]));
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "iconpng: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
