// Files the window writes for the user, whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace tussle::ui {

// Writes the bytes through an unnamed file that takes the place of `file` only
// once complete and on the disk, so a failure (a full disk among them) leaves
// no partial file and an existing one as it was. Empty on success, else the
// system's reason, such as "No space left on device".
QString savewhole(const QString& file, const QByteArray& bytes);

// A message box naming what could not be saved, the file and the reason. It
// opens once `parent`'s window is active again, after the file dialog has
// gone, so that a screen reader speaks it rather than the window's return.
void showsavefailure(QWidget* parent, const QString& what, const QString& file, const QString& reason);

}  // namespace tussle::ui
