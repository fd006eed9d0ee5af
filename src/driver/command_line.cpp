#include "driver/command_line.h"

#include <algorithm>

#include "build_info.h"
#include "compiler.h"
#include "driver/startup.h"
#include "lex/numbers.h"
#include "platform/paths.h"
#include "symbols/predefined.h"
#include "symbols/suggestions.h"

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

// The rest of --help: the options the usage text leaves out, the long ones
// included.
constexpr const char* kMoreUsageLines[] = {
    "-q          - No banner",
    "-i          - Compile every source as an interface source ('.si')",
    "-a          - Write binding files ('.c' and '.h') instead of a macro file",
    "-c          - No configuration header in an interface's macro file",
    "-~          - Burn in the alternative configuration kind",
    "-x          - Accepted and ignored",
    "@listfile   - Compile each source named in listfile",
    "",
    "--output=FILE              - Name of the compiled file (one source only);",
    "                             the map and binding header follow its folder",
    "--output-dir=DIR           - Write every output into DIR (made if missing)",
    "--include-dir=DIR          - Look for #include files in DIR too (repeatable)",
    "--depfile[=FILE]           - Write a make-syntax dependency file",
    "                             Default is the compiled file with '.d' extension",
    "--werror                   - Report warnings as errors",
    "--warning-exit-code=0|1    - Exit code of a run with warnings only",
    "--diagnostics-format=F     - Diagnostics as text, gcc or json",
    "--diagnostics-color[=W]    - Colours of the gcc format: auto, always, never",
    "--jobs=N                   - Compile up to N sources of a batch at once",
    "--show_defines             - List the predefined constants",
    "--version                  - Show the version",
    "--help                     - Show this list",
};

// The long options, each once: how its "=value" is taken and whether a
// batch hands it to every child (the others are read by the batch itself,
// or need a single source).
enum class OptionValue { none, optional, required };
struct LongOption {
  std::string_view name;
  OptionValue value;
  bool shared;
};
constexpr LongOption kLongOptions[] = {
    {"show_defines", OptionValue::none, false},       {"version", OptionValue::none, false},
    {"help", OptionValue::none, false},               {"jobs", OptionValue::required, false},
    {"output", OptionValue::required, false},         {"output-dir", OptionValue::required, true},
    {"include-dir", OptionValue::required, true},     {"depfile", OptionValue::optional, true},
    {"werror", OptionValue::none, true},              {"warning-exit-code", OptionValue::required, true},
    {"diagnostics-format", OptionValue::required, true}, {"diagnostics-color", OptionValue::optional, true},
};

// The part of a long option's word before its '='.
std::string_view optionName(std::string_view word) { return word.substr(0, std::min(word.find('='), word.size())); }

// The record of a "--word" option; show_defines in any letter case. Null for
// an option orc32 does not know.
const LongOption* findLongOption(std::string_view word) {
  std::string_view name = optionName(word);
  for (const LongOption& option : kLongOptions)
    if (option.name == name || (option.name == "show_defines" && equalsNoCase(name, option.name))) return &option;
  return nullptr;
}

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

[[noreturn]] void refuseLongOption(Compiler& c, std::string_view word) {
  reportHere(c, Msg::InvalidOption, {"--" + std::string(word)});
  endWithUsage(c);
}

