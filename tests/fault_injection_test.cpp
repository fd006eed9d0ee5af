// Every platform call of a whole compile made to fail, one at a time: the
// compile is run once to count its file calls, then once more for each
// call with that call failing (and once with each read or write coming back
// short). After each run: the message of that failure, exit code 2, and no
// file left that was not there before, or a run as good as the clean one.
#include <gtest/gtest.h>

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

struct Outcome {
  RunResult result;
  std::vector<std::string> files;
  std::string compiled, map;
  std::string callKinds;
};

Outcome compileWithFault(long failCall, bool shortCall) {
  MemoryPlatform platform;
  addSources(platform);
  platform.failCall = failCall;
  platform.shortCall = shortCall;
  Outcome outcome;
  outcome.result = runOrc(platform, kArguments);
  outcome.files = platform.fileNames();
  if (platform.hasFile("fault.mac")) outcome.compiled = platform.fileContents("fault.mac");
  if (platform.hasFile("fault.map")) outcome.map = platform.fileContents("fault.map");
  outcome.callKinds = platform.callKinds;
  return outcome;
}

// The messages a failing call of each kind may give.
std::set<int> messagesFor(char kind, bool shortCall) {
  switch (kind) {
    case 'o': return {305, 306};
    case 'r': return {309};
    case 'w': return {shortCall ? 314 : 308};
    case 'c': return {307};
    case 's': return {310};
    case 'e': return {312};
    case 'n': return {311};
    default: return {};
  }
}

bool reportsOneOf(const std::string& console, const std::set<int>& numbers) {
  for (int number : numbers)
    if (console.find("Error   " + std::to_string(2000 + number) + " ") != std::string::npos) return true;
  return false;
}

TEST(FaultInjection, EveryFileCallOfACompileWithMapAndDebugInformationFailsCleanly) {
  Outcome clean = compileWithFault(-1, false);
  ASSERT_EQ(clean.result.exitCode, 0) << clean.result.console;
  ASSERT_FALSE(clean.compiled.empty());
  ASSERT_FALSE(clean.map.empty());
  MemoryPlatform fresh;
  addSources(fresh);
  const std::vector<std::string> before = fresh.fileNames();
  const std::string& kinds = clean.callKinds;
  for (const char kind : std::string("orwcf")) EXPECT_NE(kinds.find(kind), std::string::npos) << kind;
  for (long call = 1; call <= static_cast<long>(kinds.size()); ++call) {
    char kind = kinds[static_cast<size_t>(call - 1)];
    for (bool shortCall : {false, true}) {
      if (shortCall && kind != 'r' && kind != 'w') continue;
      Outcome run = compileWithFault(call, shortCall);
      SCOPED_TRACE(std::string("call ") + std::to_string(call) + " '" + kind + "'" + (shortCall ? " short" : "") +
                   "\n" + run.result.console);
      if (run.result.exitCode == 2) {
        EXPECT_TRUE(reportsOneOf(run.result.console, messagesFor(kind, shortCall)));
        EXPECT_EQ(run.files, before) << "a failed run leaves only the files that were there";
        continue;
      }
      // Only a call the compile can do without may pass: a short read (the
      // next read brings the rest), a failed search (the name is taken as
      // given), an erase that a retry does.
      EXPECT_TRUE((kind == 'r' && shortCall) || kind == 'f' || kind == 'e');
      EXPECT_EQ(run.result.exitCode, clean.result.exitCode);
      if (kind == 'r') {
        EXPECT_EQ(run.compiled, clean.compiled);
        EXPECT_EQ(run.map, clean.map);
      }
      EXPECT_FALSE(run.compiled.empty());
      EXPECT_FALSE(run.map.empty());
    }
  }
}

}  // namespace
}  // namespace orc
