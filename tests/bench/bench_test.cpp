// The generated benchmark sources compile to the same bytes as when their
// sums were taken (bench/output_sums.sha256): a change made for speed must
// not change a compiled file. A change meant to alter the compiled code
// takes the sums again, from the build before the change and after it
// alike. And the benchmark itself runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "scale_sources.h"
#include "source_generator.h"
#include "support/sha256.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int runQuiet(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Bench : public ::testing::Test {
 protected:
  fs::path folder;
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("orc32-bench-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
};

// Each line of the sums file: "<sum>  <name>.mac <bytes> <seed>".
TEST_F(Bench, GeneratedSourcesCompileToTheRecordedBytes) {
  std::ifstream sums(fs::path(ORC_SOURCE_DIR) / "bench" / "output_sums.sha256");
  std::string sum, name;
  size_t bytes;
  uint32_t seed;
  int checked = 0;
  while (sums >> sum >> name >> bytes >> seed) {
    std::string stem = name.substr(0, name.size() - 4);
    std::ofstream(folder / (stem + ".s"), std::ios::binary) << orc::bench::generateSource(bytes, seed);
    std::string command = "cd '" + folder.string() + "' && '" + ORC_BINARY + "' " + stem + ".s";
    EXPECT_EQ(runQuiet(command), 0) << name;
    EXPECT_EQ(orc::test::sha256Hex(readFile(folder / name)), sum) << name;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no sums read";
}

// Writes the scale source of `count` units of `dimension` into the folder and
// compiles it; returns orc32's exit code.
int compileScaleSource(const fs::path& folder, const std::string& dimension, size_t count) {
  orc::bench::ScaleSource source = orc::bench::generateScaleSource(dimension, count);
  std::ofstream(folder / "scale.s", std::ios::binary) << source.main;
  if (!source.part.empty()) std::ofstream(folder / "part.s", std::ios::binary) << source.part;
  return runQuiet("cd '" + folder.string() + "' && '" + ORC_BINARY + "' scale.s");
}

// Sources past the sizes where jumps and fixups once began to cost more per
// unit (128 placeholders, a table scan per definition) compile to the bytes
// recorded before that work was made linear. Each line of the sums file:
// "<sum>  <dimension> <count>".
TEST_F(Bench, ScaleSourcesCompileToTheRecordedBytes) {
  std::ifstream sums(fs::path(ORC_SOURCE_DIR) / "bench" / "scale_sums.sha256");
  std::string sum, dimension;
  size_t count;
  int checked = 0;
  while (sums >> sum >> dimension >> count) {
    fs::remove(folder / "scale.mac");
    EXPECT_EQ(compileScaleSource(folder, dimension, count), 0) << dimension << " " << count;
    EXPECT_EQ(orc::test::sha256Hex(readFile(folder / "scale.mac")), sum) << dimension << " " << count;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no sums read";
}

// A curve that stops at a limit of the format stops at the last count that
// compiles: one unit more fails.
TEST_F(Bench, BoundedScaleCurvesEndAtTheLastCountThatCompiles) {
  for (std::string_view name : orc::bench::kScaleDimensions) {
    std::string dimension(name);
    orc::bench::ScaleLimit limit = orc::bench::scaleLimit(dimension);
    if (!limit.bounded) continue;
    EXPECT_EQ(compileScaleSource(folder, dimension, limit.count), 0) << dimension << " " << limit.count;
    EXPECT_NE(compileScaleSource(folder, dimension, limit.count + 1), 0) << dimension << " " << limit.count + 1;
  }
}

TEST_F(Bench, TheBenchmarkRunsOnASmallInput) {
  std::string build = fs::path(ORC_BINARY).parent_path().string();
  std::string command = "bash '" + std::string(ORC_SOURCE_DIR) + "/bench/run.sh' '" + build + "' --quick";
  EXPECT_EQ(runQuiet(command), 0) << command;
}

// The batch figures' script runs, and bench_copy --sync (the floor that
// writes as the compiler does) leaves the copy under the target's name and
// no work file beside it.
TEST_F(Bench, TheBatchBenchmarkRunsAndTheSyncedCopyLeavesOnlyItsTarget) {
  std::string build = fs::path(ORC_BINARY).parent_path().string();
  std::string command = "bash '" + std::string(ORC_SOURCE_DIR) + "/bench/batch.sh' '" + build +
                        "' --files 3 --pairs 1 --jobs 2 --folder '" + folder.string() + "'";
  EXPECT_EQ(runQuiet(command), 0) << command;
  std::string text = orc::bench::generateSource(2000, 7);
  std::ofstream(folder / "copied.s", std::ios::binary) << text;
  std::string copy = "cd '" + folder.string() + "' && '" + build + "/bench/bench_copy' --sync copied.s";
  ASSERT_EQ(runQuiet(copy), 0) << copy;
  std::ifstream target(folder / "copied.mac", std::ios::binary);
  std::stringstream copied;
  copied << target.rdbuf();
  EXPECT_EQ(copied.str(), text);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copied.mac", "copied.s"}));
}

}  // namespace
