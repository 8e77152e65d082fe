#include "experiment/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "sim/random.h"

namespace tussle::experiment {

namespace {

TemporaryRegistry registry;

int addtemporary(const char* path) { return registry.add ? registry.add(path) : -1; }

void droptemporary(int slot) {
    if (registry.drop) registry.drop(slot);
}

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
    std::string path;  // empty for an unnamed file
    int error = 0;
};

// A hidden name in the folder that no file has, after the program, so that a
// file left by a crash says whose it is.
std::string freshname(const fs::path& folder) {
    static std::atomic<std::uint64_t> counter{0};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t bits =
        mix64(now ^ mix64(counter.fetch_add(1) ^ (static_cast<std::uint64_t>(getpid()) << 32)));
    const char* program = program_invocation_short_name;
    std::string name = std::string(".") + (program && *program ? program : "tussle") + '-';
    for (int i = 0; i < 8; ++i, bits /= 62) name += letters[bits % 62];
    return (folder / name).string();
}

// A new named file in the folder, with the permissions a new file gets there.
Temporary createnamed(const fs::path& folder) {
    Temporary t;
    for (int attempt = 0; attempt < 100; ++attempt) {
        t.path = freshname(folder);
        t.fd = open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t.fd >= 0) return t;
        t.error = errno;
        if (t.error != EEXIST) break;
    }
    t.path.clear();
    return t;
}

// The name under which an open file can be linked into a folder. linkat with
// AT_EMPTY_PATH would need CAP_DAC_READ_SEARCH; through /proc it needs nothing.
std::string descriptorname(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int linkas(int fd, const std::string& name) {
    return linkat(AT_FDCWD, descriptorname(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// An unnamed file in the folder, which vanishes with the program unless it is
// linked; a named one where the file system has none (or /proc is missing, so
// that it could not be linked).
Temporary createtemporary(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (access(descriptorname(fd).c_str(), F_OK) == 0) return {fd, {}, 0};
        close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return {-1, {}, errno};
    }
    return createnamed(folder);
}

// The folder's entry for a new name reaches the disk too; a file system that
// cannot sync a folder keeps its entries by its own means.
int syncfolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return error;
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
    if (!probe.path.empty()) unlink(probe.path.c_str());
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

FileError::FileError(const std::string& path, int error)
    : std::runtime_error("cannot write " + path + ": " + errortext(error)),
      error_(error),
      reason_(errortext(error)) {}

SafeFile::SafeFile(const std::string& path, WriteCall write)
    : path_(path), target_(followlinks(path).string()), write_(std::move(write)) {
    if (!write_) write_ = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    inplace_ = true;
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
    inplace_ = false;
    Temporary t = createtemporary(folderof(target_));
    if (t.fd < 0) fail(t.error);
    fd_ = t.fd;
    named_ = std::move(t.path);
    if (!named_.empty()) slot_ = addtemporary(named_.c_str());
    // A replaced file keeps its permissions.
    if (exists && fchmod(fd_, file.st_mode & 07777) != 0) {
        const int error = errno;
        discard();
        fail(error);
    }
}

SafeFile::~SafeFile() {
    if (!committed_) discard();
}

void SafeFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!named_.empty()) unlink(named_.c_str());
    named_.clear();
    droptemporary(slot_);
    slot_ = -1;
}

void SafeFile::fail(int error) const { throw FileError(path_, error); }

void SafeFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write_(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Closes the file; a close interrupted by a signal has closed it all the same.
int SafeFile::closefile() {
    const int closed = close(fd_);
    fd_ = -1;
    return closed == 0 || errno == EINTR ? 0 : errno;
}

void SafeFile::commit() {
    if (committed_) return;
    if (inplace_) {
        if (const int error = closefile()) fail(error);
        committed_ = true;
        return;
    }
    // Some file systems report a full disk only when the data reaches it.
    if (fsync(fd_) != 0) {
        const int error = errno;
        discard();
        fail(error);
    }
    if (named_.empty()) {
        linkunnamed();
    } else {
        if (const int error = closefile()) {
            discard();
            fail(error);
        }
        if (rename(named_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            discard();
            fail(error);
        }
    }
    named_.clear();
    droptemporary(slot_);
    slot_ = -1;
    committed_ = true;
    if (const int error = syncfolder(folderof(target_))) fail(error);
}

// A new target takes the unnamed file's name at once; an existing one is
// replaced in one step, by a rename from a fresh name.
void SafeFile::linkunnamed() {
    const bool direct = linkas(fd_, target_) == 0;
    if (!direct) {
        int error = errno;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            named_ = freshname(folderof(target_));
            error = linkas(fd_, named_) == 0 ? 0 : errno;
        }
        if (error != 0) {
            named_.clear();  // not ours
            discard();
            fail(error);
        }
        // From here on removed again by discard, or on a signal.
        slot_ = addtemporary(named_.c_str());
    }
    if (const int error = closefile()) {
        if (direct) unlink(target_.c_str());
        discard();
        fail(error);
    }
    if (!direct && rename(named_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        discard();
        fail(error);
    }
}

void settemporaryregistry(TemporaryRegistry r) { registry = r; }

void writefile(const std::string& path, std::string_view bytes) {
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace tussle::experiment
