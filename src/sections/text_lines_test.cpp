/*
 * Checks how storeTextLine splits the `$` lines between firstLine and the packed entries, and that
 * text past 255 characters is cut with one error counted.
 */
#include <gtest/gtest.h>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

TEST(TextLines, TheFirstTextLineIsKeptAndTheOthersBecomeEntries) {
  MemoryPlatform platform;
  Compiler c{platform};
  storeTextLine(c, "first line");
  storeTextLine(c, "ab");
  storeTextLine(c, "");
  EXPECT_EQ(c.textLines.firstLine, "first line");
  // The length goes low byte first, 2 then 0 for "ab"; an empty line still makes an entry, of two
  // zero length bytes.
  EXPECT_EQ(c.textLines.entries, (std::vector<uint8_t>{2, 0, 'a', 'b', 0, 0}));
}

TEST(TextLines, AFirstTextLineLongerThan255CharactersIsReportedAndCut) {
  MemoryPlatform platform;
  Compiler c{platform};
  c.options.quiet = true;
  storeTextLine(c, std::string(255, 'w'));
  EXPECT_EQ(c.diag.errorCount, 0);
  Compiler d{platform};
  d.options.quiet = true;
  storeTextLine(d, std::string(300, 'x'));
  EXPECT_EQ(d.textLines.firstLine, std::string(255, 'x'));
  EXPECT_EQ(d.diag.errorCount, 1);
}

TEST(TextLines, AFurtherTextLineLongerThanALengthByteIsReportedAndCut) {
  MemoryPlatform platform;
  Compiler c{platform};
  c.options.quiet = true;
  // Takes the first-line slot, so that the 300 characters land in the entries.
  storeTextLine(c, "first");
  storeTextLine(c, std::string(300, 'y'));
  ASSERT_EQ(c.textLines.entries.size(), 2u + kTextLineMax);
  EXPECT_EQ(c.textLines.entries[0] | c.textLines.entries[1] << 8, 255);
  EXPECT_EQ(c.diag.errorCount, 1);
}

}  // namespace
}  // namespace orc
