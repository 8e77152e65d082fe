// The files the program writes: complete or not there at all, and refused
// before any run when they cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program.h"

namespace {

using tussle::programrun::drawscharts;
using tussle::programrun::oneline;
using tussle::programrun::Outcome;
using tussle::programrun::runprogram;
using tussle::programrun::runscript;

// Each test works in a temporary folder of its own, runs the program on paths inside or outside
// it, and checks the exit code, the error line and what the folder holds afterwards. runprogram is
// enough for plain arguments, while runscript serves the cases that need a mount, a redirection or
// an open descriptor, and its scripts call the program as $PROGRAM. Exit code 2 means the path was
// refused before any run, and 1 that writing failed later. Tests that need private mounts are
// skipped where canmount finds none.
QString readall(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test goes on. The
// file is closed when f goes out of scope, so its bytes are written before a caller changes its
// permissions.
void writeall(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Scripts that mount a file system of their own run in a user and mount
// namespace; where the system allows none, those tests are skipped.
const QStringList privatemounts{"unshare", "--user", "--map-root-user", "--mount"};

// The trial mount lives in the namespace of this one script and vanishes with it. The folder is
// unchanged afterwards, and each later script has to mount again for itself.
bool canmount(const QString& folder) {
    return runscript("mount -t tmpfs -o size=16k tmpfs '" + folder + "'", privatemounts).exitcode == 0;
}

TEST(OutputFiles, FullDiskKeepsTheOldFileAndLeavesNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    if (!canmount(folder.path())) GTEST_SKIP() << "no private mounts here";
    for (const char* flag : {"--chart", "--output"}) {
        for (const char* name : {"c.png", "c.svg", "runs.csv"}) {
            // Images go with --chart and the CSV file with --output. The two comparisons are equal
            // for the wrong pairs: --chart with runs.csv is true and true, --output with c.png
            // false and false. Three pairs remain.
            if ((std::string(flag) == "--chart") == (std::string(name) == "runs.csv")) continue;
            if (std::string(flag) == "--chart" && !drawscharts) continue;
            // 16 KB: room for the old file and a probe, not for the new file.
            const QString script =
                QStringLiteral(
                    "set -e; mount -t tmpfs -o size=16k tmpfs small; echo old > small/%2; "
                    "rc=0; \"$PROGRAM\" --runs 3000 --seed 1 %1 small/%2 >/dev/null || rc=$?; "
                    "echo \"$rc\"; ls -A small; head -c 64 small/%2")
                    .arg(flag, name);
            // mkpath succeeds when the folder is already there, so later rounds of the loop can
            // use the same mount point.
            QDir(folder.path()).mkpath("small");
            const Outcome o = runscript("cd '" + folder.path() + "' && " + script, privatemounts);
            const std::string shown = std::string(flag) + " " + name;
            EXPECT_EQ(o.out, "1\n" + std::string(name) + "\nold\n") << shown;
            EXPECT_TRUE(oneline(o.err)) << shown << ": " << o.err;
            EXPECT_NE(o.err.find(std::string("tussle-batch: cannot write small/") + name + ": No space left"),
                      std::string::npos)
                << o.err;
        }
    }
}

// Every path that cannot take the file is refused before the first run: exit
// code 2, one line naming flag, path and reason, nothing printed or created.
TEST(OutputFiles, PathsThatCannotBeWrittenAreRefusedBeforeAnyRun) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.path();
    ASSERT_TRUE(QDir(base).mkdir("folder.svg"));
    struct Case {
        QString path;
        const char* why;
    };
    // A name of 300 letters is over the 255 bytes that Linux file systems commonly allow. The path
    // with 4100 letters also lies in a folder that does not exist, and the length must be the
    // reason given. Nobody can create files in /proc, not even root, so those two cases hold for
    // whichever user runs the tests.
    const std::vector<Case> cases{
        {base + "/folder.svg", "is a folder"},
        {base + "/" + QString(300, 'a') + ".svg", "name too long"},
        {base + "/" + QString(40, 'b') + "/" + QString(4100, 'c') + ".svg", "name too long"},
        {base + "/none/chart.svg", "no such folder"},
        {"/proc/chart.png", "cannot be written"},
        {"/proc/self/chart.png", "cannot be written"},
    };
    for (const Case& c : cases) {
        for (const char* flag : {"--chart", "--output"}) {
            const Outcome o = runprogram({"--seed", "1", "--runs", "3", flag, c.path});
            const std::string shown = std::string(flag) + " " + c.path.left(60).toStdString();
            EXPECT_EQ(o.exitcode, 2) << shown;
            EXPECT_TRUE(o.out.empty()) << shown << ": " << o.out;
            EXPECT_TRUE(oneline(o.err)) << shown << ": " << o.err;
            EXPECT_NE(o.err.find(std::string(flag) + " "), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(std::string(": ") + c.why), std::string::npos) << shown << ": " << o.err;
            EXPECT_LT(o.err.size(), 300u) << "a long path is cut";
        }
    }
    // The listing includes hidden entries, so a probe or temporary file left beside the target
    // would show up. The next check looks inside folder.svg, where a file could have landed by
    // mistake.
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"folder.svg"});
    EXPECT_TRUE(QDir(base + "/folder.svg").isEmpty());
}

