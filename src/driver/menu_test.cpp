/*
 * Runs the compiler without arguments on an in-memory platform and checks the console text, which
 * shows how far the menu got. The terminal flag decides whether it prompts, and the queued lines
 * then answer its prompts in order.
 */
#include <gtest/gtest.h>

#include "support/run_compiler.h"

namespace orc {
namespace {

constexpr const char* kMenu =
    "B - Burnin/Configure editor\nC - Compile stand-alone Macro\n? - Show command-line parameters\n\n";

TEST(Menu, WithoutATerminalItShowsTheUsageAndReadsNothing) {
  MemoryPlatform platform;
  platform.feedInput({"c", "foo.s"});
  RunResult run = runOrc(platform, {});
  // The menu prints the usage without raising the exit severity, so this gives 0 where -? on the
  // command line gives 2.
  EXPECT_EQ(run.exitCode, 0);
  std::string body = withoutBanner(run.console);
  EXPECT_EQ(body.rfind(std::string(kMenu) + "\n\nSyntax:  ORC32", 0), 0u) << body;
  EXPECT_FALSE(platform.hasFile("foo.mac"));
}

// Only the lowered first character of a choice counts: "c\r" starts a compile, "x" brings the menu
// back, and an empty or missing answer ends the run.
TEST(Menu, AnswersLeadToACompileOrEndTheRun) {
  struct Case {
    std::vector<std::string> input;
    std::string console;
    int exitCode;
  } cases[] = {
      {{}, std::string(kMenu) + "Choice: ", 0},
      {{""}, std::string(kMenu) + "Choice: ", 0},
      {{"x", "C", ""}, std::string(kMenu) + "Choice: \n" + kMenu + "Choice: \nName of source file to compile: ", 0},
      {{"c\r", "foo"}, std::string(kMenu) + "Choice: \nName of source file to compile: \nFile: /work/foo.s\n"
                       "Writing output to file '/work/foo.mac'\n", 0},
      {{"B", ""}, std::string(kMenu) + "Choice: \nFilename of interface file: ", 0},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.terminal = true;
    platform.addFile("foo.s", "$ text\n");
    platform.feedInput(test.input);
    RunResult run = runOrc(platform, {});
    EXPECT_EQ(withoutBanner(run.console), test.console);
    EXPECT_EQ(run.exitCode, test.exitCode);
  }
}

TEST(Menu, TheBurnInChoiceAsksForTheEditorWithItsDefault) {
  MemoryPlatform platform;
  platform.terminal = true;
  // The empty last line accepts the editor name shown in brackets.
  platform.feedInput({"b", "kbd", ""});
  RunResult run = runOrc(platform, {});
  EXPECT_NE(run.console.find("Filename of interface file: Filename of The Korvane Editor:  [/work/kvw32.exe] "),
            std::string::npos)
      << run.console;
  // The chosen source is compiled as an interface source.
  EXPECT_NE(run.console.find("Error opening file '/work/kbd.ui'"), std::string::npos) << run.console;
}

}  // namespace
}  // namespace orc
