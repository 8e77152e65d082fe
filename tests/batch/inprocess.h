// tussle-batch run in the test's own process, its output caught whole.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace tussle::batch::inprocess {

struct Output {
    int exitcode;
    std::string out;
    std::string err;
};

inline Output runwith(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runmain(args, out, err, false);
    return {code, out.str(), err.str()};
}

}  // namespace tussle::batch::inprocess
