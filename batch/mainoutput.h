// The main output of tussle-batch: a file written whole or not at all, or
// standard output, where a full disk or a closed pipe must not pass for a
// finished batch.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "experiment/safefile.h"

namespace tussle::batch {

class MainOutput {
public:
    // Standard output gets the text as it comes, or with `held` only on
    // commit, for an output that may yet be refused: meanwhile the text waits
    // in an unnamed file in $TMPDIR or /tmp, or in memory where none can be made.
    MainOutput(const std::string& file, std::ostream& out, bool held = false);
    bool tofile() const { return file_.has_value(); }
    // Throws experiment::FileError or std::runtime_error when the text cannot be written.
    void put(std::string_view text);
    void commit();

private:
    void send(std::string_view text);

    std::ostream& out_;
    std::optional<experiment::SafeFile> file_;
    bool held_ = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> waiting_{nullptr, std::fclose};
    std::string waitingtext_;
};

}  // namespace tussle::batch
