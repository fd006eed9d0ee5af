// Every input that ever made a fuzz target crash or hang, and the seeds of
// the dump target, replayed through the targets' own bodies: a fault that
// came back would end this test the way it ended the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_targets.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs `target` on every file of fuzz/<folder>; returns how many there were.
template <typename Target>
int replayFolder(const char* folder, Target target) {
  fs::path root = fs::path(ORC_SOURCE_DIR) / "fuzz" / folder;
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::string bytes = readBytes(entry.path());
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  return replayed;
}

TEST(FuzzRegressions, EveryCompileInputEndsWithAnExitCode) {
  EXPECT_GT(replayFolder("regressions/compile", fuzzCompile), 0);
}

TEST(FuzzRegressions, EveryDumpInputIsTakenApart) {
  EXPECT_GT(replayFolder("regressions/dump", fuzzDump) + replayFolder("seeds/dump", fuzzDump), 0);
}

TEST(FuzzRegressions, EveryRunInputEndsWithAnExitCode) {
  EXPECT_GT(replayFolder("regressions/run", fuzzRun) + replayFolder("seeds/dump", fuzzRun) +
                replayFolder("seeds/run", fuzzRun),
            0);
}

TEST(FuzzRegressions, EveryServerStreamIsAnsweredInJson) {
  EXPECT_GT(replayFolder("regressions/server", fuzzServer) + replayFolder("seeds/server", fuzzServer), 0);
}

}  // namespace
}  // namespace orc
