// Dialogs that a command opens and waits on, worked from the event loop while
// the command waits, as a user would answer them: once the dialog is shown and
// has the keyboard, never before.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace probe {

// Calls `act` once with the next modal widget of type T to become active, as
// soon as `ready` holds for it; gives up after a minute, leaving `seen` false.
// `act` sets `seen` when it has answered the dialog as meant.
template <class T>
void onmodal(std::function<void(T*)> act, std::function<bool(T*)> ready = {}) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("probe-modal"));
    const QDeadlineTimer deadline(60000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, ready, deadline] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool go = dialog && dialog->isVisible() && (!ready || ready(dialog));
        if (!go && !deadline.hasExpired()) return;
        timer->stop();
        timer->deleteLater();
        if (go) act(dialog);
    });
    timer->start(10);
}

// Stops waiting for dialogs that never came, so that a test's answers are not
// given to the next test's dialogs.
inline void forgetmodals() {
    for (QTimer* timer :
         qApp->findChildren<QTimer*>(QStringLiteral("probe-modal"), Qt::FindDirectChildrenOnly))
        delete timer;
}

// The file dialog's name field, once the dialog is shown and the field has the
// keyboard, as a user sees it before typing; else null.
inline QLineEdit* namefield(QFileDialog* dialog) {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && field->window() == dialog && dialog->isActiveWindow() ? field : nullptr;
}

inline QAbstractButton* savebutton(QFileDialog* dialog) {
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
        }
    }
    return nullptr;
}

// The next file dialog gets `file` in its name field, as pasted over the name
// it offers, and its Save button is clicked once the field holds it.
inline std::shared_ptr<bool> answerfile(const QString& file) {
    auto seen = std::make_shared<bool>(false);
    onmodal<QFileDialog>(
        [file, seen](QFileDialog* dialog) {
            QLineEdit* field = namefield(dialog);
            field->setText(file);
            QAbstractButton* save = savebutton(dialog);
            if (field->text() != file || !save || !save->isEnabled()) return;
            *seen = true;
            QTest::mouseClick(save, Qt::LeftButton);
        },
        [](QFileDialog* dialog) { return namefield(dialog) != nullptr; });
    return seen;
}

// The next file dialog gets `name` typed into its name field, key by key as
// soon as the field has the keyboard, then Return: a user who types fast.
inline std::shared_ptr<bool> typefile(const QString& name) {
    auto seen = std::make_shared<bool>(false);
    onmodal<QFileDialog>(
        [name, seen](QFileDialog* dialog) {
            *seen = true;
            QLineEdit* field = namefield(dialog);
            QTest::keyClicks(field, name);
            QTest::keyClick(field, Qt::Key_Return);
        },
        [](QFileDialog* dialog) { return namefield(dialog) != nullptr; });
    return seen;
}

// No file dialog is left, shown or hidden.
inline bool nofiledialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QFileDialog*>(w)) return false;
    }
    return true;
}

// The next message box is read into `text` (its text and informative text on
// two lines) and closed. It counts as seen only when the file dialog that came
// before it had gone by then: a screen reader speaks a message that opens
// while a dialog closes no further than its button.
inline std::shared_ptr<bool> readmessage(std::shared_ptr<QString> text,
                                         std::shared_ptr<bool> seen = std::make_shared<bool>(false)) {
    onmodal<QMessageBox>([text, seen](QMessageBox* box) {
        *seen = nofiledialog();
        *text = box->text() + '\n' + box->informativeText();
        box->accept();
    });
    return seen;
}

// The next message box asks whether to replace a file and is answered Yes; the
// message box after it is read into `text` and closed.
inline std::shared_ptr<bool> replacethenreadmessage(std::shared_ptr<QString> text) {
    auto seen = std::make_shared<bool>(false);
    onmodal<QMessageBox>([text, seen](QMessageBox* question) {
        readmessage(text, seen);
        QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    });
    return seen;
}

}  // namespace probe
