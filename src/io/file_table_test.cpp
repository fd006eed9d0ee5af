/*
 * Tests the file table against an in-memory platform whose switches make writes, erases and
 * renames fail, then compares the console text and the files left over. Where a report is expected
 * to end the run, the call goes through ended(), which catches RunEnded and does the closing work,
 * so the checks after it see the state a finished run leaves. Burn-in mode is the exception: there
 * reports return and the functions' own results are tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

// The platform is declared before the compiler built on it, because members are constructed in
// order and destroyed in reverse.
class FileTableTest : public ::testing::Test {
 protected:
  MemoryPlatform platform;
  Compiler c{platform};
  void SetUp() override { c.options.quiet = true; }
  // Runs `body` as the run's entry point does: a run it ends gets the
  // closing work.
  bool ended(const std::function<void()>& body) {
    try {
      body();
      return false;
    } catch (const RunEnded&) {
      // Runs before the result is returned, so files still marked erase-on-close are gone when the
      // test looks for them.
      closeRun(c);
      return true;
    }
  }
  const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
};

TEST_F(FileTableTest, WritesReportShortAndFailedWrites) {
  int slot = createFile(c, "out.c", 'w');
  // The first ordinary open gets slot 1, since slot 0 is kept for the map file.
  ASSERT_EQ(slot, 1);
  EXPECT_TRUE(writeFile(c, slot, bytes(""), 0));
  EXPECT_TRUE(writeFile(c, slot, bytes("abc"), 3));
  EXPECT_EQ(platform.fileContents("out.c"), "abc");

  // A short count, not an error result, is what leads to "Disk full"; failWrite below produces the
  // other message.
  platform.shortWriteAfter = 4;
  EXPECT_TRUE(ended([&] { writeFile(c, slot, bytes("defg"), 4); }));
  EXPECT_EQ(platform.console(), "Error   2314  (0,0)      Disk full\n");

  // The first compiler's run has ended, so a fresh one is used; both share the platform, hence the
  // cleared console.
  Compiler other{platform};
  other.options.quiet = true;
  platform.clearConsole();
  platform.failWrite = true;
  int second = createFile(other, "two.c", 'w');
  EXPECT_TRUE(ended([&] { writeFile(other, second, bytes("x"), 1); }));
  EXPECT_EQ(platform.console(), "Error   2308  (0,0)      Error writing file 'two.c'\n");
}

// Burning in, a fatal report returns: a full table must refuse the slot
// after the last itself, in every kind of open.
TEST_F(FileTableTest, AFullTableRefusesTheEleventhSlotWhenTheReportReturns) {
  c.diag.messageMode = MessageMode::burnIn;
  // With ten slots this fills 1 to 9 and leaves fileTop at 9, the value at which an open is
  // refused.
  for (int i = 1; i < kFileSlots; ++i) ASSERT_EQ(createFile(c, "f" + std::to_string(i), 'w'), i);
  platform.addFile("in.s", "x");
  EXPECT_EQ(createFile(c, "extra", 'w'), -1);
  EXPECT_EQ(openFileHere(c, "in.s", 'r'), -1);
  // The position 3, 4 does not appear in the expected text: a full table is reported through
  // reportHere, whatever the kind of open.
  EXPECT_EQ(openFile(c, "in.s", 'r', 0, 3, 4), -1);
  EXPECT_EQ(c.files.fileTop, kFileSlots - 1);
  EXPECT_FALSE(platform.hasFile("extra"));
  EXPECT_EQ(platform.console(),
            "Warning 1317  (0,0)      Too many files open\n"
            "Warning 1317  (0,0)      Too many files open\n"
            "Warning 1317  (0,0)      Too many files open\n");
}

TEST_F(FileTableTest, ZeroLengthWritesSucceedWithoutAWrite) {
  // With writes set to fail, success shows that the platform was not asked to write.
  platform.failWrite = true;
  int slot = createFile(c, "out.c", 'w');
  EXPECT_TRUE(writeFile(c, slot, nullptr, 0));
}

TEST_F(FileTableTest, TheMapFileTakesSlotZeroWithoutRaisingTheTop) {
  c.names.sourceName = "/work/foo.s";
  c.options.makeMap = true;
  createMapFile(c);
  EXPECT_EQ(c.files.mapSlot, 0);
  EXPECT_EQ(c.files.fileTop, 0);
  // The map name was empty, so it comes from the source name with ".s" replaced by ".map".
  EXPECT_EQ(c.names.mapName, "/work/foo.map");
  EXPECT_TRUE(c.files.slots[0].eraseOnClose);
}

TEST_F(FileTableTest, TheRunsFinishErasesUnfinishedOutputsAndAStaleCompiledFile) {
  platform.addFile("/work/foo.mac", "old");
  c.names.sourceName = "/work/foo.s";
  c.names.outputName = "/work/foo.mac";
  c.diag.sourceNames.push_back("/work/foo.s");
  c.options.makeMap = true;
  createMapFile(c);
  int slot = createFile(c, "/work/foo.c", 'w');
  c.files.slots[static_cast<size_t>(slot)].eraseOnClose = true;
  // Severity 2 makes the finish remove foo.mac, which no slot here ever opened; the next test
  // keeps the same file with severity 1. The map and foo.c go because of their marks.
  c.diag.exitSeverity = 2;
  EXPECT_TRUE(ended([&] { finishRun(c); }));
  EXPECT_FALSE(platform.hasFile("/work/foo.map"));
  EXPECT_FALSE(platform.hasFile("/work/foo.c"));
  EXPECT_FALSE(platform.hasFile("/work/foo.mac"));
}

TEST_F(FileTableTest, ACompiledFileSurvivesAFinishWithoutErrors) {
  platform.addFile("/work/foo.mac", "old");
  c.names.outputName = "/work/foo.mac";
  c.diag.sourceNames.push_back("/work/foo.s");
  c.diag.exitSeverity = 1;
  EXPECT_TRUE(ended([&] { finishRun(c); }));
  EXPECT_TRUE(platform.hasFile("/work/foo.mac"));
}

TEST_F(FileTableTest, CloseRetriesAnEraseOnceThenReports) {
  int slot = createFile(c, "/work/x.tmp", 'w');
  c.files.slots[static_cast<size_t>(slot)].eraseOnClose = true;
  // Makes both attempts fail. One message is expected, as the mark is already cleared when the
  // closing work runs.
  platform.failErase.insert("/work/x.tmp");
  EXPECT_TRUE(ended([&] { closeFile(c, slot); }));
  EXPECT_EQ(platform.console(), "Error   2312  (0,0)      Error erasing file '/work/x.tmp'\n");
}

TEST_F(FileTableTest, RenameAndInvalidSlotsAreReported) {
  int from = createFile(c, "/work/a", 'w');
  int to = createFile(c, "/work/b", 'w');
  platform.failRename = true;
  // Both slots are still open here; the rename works from their names alone.
  EXPECT_TRUE(ended([&] { renameSlotFile(c, from, to); }));
  EXPECT_EQ(platform.console(), "Error   2311  (0,0)      Error renaming '/work/a' to '/work/b'\n");
  Compiler other{platform};
  other.options.quiet = true;
  // -1 is what a failed open returns, so this covers a caller that passes it on unchecked.
  EXPECT_TRUE(ended([&] { closeFile(other, -1); }));
}

}  // namespace
}  // namespace orc
