// The manual page and the bash completion of tussle-batch, made from the
// program's own flag table so that neither can miss a flag or a value.
#pragma once

#include <string>
#include <vector>

#include "batch/options.h"

namespace tussle::packaging {

// Every flag of --help: the table's and the parser's own (--help, --version).
std::vector<batch::FlagDoc> everyflag();

// Text for roff: backslashes and minus signs escaped.
std::string roff(const std::string& text);

// The page template with @VERSION@, @DATE@, @OPTIONS@, @RUNHEADER@ and
// @STATSHEADER@ filled in.
std::string manpage(std::string page, const std::vector<batch::FlagDoc>& flags, const std::string& version,
                    const std::string& date);

std::string completion(const std::vector<batch::FlagDoc>& flags);

}  // namespace tussle::packaging
