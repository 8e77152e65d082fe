// Opens the main window; closing it ends the program.
#include <QApplication>

#include <vector>

#include "app/commandline.h"
#include "ui/frmtussle.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("tussle"));
    QApplication::setApplicationVersion(QStringLiteral(TUSSLE_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TUSSLE_APP_ID));

    std::vector<char*> args = tussle::app::qtarguments(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    QApplication app(count, args.data());
    if (!tussle::app::readcommandline(app)) return 1;

    frmtussle window;
    window.show();
    return QApplication::exec();
}
