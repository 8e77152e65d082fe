// The module's settings: the flags of tussle-batch, read by its own rules.
#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "experiment/batchoptions.h"

namespace tussle::python {

// The options the flags give, as tussle-batch reads them; a refused flag
// raises ValueError with tussle-batch's line, without the program's name.
experiment::BatchOptions readoptions(const std::vector<std::string>& args);

// The settings as keyword arguments: per setting {"name", "switch",
// "allowed", "default", "help"}, in the order of the setting columns.
pybind11::list settingdocs();

}  // namespace tussle::python
