#include "batch/interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "experiment/safefile.h"

namespace tussle::batch {

namespace {

// Lock-free atomics are safe to read in a signal handler; the paths are
// written before their slot is marked in use and only read while it is.
std::atomic<int> openline{-1};
std::atomic<bool> ending{false};
std::atomic<bool> drawing{false};

struct Temporary {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};
std::array<Temporary, 4> temporaries;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void oninterrupt(int signal) {
    const int saved = errno;
    ending.store(true);
    // A drawing thread has the signals blocked, so this is another thread;
    // its line is drawn in a moment, unless the terminal holds it back.
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (drawing.load() && clock_gettime(CLOCK_MONOTONIC, &now) == 0 &&
           (now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 200000000L) {
    }
    const int fd = openline.exchange(-1);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, "\n", 1);
    }
    for (Temporary& t : temporaries) {
        if (t.used.exchange(false)) unlink(t.path);
    }
    errno = saved;
    // The handler was installed to run once: the signal, blocked until the
    // handler returns, then ends the program as it would have without it.
    raise(signal);
}

}  // namespace

void installinterrupthandler() {
    struct sigaction action {};
    action.sa_handler = oninterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // A signal ignored by the caller (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    experiment::settemporaryregistry({addtemporary, droptemporary});
}

void setopenline(int fd) { openline.store(fd); }

LineDrawing::LineDrawing() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    blocked_ = pthread_sigmask(SIG_BLOCK, &signals, &mask_) == 0;
    drawing.store(true);
    allowed_ = !ending.load();
}

LineDrawing::~LineDrawing() {
    drawing.store(false);
    if (blocked_) pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

int addtemporary(const char* path) {
    if (std::strlen(path) >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        Temporary& t = temporaries[i];
        if (t.used.load()) continue;
        std::strcpy(t.path, path);
        t.used.store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void droptemporary(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < temporaries.size()) {
        temporaries[static_cast<std::size_t>(slot)].used.store(false);
    }
}

}  // namespace tussle::batch
