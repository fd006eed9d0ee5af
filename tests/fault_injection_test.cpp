// Every platform call of a run made to fail, one at a time: the run is made
// once to count its calls, then once more for each call of each operation
// with that call failing (a short read or write counts as a failure of its
// own). After each run: the message of that failure, exit code 2 and no
// file left that was not there before; or, for a call the run can do
// without, a run as good as the clean one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_compiler.h"

namespace orc {
namespace {

using Operation = MemoryPlatform::Operation;

struct FaultCase {
  const char* name;
  std::vector<std::pair<const char*, std::string>> files;
  std::vector<std::string> arguments;
};

// A compile whose source reads in several chunks and includes a file,
// making a compiled file with debugger information and a map; a batch with
// a plain source, a list file and a wildcard.
const FaultCase kCases[] = {
    // The include is spelled in other letters than on disk: it is found by a
    // folder search.
    {"compile with -m -v",
     {{"fault.s", "#include \"inc/Defs.s\"\n/*" + std::string(20000, '.') +
                      "*/\nproc Main()\n  integer i = Answer\n  Message(\"hello\", i)\nend\n"},
      {"inc/defs.s", "constant Answer = 42\n"}},
     {"-q", "-m", "-v", "fault.s"}},
    {"batch",
     {{"a.s", "$ a\n"}, {"list.txt", "b.s\n-m c.s\n"}, {"w1.s", "$ w\n"}, {"w2.s", "$ w\n"}},
     {"-q", "-m", "-v", "a.s", "@list.txt", "w*.s"}},
};

struct Outcome {
  RunResult result;
  std::map<std::string, std::string> files;
  std::vector<std::vector<std::string>> children;
  std::map<Operation, int> calls;
};

// One run with call `call` (from 0) of `operation` failing; none with -1.
Outcome runWithFault(const FaultCase& test, Operation operation, int call) {
  MemoryPlatform platform;
  for (const auto& [name, contents] : test.files) platform.addFile(name, contents);
  if (call >= 0) platform.failCall[operation] = call;
  Outcome outcome;
  outcome.result = runOrc(platform, test.arguments);
  for (const std::string& name : platform.fileNames()) outcome.files[name] = platform.fileContents(name);
  outcome.children = platform.children;
  outcome.calls = platform.calls;
  return outcome;
}

// The messages a failing call of each operation may give.
std::set<int> messagesFor(Operation operation) {
  switch (operation) {
    case Operation::open: return {305, 306};
    case Operation::place: return {305, 306};
    case Operation::create: return {305, 306, 339};
    case Operation::read: return {309};
    case Operation::write: return {308};
    case Operation::sync: return {308};
    case Operation::syncFolder: return {308};
    case Operation::shortWrite: return {314};
    case Operation::close: return {307};
    case Operation::seek: return {310};
    case Operation::rename: return {311};
    case Operation::erase: return {312};
    case Operation::find: return {313};
    default: return {};
  }
}

// The calls a run can do without: a short read (the next read brings the
// rest), a failed search for a name's spelling on disk (the name is taken
// as given, with no time stamp), an erase that its retry does, the removal
// of work files that killed runs left (the next run tries again).
bool canBeSurvived(Operation operation) {
  return operation == Operation::shortRead || operation == Operation::find || operation == Operation::erase ||
         operation == Operation::removeAbandoned;
}

bool reportsOneOf(const std::string& console, const std::set<int>& numbers) {
  for (int number : numbers)
    if (console.find("Error   " + std::to_string(2000 + number) + " ") != std::string::npos) return true;
  return false;
}

std::set<std::string> namesOf(const std::map<std::string, std::string>& files) {
  std::set<std::string> names;
  for (const auto& entry : files) names.insert(entry.first);
  return names;
}

TEST(FaultInjection, EveryFileCallOfACompileAndOfABatchFailsCleanly) {
  for (const FaultCase& test : kCases) {
    SCOPED_TRACE(test.name);
    Outcome clean = runWithFault(test, Operation::open, -1);
    ASSERT_EQ(clean.result.exitCode, 0) << clean.result.console;
    std::map<std::string, std::string> before;
    for (const auto& [name, contents] : test.files) before["/work/" + std::string(name)] = contents;
    int runs = 0;
    for (auto [operation, count] : clean.calls) {
      for (int call = 0; call < count; ++call, ++runs) {
        Outcome run = runWithFault(test, operation, call);
        SCOPED_TRACE("operation " + std::to_string(static_cast<int>(operation)) + " call " + std::to_string(call) +
                     "\n" + run.result.console);
        if (run.result.exitCode == 2) {
          EXPECT_TRUE(reportsOneOf(run.result.console, messagesFor(operation)));
          EXPECT_EQ(run.files, before) << "a failed run leaves only the files that were there, unchanged";
          continue;
        }
        EXPECT_TRUE(canBeSurvived(operation));
        EXPECT_EQ(run.result.exitCode, clean.result.exitCode);
        EXPECT_EQ(namesOf(run.files), namesOf(clean.files));
        EXPECT_EQ(run.children, clean.children);
        if (operation == Operation::shortRead) {
          EXPECT_EQ(run.files, clean.files);
        }
      }
    }
    EXPECT_GT(runs, 5);
  }
}

// The compile's run touches every kind of call that can fail.
TEST(FaultInjection, TheCompileCaseMakesEveryKindOfFileCall) {
  Outcome clean = runWithFault(kCases[0], Operation::open, -1);
  for (Operation operation : {Operation::open, Operation::read, Operation::shortRead, Operation::write,
                              Operation::shortWrite, Operation::close, Operation::find, Operation::place,
                              Operation::create, Operation::sync, Operation::rename, Operation::syncFolder,
                              Operation::removeAbandoned})
    EXPECT_GT(clean.calls[operation], 0) << static_cast<int>(operation);
}

}  // namespace
}  // namespace orc
