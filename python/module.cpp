// The extension module tussle._tussle: the engine and the experiments of
// tussle-batch, with the batch's flags as arguments. The package tussle wraps
// it in keyword arguments, frames and records.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "experiment/batchplan.h"
#include "python/frames.h"
#include "python/models.h"
#include "python/options.h"

namespace py = pybind11;

// The module name must match the name of the built extension file, or Python can't import it. The
// stl.h casters copy a Python sequence of str into the vector each function takes, and pybind11
// passes C++ exceptions on as Python ones, value_error as ValueError.
PYBIND11_MODULE(_tussle, m) {
    using namespace tussle::python;
    m.doc() = "The engine and experiments of Tussle Game; use the package tussle rather than this module.";
    // progress has no default, so a caller without a progress function must pass None.
    m.def("runs", &runsframe, py::arg("args"), py::arg("progress"),
          "The per-run CSV's columns for tussle-batch's flags.");
    m.def("stats", &statsframe, py::arg("args"), py::arg("progress"), "The columns of --stats.");
    m.def("per_turn", &perturnframe, py::arg("args"), py::arg("progress"), "The columns of --per-turn.");
    m.def("run", &onerun, py::arg("args"), "The counts of the run --replay names.");
    m.def("expected_path", &expectedcounts, py::arg("args"), "This model's expected counts after each turn.");
    m.def("expected_shares", &expectedshares, py::arg("args"), "This model's mean shares after each turn.");
    m.def("rest_points", &restpointrecords, py::arg("args"), "This model's rest points.");
    m.def("equilibria", &equilibriumrecords, py::arg("args"), "The game's equilibria.");
    // The lambda drops the options it reads: BatchOptions isn't registered with pybind11 here and
    // couldn't be returned. Flags that pass give None.
    m.def(
        "check", [](const std::vector<std::string>& args) { readoptions(args); }, py::arg("args"),
        "Raises ValueError where tussle-batch would refuse the flags.");
    m.def("settings", &settingdocs, "The settings: name, switch, allowed, default and help of each.");
    m.def("clock_seed", &tussle::experiment::clockseed, "A batch seed from the system clock.");
}
