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
// A "--word" option read in its place: --show_defines, --version, --help,
// --jobs=.
void readLongOption(Compiler& c, std::string_view word);
// Reads the long options that count wherever they stand, before any other:
// --output, --output-dir, --include-dir, --depfile, --werror,
// --warning-exit-code, --diagnostics-format, --diagnostics-color. A wrong
// value ends the run with the usage text.
void readLongOptions(Compiler& c, const std::vector<std::string>& arguments);
// Reports each "--word" that orc32 does not know as a note; the run goes on
// without it.
void noteUnknownOptions(Compiler& c, const std::vector<std::string>& arguments);
// In the machine formats, leaves "did you mean '--X'?" for the next message
// when a known long option is near `name`.
void offerOptionName(Compiler& c, std::string_view name);
// True for a long option that a batch hands to every child.
bool isSharedOption(std::string_view argument);
// True for a "--word" that orc32 does not know.
bool isUnknownOption(std::string_view argument);
// True for --output and --depfile=FILE, which name one compile's file.
bool isSingleSourceOption(std::string_view argument);
// True for "--jobs" and "--jobs=...": the batch's own option, which it reads
// wherever it stands and hands to no child.
bool isJobsOption(std::string_view argument);
// The usage text, after the banner.
void printUsage(Compiler& c);
// --help: the usage text and every other option, on standard output.
void printHelp(Compiler& c);
// Lists the predefined constants with their starting values (--show_defines).
void listPredefinedConstants(Compiler& c);
// Defines the symbol of a -dName[=Value] option text.
void defineSymbol(Compiler& c, const std::string& text);

}  // namespace orc
