// The built program, started as a user would start it.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <string>

namespace tussle::programrun {

// How long a run of the program may take. The tests measure what it writes and
// the memory it takes, never its speed: on a machine busy with other tests a
// batch of ten thousand points once took over two minutes, against 8 s alone.
// ctest's own time limit still stops a program that hangs.
inline constexpr int mostmilliseconds = 15 * 60 * 1000;

// Whether the program draws charts: a build without them refuses --chart.
inline constexpr bool drawscharts = TUSSLE_BATCH_CHARTS;

struct Outcome {
    int exitcode = -1;
    std::string out;
    std::string err;
};

inline Outcome runprogram(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TUSSLE_BATCH_PROGRAM), args);
    EXPECT_TRUE(process.waitForFinished(mostmilliseconds));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// A shell script, run with the program's path in $PROGRAM.
inline Outcome runscript(const QString& script, const QStringList& wrapper = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PROGRAM", QStringLiteral(TUSSLE_BATCH_PROGRAM));
    process.setProcessEnvironment(environment);
    QStringList args = wrapper;
    args << "sh"
         << "-c" << script;
    process.start(args.takeFirst(), args);
    EXPECT_TRUE(process.waitForFinished(mostmilliseconds));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Whether the error text is exactly one line.
inline bool oneline(const std::string& err) { return !err.empty() && err.find('\n') == err.size() - 1; }

}  // namespace tussle::programrun
