/*
 * Lets Python use the experiment library's flag reader and its table of settings: a refusal, which
 * the reader returns as text, becomes a ValueError, and the table becomes a list of dicts.
 */
#include "python/options.h"

#include "experiment/flags.h"
#include "experiment/optionread.h"
#include "experiment/settingfields.h"

namespace tussle::python {

experiment::BatchOptions readoptions(const std::vector<std::string>& args) {
    experiment::OptionsRead read = experiment::readoptions(args);
    if (!read.options) {
        const std::string program = std::string(experiment::programname) + ": ";
        std::string why = read.err;
        // rfind from position 0 tests for a prefix only, so the program's name further on in the
        // message stays.
        if (why.rfind(program, 0) == 0) why.erase(0, program.size());
        throw pybind11::value_error(why);
    }
    return std::move(*read.options);
}

pybind11::list settingdocs() {
    pybind11::list out;
    for (const experiment::FieldInfo& f : experiment::fields()) {
        pybind11::dict d;
        d["name"] = f.name;
        d["switch"] = f.kind == experiment::FieldKind::Switch;
        d["allowed"] = experiment::allowedtext(f);
        d["default"] = experiment::defaulttext(f);
        d["help"] = f.help;
        out.append(d);
    }
    return out;
}

}  // namespace tussle::python