TEST(OutputFiles, ReadOnlyPlacesAreRefusedBeforeAnyRun) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Root passes over permission bits, so the test takes one of two ways: modes for ordinary
    // users, a read-only mount for root.
    if (getuid() != 0) {
        // Permissions bind every user but root.
        ASSERT_TRUE(QDir(folder.path()).mkdir("locked"));
        // Mode 0500 lets the owner list and enter the folder but not create files in it. kept.csv
        // is the opposite case: its folder would permit a rename over it, so the refusal has to
        // come from the file's own mode 0444.
        ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("locked")).constData(), 0500), 0);
        writeall(folder.filePath("kept.csv"), "kept\n");
        ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("kept.csv")).constData(), 0444), 0);
        for (const QString& path : {folder.filePath("locked/c.svg"), folder.filePath("kept.csv")}) {
            const Outcome o = runprogram({"--seed", "1", "--output", path});
            EXPECT_EQ(o.exitcode, 2) << path.toStdString();
            EXPECT_NE(o.err.find("cannot be written"), std::string::npos) << o.err;
        }
        EXPECT_EQ(readall(folder.filePath("kept.csv")), "kept\n");
        return;
    }
    if (!canmount(folder.path())) GTEST_SKIP() << "running as root without private mounts";
    // The mount covers the folder within the namespace only. The script prints the program's exit
    // code itself, so standard output holds just that number.
    const Outcome o =
        runscript("mount -t tmpfs -o ro tmpfs '" + folder.path() + "' && \"$PROGRAM\" --seed 1 --chart '" +
                      folder.path() + "/c.svg'; echo \"$?\"",
                  privatemounts);
    EXPECT_EQ(o.out, "2\n");
    EXPECT_TRUE(oneline(o.err)) << o.err;
    EXPECT_NE(o.err.find("c.svg: cannot be written (Read-only file system)"), std::string::npos) << o.err;
}

// --output holds exactly what standard output would; a replaced file keeps
// its permissions, and a link is followed to the file it names.
TEST(OutputFiles, OutputFileHoldsWhatStandardOutputWould) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("out.csv");
    // The same file is written in each round, so from the second kind on an existing file is
    // replaced, and a remainder of a longer earlier output would break the comparison.
    for (const char* kind : {"", "--table", "--stats", "--theory"}) {
        QStringList args{"--seed", "5", "--runs", "4", "--turns", "50"};
        if (*kind) args << kind;
        const Outcome printed = runprogram(args);
        ASSERT_EQ(printed.exitcode, 0) << printed.err;
        const Outcome written = runprogram(args + QStringList{"--output", file});
        EXPECT_EQ(written.exitcode, 0) << written.err;
        EXPECT_TRUE(written.out.empty()) << kind;
        EXPECT_TRUE(written.err.empty()) << written.err;
        EXPECT_EQ(readall(file).toStdString(), printed.out) << kind;
    }
    // 0640 is set before the program writes through the link. Replacing the link itself, or
    // putting a new file with default permissions in place, would fail the checks below.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(file, folder.filePath("link.csv")));
    const Outcome o = runprogram({"--seed", "5", "--output", folder.filePath("link.csv")});
    EXPECT_EQ(o.exitcode, 0) << o.err;
    EXPECT_TRUE(QFileInfo(folder.filePath("link.csv")).isSymLink());
    EXPECT_EQ(readall(file).count('\n'), 8) << "six lines of where it came from, the header, one run";
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask removes the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "no temporary file is left";
}

// A path that names one of the program's descriptors means that descriptor:
// a log the shell opened for appending gains the output and keeps the rest.
TEST(OutputFiles, PathsOfOpenDescriptorsAreWrittenInPlace) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The first run appends 8 lines through standard output and the second 9 through descriptor 3,
    // as it has one run more. The third gets the log opened for reading only and must be refused.
    const Outcome o =
        runscript("cd '" + folder.path() +
                  "' && echo first > log && \"$PROGRAM\" --seed 1 --output /dev/stdout >> log && "
                  "\"$PROGRAM\" --seed 1 --runs 2 --output /dev/fd/3 3>> log && "
                  "\"$PROGRAM\" --seed 1 --output /dev/fd/3 3< log; echo \"$?\"; cat log");
    EXPECT_EQ(o.out.substr(0, 8), "2\nfirst\n") << o.out;
    // The exit code and the word first make 2 lines, so 2 + 8 + 9 = 19 are expected. Fewer would
    // mean that a run had truncated the log or written over it.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2 + 8 + 9) << o.out;
    EXPECT_TRUE(oneline(o.err)) << o.err;
    EXPECT_NE(o.err.find("--output /dev/fd/3: cannot be written"), std::string::npos) << o.err;
}

TEST(OutputFiles, OutputAndChartCannotBeOneFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The paths differ as text but name one file, so comparing the two strings would not be
    // enough. The file does not exist yet, and the folder must still be empty afterwards.
    const Outcome o =
        runprogram({"--output", folder.filePath("a.svg"), "--chart", folder.path() + "/./a.svg"});
    EXPECT_EQ(o.exitcode, 2);
    EXPECT_NE(o.err.find("the same file as --chart"), std::string::npos) << o.err;
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
