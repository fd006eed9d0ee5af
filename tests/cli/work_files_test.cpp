// The real binary and its work files: killed at random moments, it leaves
// the older output or the complete new one, and the next run removes what
// the killed runs left; a work file that a running process holds stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/binary_run.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

// Work files left in `folder`.
std::vector<std::string> workFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(".orc32-", 0) == 0 && name.ends_with(".tmp")) names.push_back(name);
  }
  return names;
}

// Starts orc32 in `folder` with its output thrown away; the child's id.
pid_t startCompile(const fs::path& folder, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = ORC_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

// A source of some 60 KB that compiles to some 40 KB of code.
std::string largeSource() {
  std::string source = "#warning DeclaredButNeverUsed 0\n";
  for (int i = 0; i < 600; ++i)
    source += "proc P" + std::to_string(i) + "()\n  Message(\"" + std::string(60, static_cast<char>('a' + i % 26)) +
              "\")\nend\n";
  return source + "proc Main()\n  P1()\nend\n";
}

long killRuns() {
  const char* runs = std::getenv("ORC_KILL_RUNS");  // a longer run by hand
  return runs != nullptr ? std::atol(runs) : 200;
}

TEST(WorkFiles, AKilledCompileLeavesTheOlderOrTheNewFileAndTheNextRunNoLeftover) {
  TempFolder temp("orc32-kill");
  const fs::path& folder = temp.path();
  temp.write("big.s", largeSource());
  const std::vector<std::string> arguments = {"-q", "big.s"};
  // The new file, and how long a compile takes here (the quickest of a few,
  // so that most kills come before the end).
  int status = 0;
  auto took = std::chrono::steady_clock::duration::max();
  for (int warm = 0; warm < 5; ++warm) {
    auto started = std::chrono::steady_clock::now();
    ::waitpid(startCompile(folder, arguments), &status, 0);
    took = std::min(took, std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string newBytes = temp.read("big.mac");
  const std::string oldBytes = "an older compiled file";
  ASSERT_GT(newBytes.size(), 30000u);

  std::random_device seeds;
  const unsigned seed = seeds();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::uniform_int_distribution<long> delay(0, microseconds);
  // The machine's load changes how long a compile takes after the warm-up:
  // runs go on (up to five times as many) until a quarter were killed.
  long killed = 0, runs = killRuns(), run = 0;
  for (; run < runs || (killed < runs / 4 && run < 5 * runs); ++run) {
    temp.write("big.mac", oldBytes);
    pid_t child = startCompile(folder, arguments);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    std::string bytes = temp.read("big.mac");
    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "run " << run << ": " << bytes.size() << " bytes";
  }
  ::testing::Test::RecordProperty("killed", static_cast<int>(killed));  // the figures of a run by hand
  ::testing::Test::RecordProperty("runs", static_cast<int>(run));
  EXPECT_GE(killed, runs / 4) << "too few runs were killed before their end to show anything";
  ::waitpid(startCompile(folder, arguments), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(temp.read("big.mac"), newBytes);
  EXPECT_TRUE(workFilesIn(folder).empty());
}

// A running compile gives up its work file's lock when it closes the file,
// a moment before the rename over its output; a run beside it must not take
// that file for a killed run's: the work file of a process that still runs
// stays, locked or not (here the test's own process).
TEST(WorkFiles, TheWorkFileOfARunningProcessStaysUnlocked) {
  TempFolder temp("orc32-live");
  temp.write("t.s", "proc Main()\nend\n");
  std::string live = ".orc32-" + std::to_string(::getpid()) + "-1.tmp";
  temp.write(live, "being renamed");
  BinaryRun run = runBinary(temp, ORC_BINARY, "-q t.s", ErrorStream::merged);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(workFilesIn(temp.path()), std::vector<std::string>{live});
}

// The work file of a killed run goes; one whose lock a running process
// holds stays, and so does a file that merely looks alike. An output that is
// a link is written through to its file (in the file's folder), with that
// file's permission bits.
TEST(WorkFiles, OnlyUnlockedWorkFilesGoAndALinkedOutputIsWrittenThrough) {
  TempFolder temp("orc32-work");
  const fs::path& folder = temp.path();
  temp.write("t.s", "proc Main()\nend\n");
  for (const char* name : {".orc32-999999-1.tmp", ".orc32-999998-1.tmp", ".orc32-notes.txt"})
    temp.write(name, "partial");
  int held = ::open((folder / ".orc32-999998-1.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  fs::create_directories(folder / "real");
  temp.write("real/t.map", "old");
  fs::permissions(folder / "real/t.map", fs::perms(0640));
  fs::create_symlink("real/t.map", folder / "linked.map");

  BinaryRun run = runBinary(temp, ORC_BINARY, "-q -mlinked.map t.s", ErrorStream::merged);
  ::close(held);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(workFilesIn(folder), std::vector<std::string>{".orc32-999998-1.tmp"});
  EXPECT_TRUE(fs::exists(folder / ".orc32-notes.txt"));
  EXPECT_GT(temp.read("t.mac").size(), 0u);
  EXPECT_TRUE(fs::is_symlink(folder / "linked.map"));
  EXPECT_GT(temp.read("real/t.map").size(), 3u);
  EXPECT_EQ(fs::status(folder / "real/t.map").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_TRUE(workFilesIn(folder / "real").empty());
}

}  // namespace
}  // namespace orc
