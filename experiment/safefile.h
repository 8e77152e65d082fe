// Output files written whole or not at all. The bytes go to an unnamed file in
// the target's folder, given the target's name only once complete, so a failure
// leaves no partial file, an existing one stays as it was, and a killed program
// leaves nothing behind. Where the file system has no unnamed files, a hidden
// one named after the program stands in, renamed over the target on commit.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tussle::experiment {

// A file that could not be written: "cannot write PATH: REASON", with the
// system's error number and its text apart, for a message of the caller's own.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, int error);
    int error() const { return error_; }
    const std::string& reason() const { return reason_; }

private:
    int error_;
    std::string reason_;
};

// Why no file can be written at `path`, or empty when one can: "is a folder",
// "no such folder", "name too long" or "cannot be written (reason)". Creates
// and removes the files the real write would create, so that it answers for it.
std::string unwritable(const std::string& path);

// The system's write(2), or a stand-in that fails as a full disk would.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

class SafeFile {
public:
    // A symbolic link is followed, so that the file it names is replaced; a
    // device, a pipe or a path naming an open descriptor (/dev/stdout) is
    // written in place. Throws FileError when it cannot be created.
    explicit SafeFile(const std::string& path, WriteCall write = {});
    // Without commit the target is left as it was and nothing else remains.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    void write(std::string_view bytes);  // throws FileError
    // Puts the complete file, on the disk, in place of the target; throws FileError.
    void commit();

private:
    [[noreturn]] void fail(int error) const;
    void discard();   // closes the file and removes any name it has been given
    int closefile();  // 0 or the error
    void linkunnamed();

    std::string path_;    // as given, for messages
    std::string target_;  // links followed
    std::string named_;   // the stand-in's name, when the file system has no unnamed files
    int fd_ = -1;
    bool inplace_ = false;
    int slot_ = -1;  // for removal on a signal
    WriteCall write_;
    bool committed_ = false;
};

// Where a program that tidies up on a signal keeps the names of unfinished
// files: `add` takes a name and returns its slot, or -1 when it keeps none;
// `drop` forgets a slot. Set once, before any file is written; unset, no name
// is kept.
struct TemporaryRegistry {
    int (*add)(const char* path) = nullptr;
    void (*drop)(int slot) = nullptr;
};
void settemporaryregistry(TemporaryRegistry registry);

// The whole file at once.
void writefile(const std::string& path, std::string_view bytes);

}  // namespace tussle::experiment
