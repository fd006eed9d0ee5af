#include "driver/command_line.h"

#include <algorithm>

#include "build_info.h"
#include "compiler.h"
#include "driver/startup.h"
#include "lex/numbers.h"
#include "platform/paths.h"
#include "symbols/predefined.h"

namespace orc {
namespace {

constexpr const char* kUsageLines[] = {
    "",
    "Syntax:  ORC32 [options] <source> [<source2> <source3> ...]",
    "",
    "source      - Macro source or interface filename.",
    "              If standalone macro, default extension is '.s'",
    "              If burning in a new configuration, default extension is '.ui'",
    "",
    "                               Options",
    "",
    "-b[Editor]  - Burn-in new interface into the editor",
    "              [Editor] is optional filename of KVE executable",
    "              Default is 'kv32.exe'",
    "-s[Path]    - Same as -b, except the interface is written to disk",
    "              [Path] is optional path of where to write the interface",
    "-m[Mapfile] - Generate map file",
    "              [Mapfile] is optional name of map file",
    "              Default is <source> with '.map' extension",
    "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val",
    "-v          - Generate macro debugger information",
    "-!          - No prompting",
    "-? or /?    - Show Syntax",
};

// The most children a batch runs at once, whatever --jobs asks: each one
// holds two pipes of the parent and its output until its turn comes.
constexpr int kMostJobs = 64;

// The N of --jobs=N: decimal digits only, at least 1; a larger number than
// kMostJobs counts as kMostJobs.
bool parseJobCount(std::string_view text, int& jobs) {
  if (text.empty()) return false;
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = std::min(value * 10 + (ch - '0'), kMostJobs + 1);
  }
  if (value == 0) return false;
  jobs = std::min(value, kMostJobs);
  return true;
}

constexpr std::string_view kJobsOption = "jobs=";

// "jobs" or "jobs=...": the word of a --jobs option, valid or not.
bool isJobsWord(std::string_view word) {
  return word == kJobsOption.substr(0, kJobsOption.size() - 1) || word.substr(0, kJobsOption.size()) == kJobsOption;
}

// Ends a run whose command line was wrong or asked for the usage text.
[[noreturn]] void endWithUsage(Compiler& c) {
  printUsage(c);
  if (c.diag.exitSeverity == 0) c.diag.exitSeverity = 2;
  finishRun(c);
}

// Handles one option argument; `text` is the rest after the letter.
void readOption(Compiler& c, const std::string& argument) {
  Options& o = c.options;
  std::string text = argument.size() > 2 ? argument.substr(2) : std::string();
  char letter = argument.size() > 1 ? static_cast<char>(lowerAnsi(static_cast<unsigned char>(argument[1]))) : '\0';
  switch (letter) {
    case '!': o.noPrompt = true; break;
    case 'q': o.quiet = true; break;
    case 'i': o.forceSiMode = true; break;
    case 'v': o.debugInfo = true; break;
    case 'm': o.makeMap = true; if (!text.empty()) c.names.mapName = text; break;
    case 'b': o.burnIn = true; if (!text.empty()) c.names.editorName = text; break;
    case 's':
      o.separateFiles = o.burnIn = true;
      if (!text.empty()) c.names.editorName = text;
      break;
    case 'd': defineSymbol(c, text); break;
    case '?': o.showSyntax = true; endWithUsage(c);
    case '-': readLongOption(c, text); break;
    case 'a': o.bindOutput = true; break;
    case 'c': o.noConfigHeader = true; break;
    case 'x': break;
    case '~': o.altBurnKind = true; break;
    default:
      reportHere(c, Msg::InvalidOption, {argument});
      endWithUsage(c);
  }
}

}  // namespace

// --show_defines, --version and --help (both end the run with exit code 0),
// --diagnostics-format=gcc|json|text, --jobs=N; any other "--" word is
// skipped.
void readLongOption(Compiler& c, std::string_view word) {
  if (equalsNoCase(word, "show_defines")) {
    listPredefinedConstants(c);
    finishRun(c);
  }
  if (word == "version") {
    std::string line = "orc32 ";
    line += kBuildTag;
    line += " (built ";
    line += kBuildDate;
    line += ")\n";
    c.platform.writeConsole(line);
    finishRun(c);
  }
  if (word == "help") {
    printUsage(c);
    finishRun(c);
  }
  constexpr std::string_view kFormatOption = "diagnostics-format=";
  if (word.substr(0, kFormatOption.size()) == kFormatOption &&
      !parseDiagnosticsFormat(word.substr(kFormatOption.size()), c.diag.format)) {
    reportHere(c, Msg::InvalidOption, {"--" + std::string(word)});
    endWithUsage(c);
  }
  if (isJobsWord(word) && !parseJobCount(word.substr(std::min(word.size(), kJobsOption.size())), c.options.jobs)) {
    reportHere(c, Msg::InvalidOption, {"--" + std::string(word)});
    endWithUsage(c);
  }
}

bool isJobsOption(std::string_view argument) {
  return argument.substr(0, 2) == "--" && isJobsWord(argument.substr(2));
}

void listPredefinedConstants(Compiler& c) {
  for (const PredefinedSymbol& symbol : kPredefinedSymbols)
    printLine(c, formatMessage("%s %ld", {symbol.name, symbol.value}));
}

// -dName[=Value]: only the first 65 characters of the name count; a value
// that is not wholly a number is reported and kept as far as it converted.
void defineSymbol(Compiler& c, const std::string& text) {
  size_t equals = text.find('=');
  std::string name = text.substr(0, std::min(equals, text.size()));
  if (name.size() > 65) name.resize(65);
  int32_t value = 1;
  if (equals != std::string::npos) {
    std::string_view rest = std::string_view(text).substr(equals + 1);
    ParsedNumber number = parseNumber(rest, 0);
    value = number.value;
    if (number.used != rest.size()) reportHere(c, Msg::InvalidNumber);
  }
  declareCommandLineConstant(c, name, value);
}

void printUsage(Compiler& c) {
  printBanner(c);
  for (const char* line : kUsageLines) printLine(c, line);
}

bool isOptionArgument(Compiler& c, const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  return argument[0] == '/' && argument.find('/', 1) == std::string::npos && !c.platform.pathExists(argument);
}

size_t readOptions(Compiler& c, const std::vector<std::string>& arguments) {
  size_t position = 1;
  while (position < arguments.size() && isOptionArgument(c, arguments[position])) {
    readOption(c, arguments[position]);
    ++position;
  }
  return position;
}

}  // namespace orc
