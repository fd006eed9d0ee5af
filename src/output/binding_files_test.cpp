#include "output/binding_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/output_fixture.h"

namespace orc {
namespace {

// Lines of at most 12 items; a full line ends with ", " unless it is the
// last line of the whole code; a shorter last line ends after its item.
TEST(BindByteLines, ItemsAndLineEnds) {
  std::vector<uint8_t> bytes(25);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 11);
  const std::string full = "  0x00, 0x0b, 0x16, 0x21, 0x2c, 0x37, 0x42, 0x4d, 0x58, 0x63, 0x6e, 0x79";
  struct Case {
    size_t count;
    bool lastOfAll;
    std::string expected;
  };
  const Case cases[] = {
      {0, true, ""},
      {1, false, "  0x00\r\n"},
      {12, false, full + ", \r\n"},
      {12, true, full + "\r\n"},
      {13, true, full + ", \r\n  0x84\r\n"},
      {24, true, full + ", \r\n  0x84, 0x8f, 0x9a, 0xa5, 0xb0, 0xbb, 0xc6, 0xd1, 0xdc, 0xe7, 0xf2, 0xfd\r\n"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(bindByteLines(std::span<const uint8_t>(bytes.data(), k.count), k.lastOfAll), k.expected) << k.count;
}

class BindSegments : public OutputFixture {};

// Members start at the public symbols in declaration order.
TEST_F(BindSegments, CutAtThePublicSymbols) {
  for (int i = 0; i < 32; ++i) setCode({0x97});
  declare("Low", kFlagPublic, 8);
  declare("Hidden", 0, 12);
  declare("High", kFlagPublic, 20);
  std::vector<BindSegment> segments = codeSegments(c);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].name, "BuiltInMacroBase");
  EXPECT_EQ(segments[0].end, 8u);
  EXPECT_EQ(segments[1].name, "Low");
  EXPECT_EQ(segments[1].end, 20u);
  EXPECT_EQ(segments[2].name, "High");
  EXPECT_EQ(segments[2].start, 20u);
  EXPECT_EQ(segments[2].end, 32u);
}

// A public symbol below the one declared before it (a body declared
// `forward` earlier and `public` where it is placed) takes its place in
// the order of the code: the members follow the bytes.
TEST_F(BindSegments, MembersFollowTheCodeWhateverTheDeclarationOrder) {
  for (int i = 0; i < 32; ++i) setCode({0x97});
  declare("Later", kFlagPublic, 20);
  declare("Earlier", kFlagPublic, 8);
  std::vector<BindSegment> segments = codeSegments(c);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].end, 8u);
  EXPECT_EQ(segments[1].name, "Earlier");
  EXPECT_EQ(segments[1].end, 20u);
  EXPECT_EQ(segments[2].name, "Later");
  EXPECT_EQ(segments[2].end, 32u);
  EXPECT_EQ(c.diag.errorCount, 0);
}

// A member's length is written as it is: a segment of 32 KB and more
// (here the whole code of 40,000 bytes) keeps its true length.
TEST_F(BindSegments, LargeSegmentsKeepTheirLength) {
  c.code.codeLength = 40000;
  c.names.outputName = "/work/t.c";
  c.names.headerName = "/work/t.h";
  writeBindingFiles(c);
  std::string header = platform.fileContents("/work/t.h");
  EXPECT_NE(header.find("    unsigned char BuiltInMacroBase[40000];\r\n"), std::string::npos) << header;
  std::string source = platform.fileContents("/work/t.c");
  EXPECT_EQ(std::count(source.begin(), source.end(), 'x'), 40000);  // one "0x" per byte
}

}  // namespace
}  // namespace orc
