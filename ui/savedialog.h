// The dialog that asks where to save a file.
#pragma once

#include <QFileDialog>

#include <memory>

namespace tussle::ui {

// A save dialog offering `name` (its extension the first filter's) in the
// folder it was last used in. It lists a folder's files by their names alone:
// reading them to tell their type could wait for ever on a pipe, or on a file
// of /proc such as /proc/kmsg.
std::unique_ptr<QFileDialog> savedialog(QWidget* parent, const QString& title, const char* objectname,
                                        const QStringList& filters, const QString& suffix,
                                        const QString& name);

// Shows the dialog until it closes and returns the file chosen, empty when
// none; the dialog is gone by then. Keys typed while it opens reach it.
QString runsavedialog(std::unique_ptr<QFileDialog> dialog);

}  // namespace tussle::ui
