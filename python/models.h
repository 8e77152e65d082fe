// One run and this model's and the game's answers, for Python: counts and
// expected counts as numpy arrays, shares as exact fractions where they are.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace tussle::python {

namespace py = pybind11;

// The run whose seed the flags' --replay gives, with the settings' flags:
// {"counts": int64 array (turns, populations, strategies), "summary": {run
// value: Fraction or None}}.
py::dict onerun(const std::vector<std::string>& args);

// The expected counts after each turn, float64 (turns, populations, strategies).
py::object expectedcounts(const std::vector<std::string>& args);
// Its mean shares after each turn, laid out as the counts.
py::object expectedshares(const std::vector<std::string>& args);

// This model's rest points: {"points": [{"shares": [{strategy: share}, ...],
// "inside", "attracting"}], "inplay": [[strategy, ...], ...], "noencounter",
// "continua"}; a share is a Fraction where it is one with a denominator up to
// 100, else a float.
py::dict restpointrecords(const std::vector<std::string>& args);

// The game's equilibria among the strategies in play: {"strategies",
// "equilibria": [{"mix", "payoffs", "stability", "alternatives"}], "continua"}.
py::dict equilibriumrecords(const std::vector<std::string>& args);

}  // namespace tussle::python
