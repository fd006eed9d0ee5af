#include "driver/batch.h"

#include <algorithm>
#include <deque>

#include "compiler.h"
#include "driver/command_line.h"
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

// The children of a batch started with --jobs above 1 that have not been
// printed yet, in source order; an ended one keeps its output until every
// child before it has been printed.
struct ChildQueue {
  struct Started {
    long child = 0;
    bool ended = false;
    EndedChild result;
  };
  std::deque<Started> started;
  int running = 0;
  std::string program;  // the name the children run under
};

// A child that cannot be started fails the run.
void printStartFailure(Compiler& c, int error, const std::string& program) {
  std::string line = formatMessage("error %d on %s", {error, program});
  // The machine formats keep standard output for diagnostics: the line goes
  // to standard error there.
  if (machineDiagnostics(c)) printLine(c, line);
  else printText(c, line + '\n');
  raiseSeverity(c, kErrorSeverity);
}

void waitForChildren(Compiler& c, ChildQueue& queue);
void printEndedChildren(Compiler& c, ChildQueue& queue);

// A child whose start failed after the platform took it, now at the front:
// the failure is printed in its place, the children started after it are
// waited for and printed, and the run ends as failed.
[[noreturn]] void reportLateStartFailure(Compiler& c, ChildQueue& queue) {
  int error = queue.started.front().result.startError;
  queue.started.pop_front();
  printStartFailure(c, error, queue.program);
  printEndedChildren(c, queue);
  waitForChildren(c, queue);
  finishRun(c);
}

// Waits for one captured child to end and prints every ended child at the
// front of the queue. A child the platform cannot account for counts as
// killed.
void collectChild(Compiler& c, ChildQueue& queue) {
  EndedChild ended;
  bool found = c.platform.waitAnyChild(ended);
  for (ChildQueue::Started& entry : queue.started) {
    if (entry.ended || (found && entry.child != ended.child)) continue;
    entry.ended = true;
    entry.result = found ? std::move(ended) : EndedChild{entry.child, kErrorSeverity, {}, {}};
    raiseSeverity(c, entry.result.exitCode);
    --queue.running;
    if (found) break;
  }
  printEndedChildren(c, queue);
}

// Prints every ended child at the front of the queue, in order.
void printEndedChildren(Compiler& c, ChildQueue& queue) {
  while (!queue.started.empty() && queue.started.front().ended) {
    const EndedChild& result = queue.started.front().result;
    if (result.startError != 0) reportLateStartFailure(c, queue);
    c.platform.writeConsole(result.output);
    if (!result.errors.empty()) c.platform.writeErrorConsole(result.errors);
    queue.started.pop_front();
  }
  c.platform.flushConsole();
}

// Waits for every running child and prints them all, in order.
void waitForChildren(Compiler& c, ChildQueue& queue) {
  while (queue.running > 0) collectChild(c, queue);
}

// A burn-in writes into the one editor file (or the two interface files):
// such a child runs alone.
bool burnsIn(Compiler& c, const std::vector<std::string>& childArguments) {
  for (size_t i = 1; i < childArguments.size(); ++i) {
    const std::string& argument = childArguments[i];
    char letter = argument.size() > 1 ? static_cast<char>(argument[1] | 0x20) : '\0';
    if ((letter == 'b' || letter == 's') && isOptionArgument(c, argument)) return true;
  }
  return false;
}

// Runs one child with `childArguments`; its exit code joins the run's. With
// one job (and for a burn-in) the child prints straight to the console and
// is waited for. Otherwise it is started once fewer than --jobs children
// run, with its output captured; it is printed in its turn.
void runChildCompile(Compiler& c, ChildQueue& queue, const std::vector<std::string>& childArguments) {
  bool alone = c.options.jobs <= 1 || burnsIn(c, childArguments);
  if (alone) waitForChildren(c, queue);
  while (queue.running >= c.options.jobs) collectChild(c, queue);
  long child = 0;
  int error = alone ? c.platform.startChild(childArguments, child)
                    : c.platform.startCapturedChild(childArguments, child);
  if (error != 0) {
    // The run ends as failed, once every child before it has been printed.
    waitForChildren(c, queue);
    printStartFailure(c, error, childArguments[0]);
    finishRun(c);
  }
  if (alone) {
    raiseSeverity(c, c.platform.waitChild(child));
    return;
  }
  queue.started.push_back(ChildQueue::Started{child, false, {}});
  ++queue.running;
}

