#include "batch/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "batch/interrupt.h"
#include "sim/random.h"

namespace tussle::batch {

namespace {

namespace fs = std::filesystem;

std::string errortext(int error) { return std::strerror(error); }

// The file a path names once its symbolic links are followed; a link to a
// file that does not exist yet names that file.
fs::path followlinks(const std::string& path) {
    fs::path p = path;
    std::error_code error;
    for (int depth = 0; depth < 40 && fs::is_symlink(p, error); ++depth) {
        const fs::path link = fs::read_symlink(p, error);
        if (error) break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

// The number of one of the program's open descriptors that the path names
// (/dev/stdout, /dev/fd/3, /proc/self/fd/1), or -1. Such a path means that
// descriptor: replacing the file behind it would cut off whatever else writes
// there, such as a log the shell opened for appending.
int descriptorof(const std::string& path) {
    const fs::path own = fs::path("/proc") / std::to_string(getpid()) / "fd";
    fs::path p = path;
    std::error_code error;
    for (int depth = 0; depth < 40; ++depth) {
        const fs::path folder = fs::canonical(p.has_parent_path() ? p.parent_path() : fs::path("."), error);
        if (error) return -1;
        const std::string name = p.filename().string();
        if (folder == own && !name.empty() && name.size() < 10 &&
            name.find_first_not_of("0123456789") == std::string::npos) {
            return std::stoi(name);
        }
        if (!fs::is_symlink(p, error)) return -1;
        const fs::path link = fs::read_symlink(p, error);
        if (error) return -1;
        p = link.is_absolute() ? link : folder / link;
    }
    return -1;
}

fs::path folderof(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

struct Temporary {
    int fd = -1;
    std::string path;
    int error = 0;
};

// A new file with a name of its own in the folder, with the permissions a new
// file gets there.
Temporary createtemporary(const fs::path& folder) {
    static std::atomic<std::uint64_t> counter{0};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Temporary t;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::uint64_t bits =
            mix64(now ^ mix64(counter.fetch_add(1) ^ (static_cast<std::uint64_t>(getpid()) << 32)));
        std::string name = ".tussle-batch-";
        for (int i = 0; i < 8; ++i, bits /= 62) name += letters[bits % 62];
        t.path = (folder / name).string();
        t.fd = open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t.fd >= 0) return t;
        t.error = errno;
        if (t.error != EEXIST) break;
    }
    t.path.clear();
    return t;
}

std::string cannotwrite(int error) { return "cannot be written (" + errortext(error) + ")"; }

}  // namespace

std::string unwritable(const std::string& path) {
    if (const int fd = descriptorof(path); fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0) return cannotwrite(errno);
        return (flags & O_ACCMODE) == O_RDONLY ? cannotwrite(EBADF) : "";
    }
    const fs::path target = followlinks(path);
    struct stat file {};
    const bool exists = stat(target.c_str(), &file) == 0;
    const int missing = exists ? 0 : errno;
    if (missing == ENAMETOOLONG) return "name too long";
    if (exists && S_ISDIR(file.st_mode)) return "is a folder";
    struct stat folder {};
    if (stat(folderof(target).c_str(), &folder) != 0)
        return errno == ENAMETOOLONG ? "name too long" : "no such folder";
    if (!S_ISDIR(folder.st_mode)) return "no such folder";
    // An existing file that may not be written is left alone, though its folder
    // would allow replacing it.
    if (exists && access(target.c_str(), W_OK) != 0) return cannotwrite(errno);
    if (exists && !S_ISREG(file.st_mode)) return "";

    const Temporary probe = createtemporary(folderof(target));
    if (probe.fd < 0) return cannotwrite(probe.error);
    close(probe.fd);
    unlink(probe.path.c_str());
    if (!exists) {
        // The folder may refuse the name itself: too long, or not allowed there.
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            unlink(target.c_str());
        } else if (errno == ENAMETOOLONG) {
            return "name too long";
        } else if (errno != EEXIST) {
            return cannotwrite(errno);
        }
    }
    return "";
}

SafeFile::SafeFile(const std::string& path, WriteCall write)
    : path_(path), target_(followlinks(path).string()), write_(std::move(write)) {
    if (!write_) write_ = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    if (const int fd = descriptorof(path); fd >= 0) {
        fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) fail(errno);
        return;
    }
    struct stat file {};
    const bool exists = stat(target_.c_str(), &file) == 0;
    if (exists && S_ISDIR(file.st_mode)) fail(EISDIR);
    if (exists && !S_ISREG(file.st_mode)) {
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) fail(errno);
        return;
    }
    Temporary t = createtemporary(folderof(target_));
    if (t.fd < 0) fail(t.error);
    fd_ = t.fd;
    temporary_ = std::move(t.path);
    slot_ = addtemporary(temporary_.c_str());
    // A replaced file keeps its permissions.
    if (exists) fchmod(fd_, file.st_mode & 07777);
}

SafeFile::~SafeFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
    droptemporary(slot_);
}

void SafeFile::fail(int error) const {
    throw std::runtime_error("cannot write " + path_ + ": " + errortext(error));
}

void SafeFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write_(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void SafeFile::commit() {
    if (committed_) return;
    // Some file systems report a full disk only when the data reaches it.
    if (!temporary_.empty() && fsync(fd_) != 0) fail(errno);
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) fail(errno);
    if (!temporary_.empty() && rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;
    droptemporary(slot_);
    slot_ = -1;
}

void writefile(const std::string& path, std::string_view bytes) {
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace tussle::batch
