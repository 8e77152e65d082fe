/*
 * Settles what the program takes on its command line, in two steps around the making of the
 * application object. The raw arguments are scanned first, since Qt picks its platform while that
 * object is built; Qt's own parser then answers or refuses them once it exists.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string_view>

namespace tussle::app {

namespace {

// Writable arrays rather than literals, since the argument vector holds plain char*; their static
// storage keeps the pointers valid as long as the program runs.
char platformflag[] = "-platform";
char minimal[] = "minimal";

bool asksforinfo(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // What follows "--" is positional, so a --help there does not ask for help.
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

}  // namespace

std::vector<char*> qtarguments(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    if (asksforinfo(argc, argv)) {
        args.push_back(platformflag);
        args.push_back(minimal);
    }
    args.push_back(nullptr);
    return args;
}

bool readcommandline(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the evolutionary contest between Hawks and Doves, with Bully and Retaliator,\n"
        "in one population or two, in a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);  // ends the program after help, version or an unknown option
    const QStringList extra = parser.positionalArguments();
    if (extra.isEmpty()) return true;
    std::fprintf(stderr, "%s: Unexpected argument '%s'. The window takes none; see --help.\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(extra.first()));
    return false;
}

}  // namespace tussle::app
