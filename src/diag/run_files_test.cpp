#include <gtest/gtest.h>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

// finishRun does the run's closing work itself before the platform ends the
// run: on the system's platform the process ends there, and nothing after it
// would close, erase or end a line. The run is caught here without the
// entry point's closeRun.
TEST(RunEnd, FinishRunClosesAndErasesBeforeThePlatformEndsTheRun) {
  struct Case {
    int severity;
    bool oldOutputStays;
  } cases[] = {{2, false}, {1, true}};
  for (const Case& test : cases) {
    MemoryPlatform platform;
    Compiler c{platform};
    c.options.quiet = true;
    platform.addFile("/work/foo.mac", "old");
    c.names.outputName = "/work/foo.mac";
    c.diag.sourceNames = {"/work/foo.s"};
    int marked = createFile(c, "/work/foo.tmp", 'w');
    c.files.slots[static_cast<size_t>(marked)].eraseOnClose = true;
    int plain = createFile(c, "/work/keep.txt", 'w');
    printFileLine(c, 0);  // a "File: " line waits for its end
    c.diag.exitSeverity = test.severity;
    EXPECT_THROW(finishRun(c), RunEnded);
    EXPECT_EQ(platform.endedWith, test.severity);
    EXPECT_EQ(platform.console(), "File: /work/foo.s\n");
    EXPECT_FALSE(c.files.slots[static_cast<size_t>(marked)].isOpen);
    EXPECT_FALSE(c.files.slots[static_cast<size_t>(plain)].isOpen);
    EXPECT_FALSE(platform.hasFile("/work/foo.tmp"));
    EXPECT_TRUE(platform.hasFile("/work/keep.txt"));
    EXPECT_EQ(platform.hasFile("/work/foo.mac"), test.oldOutputStays) << test.severity;
  }
}

}  // namespace
}  // namespace orc
