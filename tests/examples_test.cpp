// Every macro in examples/ compiles cleanly, the dumper reads what it
// wrote, and it runs on its sample text as checked by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "readers/dump.h"
#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> exampleSources() {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(fs::path(ORC_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".s") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Example : public ::testing::TestWithParam<fs::path> {};

TEST_P(Example, CompilesWithoutDiagnosticsAndDumps) {
  std::ifstream in(GetParam(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  MemoryPlatform platform;
  std::string name = GetParam().filename().string();
  platform.addFile("/work/" + name, text.str());
  RunResult run = runOrc(platform, {"-q", name});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_EQ(run.console.find("Warning "), std::string::npos) << run.console;
  std::string mac = platform.fileContents("/work/" + GetParam().stem().string() + ".mac");
  ASSERT_FALSE(mac.empty());
  DumpResult dump = dumpCompiledMacro(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(mac.data()), mac.size()));
  EXPECT_EQ(dump.error, "");
  EXPECT_NE(dump.listing.find("Main:"), std::string::npos);
}

// Each example runs on its sample text (tests/examples/NAME.txt; an
// example without one runs on an empty buffer), answered from
// tests/examples/NAME.answers when it asks, and prints, with the buffer
// after the run, what tests/examples/NAME.expect holds, checked by hand. ORC_UPDATE_GOLDEN=1
// rewrites the expectations.
TEST_P(Example, RunsOnItsSampleText) {
  fs::path samples = fs::path(ORC_SOURCE_DIR) / "tests" / "examples";
  std::string stem = GetParam().stem().string();
  MemoryPlatform platform;
  platform.addFile("/work/" + GetParam().filename().string(), readAll(GetParam()));
  runOrc(platform, {"-q", GetParam().filename().string()});
  RunOptions options;
  options.printBuffer = fs::exists(samples / (stem + ".txt"));
  if (options.printBuffer) options.text = readAll(samples / (stem + ".txt"));
  if (fs::exists(samples / (stem + ".answers"))) {  // what the user answers to its prompts, one a line
    std::istringstream answers(readAll(samples / (stem + ".answers")));
    for (std::string line; std::getline(answers, line);) options.script.push_back(scriptLine(line));
  }
  RunOutcome outcome = runCompiled(platform.fileContents("/work/" + stem + ".mac"), options);
  std::string actual = outcome.output + "exit " + std::to_string(outcome.exitCode) + "\n";
  if (outcome.exitCode != kRunFinished) actual += runErrorLine(stem + ".mac", outcome);
  fs::path expectPath = samples / (stem + ".expect");
  if (std::getenv("ORC_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(expectPath, std::ios::binary) << actual;
    return;
  }
  EXPECT_EQ(actual, readAll(expectPath)) << stem;
}

std::string exampleName(const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); }

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(exampleSources()), exampleName);

}  // namespace
}  // namespace orc
