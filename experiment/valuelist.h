// The values of a setting flag: one value, or a list of values and ranges
// separated by commas, such as "-50,-100,-150" or "-200:0:10".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "experiment/sweep.h"

namespace tussle::experiment {

struct ValueList {
    std::vector<int> values;  // in the order given; empty when refused
    // When refused: the entry at fault (the whole text for a single value)
    // and why, as the error line shows them.
    std::string entry;
    std::string why;
};

// A range first:last:step runs from first to last, up or down, by the step,
// which must be above 0 and lead exactly to last; first:last takes the
// setting's own step. Every value must be one the setting allows and appear
// once.
ValueList readvaluelist(std::string_view text, const FieldInfo& field);

}  // namespace tussle::experiment