// The long options every child gets, wherever they stood: the output and
// include folders, the dependency files, the warning rules and the
// diagnostics format; in the gcc format also the colour decision, which a
// child whose output is captured could not make itself.
std::vector<std::string> sharedOptions(Compiler& c, const std::vector<std::string>& arguments) {
  std::vector<std::string> shared;
  for (size_t i = 1; i < arguments.size(); ++i)
    if (isSharedOption(arguments[i])) shared.push_back(arguments[i]);
  if (c.diag.format == DiagnosticsFormat::gcc)
    shared.push_back(gccColours(c) ? "--diagnostics-color=always" : "--diagnostics-color=never");
  return shared;
}

// The child's argument list: the program name as this run was given it, no
// banner, no prompts, the shared long options, then the options and sources
// of this child.
std::vector<std::string> childArguments(const std::string& program, const std::vector<std::string>& shared,
                                        const std::vector<std::string>& pieces) {
  std::vector<std::string> list = {program, "-q", "-!"};
  list.insert(list.end(), shared.begin(), shared.end());
  list.insert(list.end(), pieces.begin(), pieces.end());
  return list;
}

// A long option the batch reads itself or has noted as unknown: no child
// gets it in its place.
bool keptFromChildren(const std::string& argument) {
  return isJobsOption(argument) || isSharedOption(argument) || isUnknownOption(argument);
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
// Options given before the argument are not passed on. The argument is
// expanded only after every earlier child has ended, so that it sees the
// files as they are after them and its messages come after their output.
void runExpandedArgument(Compiler& c, ChildQueue& queue, const std::string& program,
                         const std::vector<std::string>& shared, const std::string& argument) {
  waitForChildren(c, queue);
  bool isList = argument[0] == '@';
  std::vector<std::string> entries = isList ? readListFile(c, argument.substr(1)) : expandWildcard(c, argument);
  if (entries.empty()) reportHere(c, Msg::NoFilesMatching, {argument});
  for (const std::string& entry : entries)
    runChildCompile(c, queue,
                    childArguments(program, shared, isList ? splitAtBlanks(entry) : std::vector<std::string>{entry}));
}

}  // namespace

void runBatch(Compiler& c, const std::vector<std::string>& arguments) {
  // --jobs counts wherever it stands (the last one wins), before any child.
  for (size_t i = 1; i < arguments.size(); ++i)
    if (isJobsOption(arguments[i])) readLongOption(c, std::string_view(arguments[i]).substr(2));
  printLine(c, "Compiling multiple files...");
  const std::string& program = arguments[0];
  const std::vector<std::string> shared = sharedOptions(c, arguments);
  PendingOptions pending;
  ChildQueue queue;
  queue.program = program;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (keptFromChildren(argument)) continue;
    if (isOptionArgument(c, argument)) {
      pending.options.push_back(argument);
      if (argument.size() > 1 && (argument[1] == 's' || argument[1] == 'b')) pending.burnInMark = true;
      continue;
    }
    bool expands = argument[0] == '@' || hasWildcard(argument);
    if (expands && pending.burnInMark) {
      // Refused, which is a failure of the run whatever the earlier children did.
      waitForChildren(c, queue);
      printLine(c, "Can't burnin multiple files\n");
      raiseSeverity(c, kErrorSeverity);
      finishRun(c);
    }
    if (expands) {
      runExpandedArgument(c, queue, program, shared, argument);
    } else {
      pending.options.push_back(argument);
      runChildCompile(c, queue, childArguments(program, shared, pending.options));
    }
    pending = PendingOptions{};
  }
  waitForChildren(c, queue);
  finishRun(c);
}

}  // namespace orc
