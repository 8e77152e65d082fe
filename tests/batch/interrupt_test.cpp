// The program ended by a signal: on a terminal while its progress bar shows,
// and killed outright while it writes its output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

struct Ended {
    std::string text;  // everything the terminal received
    int signal = 0;    // the signal that ended the program, or 0
};

// Reads the terminal until `until` appears in it (or, when empty, until it
// closes), for at most `limit`.
bool readterminal(int terminal, std::string& text, const std::string& until, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!until.empty() && text.find(until) != std::string::npos) return true;
        pollfd wait{terminal, POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) return until.empty();  // closed: the program has ended
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

Ended interrupt(int signal, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TUSSLE_BATCH_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    Ended ended;
    if (child < 0) {
        ADD_FAILURE() << "no terminal";
        return ended;
    }
    EXPECT_TRUE(readterminal(terminal, ended.text, " runs", std::chrono::seconds(60))) << ended.text;
    kill(child, signal);
    EXPECT_TRUE(readterminal(terminal, ended.text, "", std::chrono::seconds(60)));
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
}

// The bar's line is ended, so that the shell's prompt starts a line of its
// own; the output's temporary file is gone; the program ends by the signal,
// as the shell expects.
TEST(Interrupt, EndsTheBarsLineAndRemovesTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Ended ended =
            interrupt(signal, {"--runs", "10000000", "--turns", "3000", "--threads", "2", "--seed", "1",
                               "--output", folder.filePath("runs.csv").toStdString()});
        EXPECT_EQ(ended.signal, signal);
        // The bar's last drawing, and what came after it.
        const auto bar = ended.text.rfind("\r[");
        ASSERT_NE(bar, std::string::npos) << ended.text;
        const std::string last = ended.text.substr(bar + 1);
        EXPECT_NE(last.find(" runs"), std::string::npos) << last;
        // The terminal turns the line break into \r\n; nothing is drawn after it.
        EXPECT_EQ(last.find('\r'), last.size() - 2) << last;
        EXPECT_EQ(last.substr(last.size() - 2), "\r\n") << last;
        EXPECT_TRUE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << QDir(folder.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(' ')
                   .toStdString();
    }
}

QStringList everyfile(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Whether the process holds open a file in the folder with bytes in it: the
// output under way, whatever its name or none.
bool writingin(pid_t process, const QString& folder) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(process);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString file = QFileInfo(fds + '/' + fd).symLinkTarget();
        struct stat status {};
        if (file.startsWith(folder + '/') &&
            stat(QFile::encodeName(fds + '/' + fd).constData(), &status) == 0 && status.st_size > 0)
            return true;
    }
    return false;
}

// Killed outright while it writes --output, the program can tidy nothing: the
// folder is left as it was, without the output for a new file and with the
// old file as it was for a replaced one.
TEST(Interrupt, AKilledProgramLeavesNothingBehind) {
    for (const bool replacing : {false, true}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("runs.csv");
        if (replacing) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        }
        QProcess program;
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(
            QStringLiteral(TUSSLE_BATCH_PROGRAM),
            {"--runs", "10000000", "--turns", "3000", "--threads", "2", "--seed", "1", "--output", path});
        ASSERT_TRUE(program.waitForStarted());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!writingin(static_cast<pid_t>(program.processId()), folder.path()) &&
               std::chrono::steady_clock::now() < end && program.state() == QProcess::Running)
            program.waitForFinished(10);
        ASSERT_TRUE(writingin(static_cast<pid_t>(program.processId()), folder.path()))
            << program.readAllStandardError().toStdString();
        kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(everyfile(folder.path()).join(' ').toStdString(), replacing ? "runs.csv" : "");
        if (replacing) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "old\n");
        }
    }
}

}  // namespace
