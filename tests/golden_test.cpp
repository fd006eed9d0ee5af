// Golden tests: every tests/golden/<area>/<case>.s (or .si, .ui) is compiled
// in memory, and its diagnostics, exit code and the listing of what it wrote
// are compared with <case>.expect, followed by the runs that its
// "// orcrun:" lines ask for. ORC_UPDATE_GOLDEN=1 rewrites the
// expectations; read every rewritten line against the intended behaviour
// before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/golden_listing.h"
#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> goldenCases() {
  std::vector<fs::path> cases;
  fs::path root = fs::path(ORC_SOURCE_DIR) / "tests" / "golden";
  if (!fs::exists(root)) return cases;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string ext = entry.path().extension().string();
    bool isInclude = entry.path().parent_path().filename() == "inc";
    if (entry.is_regular_file() && !isInclude && (ext == ".s" || ext == ".si" || ext == ".ui"))
      cases.push_back(entry.path());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

// The extra command-line arguments a case asks for on its first line:
// "// orc32: -m -dX=1".
std::vector<std::string> caseArguments(const std::string& source) {
  std::vector<std::string> arguments{"-q"};
  const std::string marker = "// orc32:";
  if (source.rfind(marker, 0) == 0) {
    std::istringstream words(source.substr(marker.size(), source.find('\n') - marker.size()));
    for (std::string word; words >> word;) arguments.push_back(word);
  }
  return arguments;
}

// Puts the case and every file beside it (and in an "inc" folder) into the
// memory platform's working directory.
void addCaseFiles(MemoryPlatform& platform, const fs::path& source) {
  for (const auto& entry : fs::recursive_directory_iterator(source.parent_path())) {
    if (!entry.is_regular_file() || entry.path().extension() == ".expect") continue;
    fs::path relative = fs::relative(entry.path(), source.parent_path());
    if (relative.has_parent_path() && relative.begin()->string() != "inc") continue;
    platform.addFile("/work/" + relative.generic_string(), readText(entry.path()));
    if (relative.has_parent_path()) platform.addDirectory("/work/inc");
  }
}

class Golden : public ::testing::TestWithParam<fs::path> {};

TEST_P(Golden, MatchesItsExpectation) {
  const fs::path& source = GetParam();
  MemoryPlatform platform;
  addCaseFiles(platform, source);
  std::vector<std::string> arguments = caseArguments(readText(source));
  arguments.push_back(source.filename().string());
  RunResult run = runOrc(platform, arguments);
  std::string actual = "exit " + std::to_string(run.exitCode) + "\n" + run.console;
  actual += goldenListing(platform, "/work/" + source.stem().string());
  actual += goldenRuns(platform, "/work/" + source.stem().string(), readText(source), source.parent_path());

  fs::path expectPath = fs::path(source).replace_extension(".expect");
  if (std::getenv("ORC_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(expectPath, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(expectPath)) << "no expectation: " << expectPath;
  EXPECT_EQ(actual, readText(expectPath)) << source;
}

// Everything a run gives: the exit code, the console and every file.
std::string wholeRun(const fs::path& source, bool withMapAndDebugInformation) {
  MemoryPlatform platform;
  addCaseFiles(platform, source);
  std::vector<std::string> arguments = caseArguments(readText(source));
  if (withMapAndDebugInformation) arguments.insert(arguments.end(), {"-m", "-v"});
  arguments.push_back(source.filename().string());
  RunResult run = runOrc(platform, arguments);
  std::string all = "exit " + std::to_string(run.exitCode) + "\n" + run.console;
  for (const std::string& name : platform.fileNames()) all += "--- " + name + "\n" + platform.fileContents(name);
  return all;
}

// The same source and options give the same bytes in every output, every
// run: nothing of the memory the compiler happened to get, no time but the
// ones the formats hold, gets into a file.
TEST_P(Golden, GivesTheSameBytesEveryRun) {
  for (bool withMap : {false, true}) {
    std::string first = wholeRun(GetParam(), withMap);
    {
      // The memory freed before the second run holds other bytes: a byte
      // that the compiler writes without setting it would differ.
      std::vector<std::string> clutter(64, std::string(4096, '\xa5'));
    }
    EXPECT_EQ(wholeRun(GetParam(), withMap), first) << GetParam() << (withMap ? " -m -v" : "");
  }
}

std::string caseName(const ::testing::TestParamInfo<fs::path>& info) {
  fs::path root = fs::path(ORC_SOURCE_DIR) / "tests" / "golden";
  std::string name = fs::relative(info.param, root).replace_extension("").generic_string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(goldenCases()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

}  // namespace
}  // namespace orc