// --output-dir, --include-dir, --depfile, --werror, --warning-exit-code,
// --diagnostics-format and --diagnostics-color; `value` is the text after
// '=' (empty when there is none).
void readSharedOption(Compiler& c, std::string_view name, std::string_view value, std::string_view word) {
  bool valid = true;
  if (name == "output-dir") {
    c.names.outputDir = value;
  } else if (name == "include-dir") {
    c.options.includeDirs.emplace_back(value);
  } else if (name == "depfile") {
    c.names.makeDepfile = true;
    c.names.depfileName = value;
  } else if (name == "werror") {
    c.options.warningsAreErrors = true;
  } else if (name == "warning-exit-code") {
    valid = value == "0" || value == "1";
    c.options.warningsExitZero = value == "0";
  } else if (name == "diagnostics-format") {
    valid = parseDiagnosticsFormat(value, c.diag.format);
  } else if (name == "diagnostics-color") {
    // Without a word it asks for colours, as the gcc option does.
    valid = parseColourChoice(word == name ? "always" : value, c.diag.colourChoice);
  }
  if (!valid) refuseLongOption(c, word);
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

// --show_defines, --version and --help (each ends the run with exit code
// 0), --jobs=N; the other long options were read before (readLongOptions),
// and one orc32 does not know is skipped.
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
    printHelp(c);
    finishRun(c);
  }
  if (isJobsWord(word) && !parseJobCount(word.substr(std::min(word.size(), kJobsOption.size())), c.options.jobs))
    refuseLongOption(c, word);
}

void readLongOptions(Compiler& c, const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view word = arguments[i];
    if (word.substr(0, 2) != "--") continue;
    word.remove_prefix(2);
    const LongOption* option = findLongOption(word);
    if (option == nullptr || (!option->shared && option->name != "output")) continue;
    std::string_view name = optionName(word);
    bool hasValue = word.size() > name.size();
    if ((option->value == OptionValue::required && (!hasValue || word.size() == name.size() + 1)) ||
        (option->value == OptionValue::none && hasValue))
      refuseLongOption(c, word);
    std::string_view value = hasValue ? word.substr(name.size() + 1) : std::string_view();
    if (option->name == "output") {
      c.names.outputName = value;
      c.names.outputChosen = true;
    } else {
      readSharedOption(c, name, value, word);
    }
  }
}

void noteUnknownOptions(Compiler& c, const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view word = arguments[i];
    if (!isUnknownOption(word)) continue;
    offerOptionName(c, optionName(word.substr(2)));
    reportHere(c, Msg::UnknownOption, {arguments[i]});
  }
}

bool isSharedOption(std::string_view argument) {
  if (argument.substr(0, 2) != "--") return false;
  const LongOption* option = findLongOption(argument.substr(2));
  return option != nullptr && option->shared;
}

bool isUnknownOption(std::string_view argument) {
  return argument.size() > 2 && argument.substr(0, 2) == "--" && findLongOption(argument.substr(2)) == nullptr;
}

bool isSingleSourceOption(std::string_view argument) {
  std::string_view word = argument.substr(0, 2) == "--" ? argument.substr(2) : std::string_view();
  return optionName(word) == "output" || (optionName(word) == "depfile" && word.size() > 7);
}

bool isJobsOption(std::string_view argument) {
  return argument.substr(0, 2) == "--" && isJobsWord(argument.substr(2));
}

void listPredefinedConstants(Compiler& c) {
  // Asked for: standard output, whatever the format.
  for (const PredefinedSymbol& symbol : kPredefinedSymbols) {
    endOpenLine(c);
    c.platform.writeConsole(formatMessage("%s %ld", {symbol.name, symbol.value}) + "\n");
  }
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

// Asked for, the list goes to standard output whatever the format.
void printHelp(Compiler& c) {
  printBanner(c);
  std::string text;
  for (const char* line : kUsageLines) text.append(line) += '\n';
  text += '\n';
  for (const char* line : kMoreUsageLines) text.append(line) += '\n';
  c.platform.writeConsole(text);
}

void offerOptionName(Compiler& c, std::string_view name) {
  if (!machineDiagnostics(c)) return;
  std::string nearest;
  int best = kSuggestionDistance + 1;
  for (const LongOption& option : kLongOptions) {
    int distance = nameDistance(name, option.name);
    if (distance < best) best = distance, nearest = option.name;
  }
  if (!nearest.empty()) c.diag.hint = "did you mean '--" + nearest + "'?";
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
