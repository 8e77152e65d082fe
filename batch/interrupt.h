// What SIGINT or SIGTERM must tidy before the program ends: a progress bar's
// open line and the temporary files of unfinished outputs. The handler does
// only async-signal-safe work, then ends the program by the same signal.
#pragma once

#include <signal.h>

namespace tussle::batch {

// Installs the handler for SIGINT and SIGTERM; the program calls it once.
void installinterrupthandler();

// The descriptor on which a progress bar's line stands open, or -1: on a
// signal the line is ended, so that the shell's prompt starts on a line of its own.
void setopenline(int fd);

// Held while the bar's line is drawn: the handler, on whichever thread it
// runs, waits for the drawing to end before it ends the line, and once it has
// begun nothing more is drawn.
class LineDrawing {
public:
    LineDrawing();
    ~LineDrawing();
    LineDrawing(const LineDrawing&) = delete;
    LineDrawing& operator=(const LineDrawing&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_ = false;
    bool blocked_ = false;
    sigset_t mask_{};  // the thread's signal mask before
};

// Registers a temporary file for removal on a signal; returns its slot, or -1
// when every slot is taken (the file is then only left behind by a signal).
int addtemporary(const char* path);
void droptemporary(int slot);

}  // namespace tussle::batch
