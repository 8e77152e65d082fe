// The program on a terminal, ended by a signal while its progress bar shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <poll.h>
#include <pty.h>
#include <signal.h>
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

}  // namespace
