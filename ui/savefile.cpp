#include "ui/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <string_view>

#include "experiment/safefile.h"

namespace tussle::ui {

QString savewhole(const QString& file, const QByteArray& bytes) {
    // A device or a pipe would be written in place, and a pipe that nobody
    // reads would hold the window for ever.
    const QFileInfo target(file);
    if (target.exists() && !target.isFile() && !target.isDir()) return QStringLiteral("not a regular file");
    try {
        tussle::experiment::writefile(
            QFile::encodeName(file).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const tussle::experiment::FileError& e) {
        return QString::fromLocal8Bit(e.reason());
    }
    return {};
}

void showsavefailure(QWidget* parent, const QString& what, const QString& file, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tussle Game"),
                    QStringLiteral("%1 could not be saved to %2.").arg(what, QDir::toNativeSeparators(file)),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("msgsavefailed"));
    box.setInformativeText(reason);
    box.exec();
}

}  // namespace tussle::ui
