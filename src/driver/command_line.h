#pragma once
// Reading the command-line switches of a run (Options is diag/options.h).
#include <string>
#include <string_view>
#include <vector>

#include "diag/options.h"

namespace orc {

struct Compiler;

// An option argument begins with '-', or with '/' when it is no path: it
// holds no further '/' and names no existing file ("/?", "/m" are options,
// "/home/me/x.s" and an existing "/x.s" are sources).
bool isOptionArgument(Compiler& c, const std::string& argument);
// Reads the options from arguments[first...]; returns the position of the
// first argument that is not an option. May end the run (-?, errors,
// --show_defines).
size_t readOptions(Compiler& c, const std::vector<std::string>& arguments);
// A "--word" option: --show_defines, --version, --help, --diagnostics-format=,
// --jobs=.
void readLongOption(Compiler& c, std::string_view word);
// True for "--jobs" and "--jobs=...": the batch's own option, which it reads
// wherever it stands and hands to no child.
bool isJobsOption(std::string_view argument);
// The usage text, after the banner.
void printUsage(Compiler& c);
// Lists the predefined constants with their starting values (--show_defines).
void listPredefinedConstants(Compiler& c);
// Defines the symbol of a -dName[=Value] option text.
void defineSymbol(Compiler& c, const std::string& text);

}  // namespace orc
