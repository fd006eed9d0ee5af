#pragma once
// The command-line switches of a run.
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

struct Options {
  bool noPrompt = false;        // -!, or standard output is not a terminal
  bool burnIn = false;          // -b, -s
  bool separateFiles = false;   // -s
  bool makeMap = false;         // -m
  bool showSyntax = false;      // -?
  bool debugInfo = false;       // -v
  bool quiet = false;           // -q
  bool forceSiMode = false;     // -i
  bool bindOutput = false;      // -a
  bool noConfigHeader = false;  // -c
  bool altBurnKind = false;     // -~
};

// An option argument begins with '-' or '/'.
bool isOptionArgument(const std::string& argument);
// Reads the options from arguments[first...]; returns the position of the
// first argument that is not an option. May end the run (-?, errors,
// --show_defines).
size_t readOptions(Compiler& c, const std::vector<std::string>& arguments);
// A "--word" option: --show_defines, --version, --help.
void readLongOption(Compiler& c, std::string_view word);
// The usage text, after the banner.
void printUsage(Compiler& c);
// Lists the predefined constants with their starting values (--show_defines).
void listPredefinedConstants(Compiler& c);
// Defines the symbol of a -dName[=Value] option text.
void defineSymbol(Compiler& c, const std::string& text);

}  // namespace orc
