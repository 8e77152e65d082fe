// Opens the main window; closing it ends the program.
#include <QApplication>

#include "ui/frmtussle.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    frmtussle window;
    window.show();
    return QApplication::exec();
}
