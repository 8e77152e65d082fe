#include "ui/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace tussle::ui {

QString savewhole(const QString& file, const QByteArray& bytes) {
    // A temporary file renamed over a device or a pipe would replace it, not
    // write to it.
    const QFileInfo target(file);
    if (target.exists() && !target.isFile() && !target.isDir()) return QStringLiteral("not a regular file");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit()) return out.errorString();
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
