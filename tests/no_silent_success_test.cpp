// No option, alone or with another, ends a compile with exit code 0 having
// written nothing: what is not built yet says so and fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_compiler.h"

namespace orc {
namespace {

const char* const kOptions[] = {"", "-b", "-s", "-a", "-m", "-v", "-i", "-c", "-x", "-~", "-!", "-q", "-dX=1"};

TEST(Options, NoCombinationSucceedsWithoutWritingAnOutput) {
  for (const char* first : kOptions) {
    for (const char* second : kOptions) {
      MemoryPlatform platform;
      platform.addFile("ok.s", "proc Main()\nend\n");
      size_t filesBefore = platform.fileNames().size();
      std::vector<std::string> arguments;
      for (const char* option : {first, second})
        if (option[0] != '\0') arguments.push_back(option);
      arguments.push_back("ok.s");
      RunResult run = runOrc(platform, arguments);
      if (run.exitCode != 0) {
        EXPECT_EQ(run.exitCode, 2) << first << " " << second << "\n" << run.console;
        continue;
      }
      EXPECT_GT(platform.fileNames().size(), filesBefore) << first << " " << second << "\n" << run.console;
    }
  }
}

}  // namespace
}  // namespace orc
