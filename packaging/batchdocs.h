// The manual of tussle-batch, as its manual page and as Markdown, and its
// bash completion, made from one text and the program's own flag table so
// that none can miss a flag or a value.
#pragma once

#include <string>
#include <vector>

#include "batch/options.h"
#include "packaging/markdownroff.h"

namespace tussle::packaging {

// Every flag of --help: the table's and the parser's own (--help, --version).
std::vector<batch::FlagDoc> everyflag();

// The manual's Markdown source (packaging/tussle-batch.md.in) as a manual
// page, with @VERSION@, @DATE@, @OPTIONS@, @RUNHEADER@ and @STATSHEADER@
// filled in.
std::string manpage(const std::string& source, const std::vector<batch::FlagDoc>& flags,
                    const std::string& version, const std::string& date);

// The same source as Markdown, docs/tussle-batch.md: the parts for the page
// alone left out, and no version or date, so that it changes only with
// what it says.
std::string manual(const std::string& source, const std::vector<batch::FlagDoc>& flags);

std::string completion(const std::vector<batch::FlagDoc>& flags);

}  // namespace tussle::packaging
