// A small disk of the test's own, filled to a chosen number of free bytes: the
// full disk a user's saves meet. A tmpfs, mounted in a mount namespace of the
// test's thread, so that it vanishes with the process however that ends and
// nothing outside the test sees it. Needs root (CAP_SYS_ADMIN).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace probe {

class FullDisk {
public:
    FullDisk() {
        if (!folder_.isValid()) {
            why_ = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray place = QFile::encodeName(folder_.path());
        if (unshare(CLONE_NEWNS) != 0) {
            why_ = cannot(QStringLiteral("no mount namespace of its own"));
            return;
        }
        // A mount made here must not reach the namespace the test came from.
        // In a chroot "/" is no mount to make private, but there the mounts
        // are often private already.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && anyshared()) {
            why_ = cannot(QStringLiteral("the mounts here are shared"));
            return;
        }
        if (mount("tmpfs", place.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0) {
            why_ = cannot(QStringLiteral("no tmpfs"));
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    QString filepath(const QString& name) const { return folder_.filePath(name); }
    QString path() const { return folder_.path(); }

    long long freebytes() const {
        struct statvfs disk {};
        if (statvfs(QFile::encodeName(folder_.path()).constData(), &disk) != 0) return -1;
        return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
    }

    // Writes the file "filler" until only `room` bytes are free (a multiple
    // of the page size, as tmpfs counts).
    bool leave(long long room) {
        const long long fill = freebytes() - room;
        if (fill < 0) return false;
        const int fd = open(QFile::encodeName(filepath(QStringLiteral("filler"))).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        bool written = true;
        for (long long left = fill; left > 0 && written;) {
            const auto n = static_cast<std::size_t>(std::min<long long>(left, 4096));
            written = ::write(fd, block.data(), n) == static_cast<ssize_t>(n);
            left -= static_cast<long long>(n);
        }
        return close(fd) == 0 && written && freebytes() == room;
    }

private:
    static QString cannot(const QString& what) {
        return QStringLiteral(
                   "a small tmpfs cannot be mounted here: %1 (%2); run as root to test a full disk")
            .arg(what, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Whether a mount of the namespace passes new mounts on to others.
    static bool anyshared() {
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        return !mounts.open(QIODevice::ReadOnly) || mounts.readAll().contains(" shared:");
    }

    QTemporaryDir folder_;
    QString why_;
    bool mounted_ = false;
};

}  // namespace probe
