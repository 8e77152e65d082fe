/*
 * Carries the main output by the route the constructor picks: a SafeFile, the stream at once, or,
 * when held, a temporary file or memory until commit. put follows that route and commit completes
 * it. Failed writes end in an exception.
 */
#include "batch/mainoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tussle::batch {

namespace {

constexpr const char* unwritten = "cannot write to standard output";

// An unnamed file for reading and writing, or null.
std::FILE* unnamedfile(std::string& folder) {
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    // Not every file system supports O_TMPFILE. The fallback makes a named file and unlinks it at
    // once; the open descriptor keeps its data alive.
    if (fd < 0) {
        std::string name = folder + "/.tussle-batch-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "w+b");
    // fdopen takes over the descriptor only when it succeeds.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

MainOutput::MainOutput(const std::string& file, std::ostream& out, bool held) : out_(out) {
    if (!file.empty()) {
        file_.emplace(file);
    } else if (held) {
        held_ = true;
        std::string folder;
        // A null result leaves waiting_ empty, and put then gathers the text in memory.
        waiting_.reset(unnamedfile(folder));
    }
}

void MainOutput::put(std::string_view text) {
    if (text.empty()) return;
    if (file_) {
        file_->write(text);
    } else if (!held_) {
        send(text);
    } else if (!waiting_) {
        waitingtext_.append(text);
    } else if (std::fwrite(text.data(), 1, text.size(), waiting_.get()) != text.size()) {
        throw std::runtime_error(std::string("cannot hold the output in a temporary file (") +
                                 std::strerror(errno) + ")");
    }
}

void MainOutput::send(std::string_view text) {
    out_ << text;
    // Flushed at each call, so that a full disk or closed pipe shows here rather than at exit.
    if (!out_.flush()) throw std::runtime_error(unwritten);
}

void MainOutput::commit() {
    if (file_) file_->commit();
    if (!held_) return;
    if (waiting_) {
        // A stream last written to must be flushed or repositioned before it is read.
        if (std::fflush(waiting_.get()) != 0 || std::fseek(waiting_.get(), 0, SEEK_SET) != 0)
            throw std::runtime_error(std::string("cannot read back the temporary file (") +
                                     std::strerror(errno) + ")");
        // Copied in pieces of 64 KiB, so a large output is not loaded whole.
        std::vector<char> buffer(1 << 16);
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), waiting_.get()))
            send({buffer.data(), got});
        if (std::ferror(waiting_.get()))
            throw std::runtime_error(std::string("cannot read back the temporary file (") +
                                     std::strerror(errno) + ")");
    }
    send(waitingtext_);
    // Later text goes straight out, and a second commit does not send the held text again.
    held_ = false;
}

}  // namespace tussle::batch
