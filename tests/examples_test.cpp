// Every macro in examples/ compiles cleanly, and the dumper reads what it
// wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/dump.h"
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

std::string exampleName(const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); }

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(exampleSources()), exampleName);

}  // namespace
}  // namespace orc
