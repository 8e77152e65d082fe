#include "python/ticks.h"

namespace tussle::python {

void Ticks::operator()(long long done) {
    py::gil_scoped_acquire held;
    // The signal handlers run here: Ctrl-C raises KeyboardInterrupt.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (!progress_.is_none()) progress_(done, total_);
}

}  // namespace tussle::python
