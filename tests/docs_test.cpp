// Every `ormal` example of the user's guide compiles without an error or a
// warning, so the guide cannot drift from the compiler.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_compiler.h"

namespace orc {
namespace {

struct Example {
  int line = 0;  // the line of the opening fence, for the failure message
  std::string text;
};

// The bodies of the ```ormal blocks of a Markdown text.
std::vector<Example> ormalBlocks(const std::string& markdown) {
  std::vector<Example> blocks;
  std::istringstream in(markdown);
  std::string line;
  bool inside = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!inside && line == "```ormal") {
      inside = true;
      blocks.push_back({number, ""});
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      blocks.back().text += line + "\n";
    }
  }
  EXPECT_FALSE(inside) << "an ormal block is not closed";
  return blocks;
}

TEST(LanguageGuide, EveryExampleCompilesCleanly) {
  std::ifstream in(std::string(ORC_SOURCE_DIR) + "/docs/language.md", std::ios::binary);
  std::stringstream markdown;
  markdown << in.rdbuf();
  std::vector<Example> examples = ormalBlocks(markdown.str());
  ASSERT_FALSE(examples.empty());
  for (const Example& example : examples) {
    MemoryPlatform platform;
    platform.addFile("/work/example.s", example.text);
    RunResult run = runOrc(platform, {"-q", "example.s"});
    EXPECT_EQ(run.exitCode, 0) << "docs/language.md:" << example.line << "\n" << run.console;
    EXPECT_TRUE(platform.hasFile("/work/example.mac")) << "docs/language.md:" << example.line;
  }
}

}  // namespace
}  // namespace orc
