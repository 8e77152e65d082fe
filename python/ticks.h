// The interpreter's turn while a batch runs without it: about ten times a
// second the calling thread takes the GIL, hands the runs done to the
// caller's progress function and looks for Ctrl-C.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>

namespace tussle::python {

namespace py = pybind11;

class Ticks {
public:
    // `progress` is None or a callable taking (runs done, runs in all).
    Ticks(py::object progress, long long total) : progress_(std::move(progress)), total_(total) {}

    // On the calling thread, without the GIL. Throws py::error_already_set on
    // KeyboardInterrupt or when the progress function raises, which stops the batch.
    void operator()(long long done);

    // For runbatch: the ticks as its progress function.
    std::function<void(long long)> function() {
        return [this](long long done) { (*this)(done); };
    }

private:
    py::object progress_;
    long long total_;
};

}  // namespace tussle::python
