// Every platform call of a whole compile made to fail, one at a time: the
// compile is run once to count its file calls, then once more for each
// call with that call failing (and once with each read or write coming back
// short). After each run: the message of that failure, exit code 2, and no
// file left that was not there before, or a run as good as the clean one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_compiler.h"

namespace orc {
namespace {

// The source reads in several chunks, includes a file, and makes a
// compiled file with debugger information and a map.
void addSources(MemoryPlatform& platform) {
  std::string source = "#include \"inc/defs.s\"\n/*" + std::string(20000, '.') + "*/\n";
  source += "proc Main()\n  integer i = Answer\n  Message(\"hello\", i)\nend\n";
  platform.addFile("fault.s", source);
  platform.addFile("inc/defs.s", "constant Answer = 42\n");
}

const std::vector<std::string> kArguments{"-q", "-m", "-v", "fault.s"};

using Operation = MemoryPlatform::Operation;

struct Outcome {
  RunResult result;
  std::vector<std::string> files;
  std::string compiled, map;
  std::map<Operation, int> calls;
};

// One run with call `call` (from 0) of `operation` failing; none with -1.
Outcome compileWithFault(Operation operation, int call) {
  MemoryPlatform platform;
  addSources(platform);
  if (call >= 0) platform.failCall[operation] = call;
  Outcome outcome;
  outcome.result = runOrc(platform, kArguments);
  outcome.files = platform.fileNames();
  if (platform.hasFile("fault.mac")) outcome.compiled = platform.fileContents("fault.mac");
  if (platform.hasFile("fault.map")) outcome.map = platform.fileContents("fault.map");
  outcome.calls = platform.calls;
  return outcome;
}

// The messages a failing call of each operation may give.
std::set<int> messagesFor(Operation operation) {
  switch (operation) {
    case Operation::open: return {305, 306};
    case Operation::create: return {306, 339};
    case Operation::read: return {309};
    case Operation::write: return {308};
    case Operation::shortWrite: return {314};
    case Operation::close: return {307};
    case Operation::seek: return {310};
    case Operation::rename: return {311};
    case Operation::erase: return {312};
    default: return {};
  }
}

// The calls a compile can do without: a short read (the next read brings
// the rest), a failed search (the name is taken as given, with no time
// stamp), an erase that its retry does.
bool canBeSurvived(Operation operation) {
  return operation == Operation::shortRead || operation == Operation::find || operation == Operation::erase;
}

bool reportsOneOf(const std::string& console, const std::set<int>& numbers) {
  for (int number : numbers)
    if (console.find("Error   " + std::to_string(2000 + number) + " ") != std::string::npos) return true;
  return false;
}

TEST(FaultInjection, EveryFileCallOfACompileWithMapAndDebugInformationFailsCleanly) {
  Outcome clean = compileWithFault(Operation::open, -1);
  ASSERT_EQ(clean.result.exitCode, 0) << clean.result.console;
  ASSERT_FALSE(clean.compiled.empty());
  ASSERT_FALSE(clean.map.empty());
  MemoryPlatform fresh;
  addSources(fresh);
  const std::vector<std::string> before = fresh.fileNames();
  for (Operation operation : {Operation::open, Operation::read, Operation::shortRead, Operation::write,
                              Operation::shortWrite, Operation::close, Operation::find})
    EXPECT_GT(clean.calls[operation], 0) << static_cast<int>(operation);
  int runs = 0;
  for (auto [operation, count] : clean.calls) {
    for (int call = 0; call < count; ++call, ++runs) {
      Outcome run = compileWithFault(operation, call);
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(operation)) + " call " + std::to_string(call) +
                   "\n" + run.result.console);
      if (run.result.exitCode == 2) {
        EXPECT_TRUE(reportsOneOf(run.result.console, messagesFor(operation)));
        EXPECT_EQ(run.files, before) << "a failed run leaves only the files that were there";
        continue;
      }
      EXPECT_TRUE(canBeSurvived(operation));
      EXPECT_EQ(run.result.exitCode, clean.result.exitCode);
      if (operation == Operation::shortRead) {
        EXPECT_EQ(run.compiled, clean.compiled);
        EXPECT_EQ(run.map, clean.map);
      }
      EXPECT_FALSE(run.compiled.empty());
      EXPECT_FALSE(run.map.empty());
    }
  }
  EXPECT_GT(runs, 20);
}

}  // namespace
}  // namespace orc
