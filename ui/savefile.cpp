/*
 * Writes a file and reports a failure to the user. savewhole returns an empty text on success and
 * otherwise the reason, which a caller can pass to showsavefailure.
 */
#include "ui/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <string_view>

#include "experiment/safefile.h"
#include "ui/whenactive.h"

namespace tussle::ui {

QString savewhole(const QString& file, const QByteArray& bytes) {
    // A device or a pipe would be written in place, and a pipe that nobody
    // reads would hold the window for ever.
    const QFileInfo target(file);
    // A name that does not exist yet passes, and a folder is left to writefile. Links are
    // followed, so one that leads to a device is refused too.
    if (target.exists() && !target.isFile() && !target.isDir()) return QStringLiteral("not a regular file");
    try {
        // The view carries its length, so zero bytes in the data do not end it early. Only
        // FileError becomes a returned reason; other exceptions reach the caller.
        tussle::experiment::writefile(
            QFile::encodeName(file).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const tussle::experiment::FileError& e) {
        return QString::fromLocal8Bit(e.reason());
    }
    return {};
}

void showsavefailure(QWidget* parent, const QString& what, const QString& file, const QString& reason) {
    const QString text =
        QStringLiteral("%1 could not be saved to %2.").arg(what, QDir::toNativeSeparators(file));
    // The window may be gone by the time the callback runs, and the pointer is then null.
    QPointer<QWidget> owner(parent);
    whenactive(*parent, [owner, text, reason] {
        if (!owner) return;
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tussle Game"), text,
                                    QMessageBox::Ok, owner);
        box->setObjectName(QStringLiteral("msgsavefailed"));
        box->setInformativeText(reason);
        // show returns at once, so the box has to delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    });
}

}  // namespace tussle::ui
