// Many runs in columns for pandas: the per-run CSV's, the statistics' and the
// per-turn statistics', from the same plan, runs and rows as tussle-batch's.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace tussle::python {

namespace py = pybind11;

// Each takes tussle-batch's flags and a progress function (or None), runs on
// the library's threads without the GIL, and returns a dict: "columns" as
// Columns::topython gives them, "first" (the number of the first row in the
// whole batch), "seed" and "provenance" (the comment lines of the CSV).
py::dict runsframe(const std::vector<std::string>& args, py::object progress);
py::dict statsframe(const std::vector<std::string>& args, py::object progress);
py::dict perturnframe(const std::vector<std::string>& args, py::object progress);

}  // namespace tussle::python
