// Memory running out at any allocation of a run: the test binary's own
// operator new refuses one chosen allocation (or every one from it on).
// After each such run: message 304 "Out of Memory", exit code 2, no map and
// no work file left, the older compiled file as a fatal error leaves it; or, where
// the run can do without that allocation (the code buffer is asked for in
// smaller pieces), the run of a clean compile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "driver/compiler_entry.h"
#include "support/run_compiler.h"

namespace {

// The allocation (counted from 0 while counting is on) that fails; -1: none.
long failingAllocation = -1;
bool failFromThereOn = false;
bool counting = false;
long allocations = 0;

void* allocate(std::size_t size) {
  if (counting) {
    long number = allocations++;
    if (failingAllocation >= 0 && (number == failingAllocation || (failFromThereOn && number > failingAllocation)))
      throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// The forms that return null instead: every one of new and delete is this
// file's, so that each pair meets.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace orc {
namespace {

struct Outcome {
  RunResult result;
  std::map<std::string, std::string> files;
  long allocations = 0;
};

const char* const kSource = "proc Main()\n  integer i = 3\n  Message(\"hello\", i)\nend\nproc Other()\nend\n";

Outcome runFailing(const std::vector<std::string>& arguments, long failing, bool fromThereOn) {
  MemoryPlatform platform;
  platform.addFile("t.s", kSource);
  platform.addFile("t.mac", "old compiled file");
  Outcome outcome;
  std::vector<std::string> withProgram = arguments;
  withProgram.insert(withProgram.begin(), "orc32");
  failingAllocation = failing;
  failFromThereOn = fromThereOn;
  allocations = 0;
  struct Counting {
    Counting() { counting = true; }
    ~Counting() { counting = false; }
  };
  {
    Counting during;  // the run's allocations only
    outcome.result.exitCode = runCompiler(platform, withProgram);
  }
  outcome.allocations = allocations;
  outcome.result.console = platform.console();
  for (const std::string& name : platform.fileNames()) outcome.files[name] = platform.fileContents(name);
  return outcome;
}

TEST(OutOfMemory, EveryAllocationOfACompileMayFailAndTheRunEndsCleanly) {
  const std::vector<std::string> arguments = {"-q", "-m", "t.s"};
  Outcome clean = runFailing(arguments, -1, false);
  ASSERT_EQ(clean.result.exitCode, 0) << clean.result.console;
  ASSERT_GT(clean.allocations, 10);
  // A fatal end removes the older compiled file, unless it came before the
  // source was read (nothing was compiled).
  const std::map<std::string, std::string> afterFatal = {{"/work/t.s", kSource}},
                                           untouched = {{"/work/t.s", kSource}, {"/work/t.mac", "old compiled file"}};
  for (bool fromThereOn : {false, true}) {
    long survived = 0;
    for (long failing = 0; failing < clean.allocations; ++failing) {
      Outcome run = runFailing(arguments, failing, fromThereOn);
      SCOPED_TRACE("allocation " + std::to_string(failing) + (fromThereOn ? " and on" : "") + "\n" +
                   run.result.console);
      if (run.result.exitCode == 0) {
        ++survived;
        EXPECT_EQ(run.files, clean.files);
        continue;
      }
      EXPECT_EQ(run.result.exitCode, 2);
      // With no memory at all from there on the run still ends, but it may
      // be unable to print or erase anything.
      if (fromThereOn) continue;
      EXPECT_NE(run.result.console.find("Error   2304  (0,0)      Out of Memory\n"), std::string::npos);
      std::string names;
      for (const auto& [name, bytes] : run.files) names += name + " (" + std::to_string(bytes.size()) + " bytes) ";
      EXPECT_TRUE(run.files == afterFatal || run.files == untouched) << "no map, no new compiled file, no work file: "
                                                                     << names;
    }
    EXPECT_LT(survived, clean.allocations / 2);
  }
}

}  // namespace
}  // namespace orc
