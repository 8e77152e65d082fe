// The window's program takes only --help, --version and Qt's own options.
#pragma once

#include <vector>

class QCoreApplication;

namespace tussle::app {

// The arguments for QApplication, ending in a null pointer. When help or the
// version is asked for, the minimal platform is added, so that they print
// without a display.
std::vector<char*> qtarguments(int argc, char** argv);

// Prints the help or the version and ends the program when they are asked
// for; false, after a line on standard error, for an argument the program
// does not take.
bool readcommandline(const QCoreApplication& app);

}  // namespace tussle::app
