/*
 * Checks that a file is replaced whole or not at all. SafeFile takes text through write, and the
 * target changes only at commit; an error or a destroyed object before that leaves the folder as
 * it was. The tests pass in their own write functions to play a full disk or short writes, and
 * compare the folder's whole listing to catch leftovers. A pipe is the exception, since its reader
 * needs the bytes in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "experiment/safefile.h"

namespace tussle::experiment {
namespace {

// Lists hidden and system entries as well, so that a leftover temporary file shows up whatever its
// name.
QStringList everyfile(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A file that cannot be opened gives a text of its own, which keeps it apart from an empty file in
// the comparisons.
std::string readall(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

// A disk that fills after `room` bytes.
WriteCall fullafter(std::size_t room) {
    // The lambda is mutable because it counts the room left down from one call to the next. As on
    // a real disk, the write that crosses the limit comes back short, and only the next one fails
    // with ENOSPC.
    return [room](int fd, const void* data, std::size_t size) mutable -> ssize_t {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min(size, room));
        if (n > 0) room -= static_cast<std::size_t>(n);
        return n;
    };
}

// Tries a target that exists and one that does not. The two writes hold 16 bytes and the room is
// 10, so the failure comes after part of the text has been taken.
TEST(SafeFile, AFailedWriteLeavesTheTargetAsItWasAndNoOtherFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string old = folder.filePath("old.csv").toStdString();
    writefile(old, "old\n");
    const std::string fresh = folder.filePath("new.csv").toStdString();
    for (const std::string& path : {old, fresh}) {
        try {
            SafeFile file(path, fullafter(10));
            file.write("0123456");
            file.write("789abcdef");
            ADD_FAILURE() << "a write past the room must throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No space left on device");
        }
    }
    EXPECT_EQ(everyfile(folder.path()), QStringList{"old.csv"});
    EXPECT_EQ(readall(folder.filePath("old.csv")), "old\n");
}

TEST(SafeFile, ShortWritesAreCompletedAndTheFileAppearsOnlyOnCommit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("out.csv");
    // Takes at most 3 bytes a call, so the 12 bytes written below need at least four calls; a
    // writer that ignored the returned count would lose text.
    const WriteCall dribble = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, std::min<std::size_t>(size, 3));
    };
    SafeFile file(path.toStdString(), dribble);
    file.write("a,b,c\n1,2,3\n");
    EXPECT_FALSE(QFile::exists(path));
    file.commit();
    EXPECT_EQ(readall(path), "a,b,c\n1,2,3\n");
    EXPECT_EQ(everyfile(folder.path()), QStringList{"out.csv"});
}

// Tries whether the folder's file system supports O_TMPFILE, which opens a file without a name.
// Nothing remains of it after close.
bool unnamedfiles(const QString& folder) {
    const int fd = open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// While a file is written the folder holds nothing new, so that a program
// killed meanwhile leaves nothing behind; on commit the file takes the
// target's name, and a replaced file's permissions.
TEST(SafeFile, NoNameIsSeenUntilCommit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    if (!unnamedfiles(folder.path())) GTEST_SKIP() << "the temporary folder's file system has no O_TMPFILE";
    const QString old = folder.filePath("old.csv");
    writefile(old.toStdString(), "old\n");
    // Sets the mode with chmod, which the umask does not change, so the exact value can be
    // expected at the end.
    ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0640), 0);
    for (const QString& path : {old, folder.filePath("new.csv")}) {
        SafeFile file(path.toStdString());
        file.write("new\n");
        // Holds in both rounds: new.csv is the second target and has no name yet at this point.
        EXPECT_EQ(everyfile(folder.path()), QStringList{"old.csv"});
        file.commit();
        EXPECT_EQ(readall(path), "new\n");
    }
    {
        // The object goes out of scope without a commit, which has to drop the text and leave the
        // earlier contents in place.
        SafeFile abandoned(old.toStdString());
        abandoned.write("abandoned\n");
    }
    EXPECT_EQ(everyfile(folder.path()), (QStringList{"new.csv", "old.csv"}));
    EXPECT_EQ(readall(old), "new\n");
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(old).constData(), &status), 0);
    // The mask keeps the permission bits and removes the file type that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The system's reason comes apart from the message, for the window's own.
TEST(SafeFile, AFailureGivesTheSystemsReason) {
    // The folder "none" is never made, so the system answers ENOENT. Code, reason and full message
    // are each checked.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("none/out.csv").toStdString();
    try {
        writefile(path, "x");
        ADD_FAILURE() << "a file in a missing folder must not be written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.error(), ENOENT);
        EXPECT_EQ(e.reason(), std::strerror(ENOENT));
        EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": " + std::strerror(ENOENT));
    }
}

// A pipe is no file to replace: it is written in place.
TEST(SafeFile, APipeIsWrittenInPlace) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray pipe = QFile::encodeName(folder.filePath("pipe"));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    // No reader has opened the pipe yet, so this check must not wait for one.
    EXPECT_EQ(unwritable(pipe.toStdString()), "");
    std::string received;
    // Opening a pipe blocks until the other end is opened too, so the reader needs its own thread.
    // The text it received may be read only after the join.
    std::thread reader([&] {
        QFile in(QString::fromUtf8(pipe));
        if (in.open(QIODevice::ReadOnly)) received = in.readAll().toStdString();
    });
    writefile(pipe.toStdString(), "through\n");
    reader.join();
    EXPECT_EQ(received, "through\n");
    struct stat status {};
    ASSERT_EQ(stat(pipe.constData(), &status), 0);
    // Renaming a finished file over the pipe would have left a regular file here.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(everyfile(folder.path()), QStringList{"pipe"});
}

}  // namespace
}  // namespace tussle::experiment
