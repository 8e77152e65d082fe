// Output files written whole or not at all: the bytes go to a temporary file in
// the target's folder, renamed over the target only once complete, so a failure
// leaves no partial file and keeps an existing one as it was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tussle::batch {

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
    // written in place. Throws std::runtime_error naming the file when it
    // cannot be created.
    explicit SafeFile(const std::string& path, WriteCall write = {});
    // Without commit the temporary file is removed and the target left as it was.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    void write(std::string_view bytes);  // throws std::runtime_error
    // Puts the complete file in place of the target; throws std::runtime_error.
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    std::string path_;       // as given, for messages
    std::string target_;     // links followed
    std::string temporary_;  // empty when writing in place
    int fd_ = -1;
    int slot_ = -1;  // for removal on a signal
    WriteCall write_;
    bool committed_ = false;
};

// The whole file at once.
void writefile(const std::string& path, std::string_view bytes);

}  // namespace tussle::batch
