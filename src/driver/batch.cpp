#include "driver/batch.h"

#include <algorithm>

#include "compiler.h"
#include "driver/options.h"
#include "platform/paths.h"

namespace orc {
namespace {

// A list-file line holds at most this many characters; a longer line goes
// on as the next one.
constexpr size_t kListLineSize = 255;
// Exit codes are severities: 0 notes only, 1 warnings, 2 errors.
constexpr int kErrorSeverity = 2;

// The options met since the last source, handed to the next child.
struct PendingOptions {
  std::vector<std::string> options;
  bool burnInMark = false;  // a -b or -s among them
};

void raiseSeverity(Compiler& c, int severity) {
  c.diag.exitSeverity = std::max(c.diag.exitSeverity, std::clamp(severity, 0, kErrorSeverity));
}

// Starts one child with `childArguments` and waits for it; its exit code
// joins the run's. A child that cannot be started ends the run as failed.
void runChildCompile(Compiler& c, const std::vector<std::string>& childArguments) {
  long child = 0;
  int error = c.platform.startChild(childArguments, child);
  if (error != 0) {
    printText(c, formatMessage("error %d on %s\n", {error, childArguments[0]}));
    raiseSeverity(c, kErrorSeverity);
    finishRun(c);
  }
  raiseSeverity(c, c.platform.waitChild(child));
}

// The child's argument list: the program name as this run was given it, no
// banner, no prompts, then the options and sources of this child.
std::vector<std::string> childArguments(const std::string& program, const std::vector<std::string>& pieces) {
  std::vector<std::string> list = {program, "-q", "-!"};
  list.insert(list.end(), pieces.begin(), pieces.end());
  return list;
}

// The words of a list-file line, split at blanks.
std::vector<std::string> splitAtBlanks(const std::string& line) {
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = line.find_first_not_of(" \t", pos)) != std::string::npos) {
    size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// @name: every line of the list file that holds a word, in order. The file
// is opened by its name as given.
std::vector<std::string> readListFile(Compiler& c, const std::string& name) {
  std::vector<std::string> lines;
  int slot = openSource(c, name, 0, 0, 0);
  std::string line;
  while (slot >= 0 && c.reader.currentSlot == slot) {
    readLine(c, line, kListLineSize);
    if (!splitAtBlanks(line).empty()) lines.push_back(line);
  }
  return lines;
}

// The accepted matches of a wildcard, each with the argument's directory; a
// file name without extension gets ".s".
std::vector<std::string> expandWildcard(Compiler& c, const std::string& pattern) {
  std::vector<FindEntry> found = c.platform.findFiles(pattern);
  std::string directory = pattern.substr(0, fileNamePos(pattern));
  std::vector<std::string> matches;
  for (size_t i = acceptFindResult(c, found, 0); i < found.size(); i = acceptFindResult(c, found, i + 1)) {
    std::string path = directory + found[i].name;
    if (extensionPos(path) == std::string::npos) path += ".s";
    matches.push_back(std::move(path));
  }
  return matches;
}

// An @ list or a wildcard: one child per entry. A list-file line is split
// into words; a wildcard match reaches its child whole, blanks and all.
// Options given before the argument are not passed on.
void runExpandedArgument(Compiler& c, const std::string& program, const std::string& argument) {
  bool isList = argument[0] == '@';
  std::vector<std::string> entries = isList ? readListFile(c, argument.substr(1)) : expandWildcard(c, argument);
  if (entries.empty()) reportHere(c, Msg::NoFilesMatching, {argument});
  for (const std::string& entry : entries)
    runChildCompile(c, childArguments(program, isList ? splitAtBlanks(entry) : std::vector<std::string>{entry}));
}

}  // namespace

void runBatch(Compiler& c, const std::vector<std::string>& arguments) {
  printLine(c, "Compiling multiple files...");
  const std::string& program = arguments[0];
  PendingOptions pending;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (isOptionArgument(c, argument)) {
      pending.options.push_back(argument);
      if (argument.size() > 1 && (argument[1] == 's' || argument[1] == 'b')) pending.burnInMark = true;
      continue;
    }
    bool expands = argument[0] == '@' || hasWildcard(argument);
    if (expands && pending.burnInMark) {
      // Refused, which is a failure of the run whatever the earlier children did.
      printLine(c, "Can't burnin multiple files\n");
      raiseSeverity(c, kErrorSeverity);
      finishRun(c);
    }
    if (expands) {
      runExpandedArgument(c, program, argument);
    } else {
      pending.options.push_back(argument);
      runChildCompile(c, childArguments(program, pending.options));
    }
    pending = PendingOptions{};
  }
  finishRun(c);
}

}  // namespace orc
