/*
 * Builds a save dialog and runs it to a chosen file name. savedialog sets it up with an icon
 * provider that judges files by extension, and runsavedialog takes ownership, shows it and returns
 * the choice.
 */
#include "ui/savedialog.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

#include "ui/earlykeys.h"

namespace tussle::ui {

namespace {

class NameOnlyIcons final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    // Folders are settled first, as their names say nothing about them. For files the theme's icon
    // for the exact type is tried, then the one for its general kind, then the plain file icon.
    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir()) return icon(Folder);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

}  // namespace

std::unique_ptr<QFileDialog> savedialog(QWidget* parent, const QString& title, const char* objectname,
                                        const QStringList& filters, const QString& suffix,
                                        const QString& name) {
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    dialog->setObjectName(QString::fromLatin1(objectname));
    // The provider has no parent and must outlive its use. The destroyed signal comes from the
    // QObject destructor, when the QFileDialog part is already gone, so deleting it there is late
    // enough.
    auto* icons = new NameOnlyIcons;
    dialog->setIconProvider(icons);
    // The dialog does not own its icon provider.
    QObject::connect(dialog.get(), &QObject::destroyed, [icons] { delete icons; });
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    dialog->selectFile(name);
    return dialog;
}

QString runsavedialog(std::unique_ptr<QFileDialog> dialog) {
    // Has to come before exec, which returns only when the dialog closes.
    keepearlykeys(*dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

}  // namespace tussle::ui
