// Dialogs that a command opens and waits on, worked from the event loop while
// the command waits, as a user would answer them.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace probe {

// Calls `act` once with the next modal widget of type T to become active; gives
// up after 10 s, leaving `seen` false.
template <class T>
void onmodal(std::function<void(T*)> act, std::shared_ptr<bool> seen = std::make_shared<bool>(false)) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, seen, tries] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && --*tries > 0) return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) return;
        *seen = true;
        act(dialog);
    });
    timer->start(10);
}

// The next file dialog chooses `file` and is accepted.
inline std::shared_ptr<bool> answerfile(const QString& file) {
    auto seen = std::make_shared<bool>(false);
    onmodal<QFileDialog>(
        [file](QFileDialog* dialog) {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();  // as its Save button does
        },
        seen);
    return seen;
}

// The next message box is read into `text` (its text and informative text on
// two lines) and closed.
inline std::shared_ptr<bool> readmessage(std::shared_ptr<QString> text,
                                         std::shared_ptr<bool> seen = std::make_shared<bool>(false)) {
    onmodal<QMessageBox>(
        [text](QMessageBox* box) {
            *text = box->text() + '\n' + box->informativeText();
            box->accept();
        },
        seen);
    return seen;
}

}  // namespace probe
