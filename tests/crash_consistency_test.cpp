// A run stopped dead at each platform call in turn, as a killed process
// stops: nothing after that call happens, not even the run's closing work.
// After each stop every output name holds the complete bytes it had before
// the run or the complete bytes of a finished run, and the next run in the
// same folders finishes as a clean one and leaves no work file behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/fake_editor.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

struct CrashCase {
  const char* name;
  std::map<std::string, std::string> files;  // the inputs and the older outputs
  std::vector<std::string> arguments;
  std::vector<std::string> outputs;          // every name the run writes
};

const std::string kLongSource = "#include \"inc/defs.s\"\n/*" + std::string(70000, '.') +
                                "*/\nproc Main()\n  integer i = Answer\n  Message(\"hello\", i)\nend\n";
const std::string kInterface = "config\n  TabWidth = 3\nendconfig\nproc Main()\n  BackSpace()\nend\n<Ctrl A> BackSpace()\n";

std::vector<CrashCase> crashCases() {
  return {
      {"compile with -m -v",
       {{"/work/t.s", kLongSource}, {"/work/inc/defs.s", "constant Answer = 42\n"},
        {"/work/t.mac", "old compiled file"}, {"/work/t.map", "old map"}},
       {"-q", "-m", "-v", "t.s"},
       {"/work/t.mac", "/work/t.map"}},
      {"compile with a dependency file",
       {{"/work/t.s", kLongSource}, {"/work/inc/defs.s", "constant Answer = 42\n"},
        {"/work/t.mac", "old compiled file"}, {"/work/t.d", "old dependencies"}},
       {"-q", "--depfile", "t.s"},
       {"/work/t.mac", "/work/t.d"}},
      {"binding files with -a -v",
       {{"/work/b.si", "public proc Run()\n  integer n\n  n = 2\nend\n<Ctrl B> Run()\n"},
        {"/work/b.c", "old c"}, {"/work/b.h", "old h"}, {"/work/b.mac", "old debugger file"}},
       {"-q", "-a", "-v", "b.si"},
       {"/work/b.c", "/work/b.h", "/work/b.mac"}},
      {"burn-in into the executable",
       {{"/work/kve/kvw32.exe", fakeEditorExecutable()}, {"/work/kbd.ui", kInterface}},
       {"-q", "-!", "-b/work/kve/kvw32.exe", "kbd"},
       {"/work/kve/kvw32.exe"}},
      {"burn-in into the separate files",
       {{"/work/kve/kvw32.exe", fakeEditorExecutable()}, {"/work/kbd.ui", kInterface},
        {"/work/kve/kveui.dat", "old interface"}, {"/work/kve/kvecfg.dat", "old settings"}},
       {"-q", "-!", "-s/work/kve/", "kbd"},
       {"/work/kve/kveui.dat", "/work/kve/kvecfg.dat"}},
  };
}

void addFiles(MemoryPlatform& platform, const CrashCase& test) {
  platform.addDirectory("/work/inc");
  platform.addDirectory("/work/kve");
  for (const auto& [name, contents] : test.files) platform.addFile(name, contents);
}

std::map<std::string, std::string> allFiles(const MemoryPlatform& platform) {
  std::map<std::string, std::string> files;
  for (const std::string& name : platform.fileNames()) files[name] = platform.fileContents(name);
  return files;
}

// Names that are neither an input nor an output of the case.
std::vector<std::string> strayFiles(const MemoryPlatform& platform, const CrashCase& test) {
  std::vector<std::string> stray;
  for (const std::string& name : platform.fileNames())
    if (!test.files.count(name) && std::find(test.outputs.begin(), test.outputs.end(), name) == test.outputs.end())
      stray.push_back(name);
  return stray;
}

TEST(CrashConsistency, EveryOutputIsOldOrNewAfterAStopAtAnyCall) {
  for (const CrashCase& test : crashCases()) {
    SCOPED_TRACE(test.name);
    MemoryPlatform clean;
    addFiles(clean, test);
    RunResult finished = runOrc(clean, test.arguments);
    ASSERT_EQ(finished.exitCode, 0) << finished.console;
    // The work files were synced before their renames, every folder after.
    EXPECT_EQ(clean.unsyncedRenames, 0);
    EXPECT_TRUE(clean.unsyncedFolders().empty());
    EXPECT_TRUE(strayFiles(clean, test).empty());
    const std::map<std::string, std::string> newFiles = allFiles(clean);
    for (const std::string& output : test.outputs) {
      ASSERT_TRUE(newFiles.count(output)) << output;
      if (test.files.count(output)) {
        ASSERT_NE(newFiles.at(output), test.files.at(output)) << output;
      }
    }
    const long calls = clean.stepCalls;
    for (long stop = 0; stop < calls; ++stop) {
      MemoryPlatform platform;
      addFiles(platform, test);
      platform.stopAtCall = stop;
      EXPECT_THROW(runOrc(platform, test.arguments), RunStopped) << "stop " << stop;
      for (const std::string& output : test.outputs) {
        std::string now = platform.hasFile(output) ? platform.fileContents(output) : "(none)";
        auto old = test.files.find(output);
        bool isOld = old != test.files.end() ? now == old->second : !platform.hasFile(output);
        EXPECT_TRUE(isOld || now == newFiles.at(output)) << "stop " << stop << ": " << output << " holds " << now.size()
                                                         << " bytes";
      }
      platform.resume();
      RunResult next = runOrc(platform, test.arguments);
      EXPECT_EQ(next.exitCode, 0) << "stop " << stop << "\n" << next.console;
      EXPECT_EQ(allFiles(platform), newFiles) << "stop " << stop << ": the next run leaves what a clean run leaves";
    }
  }
}

// A work file whose lock a running process holds is none of a killed run's:
// it stays, while an unlocked one beside it goes, and files that merely
// look alike are left alone.
TEST(CrashConsistency, OnlyUnlockedWorkFilesOfTheirOwnNamingAreRemoved) {
  MemoryPlatform platform;
  platform.addFile("/work/t.s", "proc Main()\nend\n");
  for (const char* name : {"/work/.orc32-17-1.tmp", "/work/.orc32-18-1.tmp", "/work/orc32-19-1.tmp",
                           "/work/.orc32-20-1.txt", "/work/inc/.orc32-21-1.tmp"})
    platform.addFile(name, "partial");
  platform.lockElsewhere("/work/.orc32-18-1.tmp");
  ASSERT_EQ(runOrc(platform, {"-q", "t.s"}).exitCode, 0);
  std::vector<std::string> expected = {"/work/.orc32-18-1.tmp", "/work/.orc32-20-1.txt", "/work/inc/.orc32-21-1.tmp",
                                       "/work/orc32-19-1.tmp", "/work/t.mac", "/work/t.s"};
  EXPECT_EQ(platform.fileNames(), expected);
}

}  // namespace
}  // namespace orc
