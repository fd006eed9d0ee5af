#include "sections/key_tables.h"

#include <gtest/gtest.h>

#include "format/config_image.h"
#include "support/session.h"

namespace orc {
namespace {

using parse_test::Session;

// The keydef named PromptKeys (in any case) is the prompt-keys table: its
// offset in the key-table section goes into the configuration area, and the
// symbol counts as used.
TEST(KeyTables, PromptKeysTableOffsetReachesTheConfigurationArea) {
  Session s;
  s.compile(
      "keydef Other\n"
      "  <F1> Up()\n"
      "end\n"
      "keydef PROMPTKEYS\n"
      "  <Escape> Exit()\n"
      "end\n"
      "proc Main() Enable(Other) end\n");
  ASSERT_EQ(s.exitCode, 0);
  // The source's own table (2 + 8 bytes), then Other (4 + 4 + 6 bytes).
  EXPECT_EQ(s.c.keys.promptKeysOffset, 24);
  EXPECT_EQ(fieldI32(s.c.output.config, kPromptKeysOffset), 24);
  EXPECT_NE(s.global("PROMPTKEYS").flags & kFlagReferenced, 0u);
  EXPECT_EQ(s.global("Other").address, 10);
}

// Menus look keys up by the code their commands run: equal code bytes of
// the same size, or the same value when the body was bound directly.
TEST(KeyTables, FindKeyForBodyComparesCodeOrValues) {
  Session s;
  s.compile(
      "integer n\n"
      "<Ctrl K><Q> n = n + 1\n"
      "<F2> BackSpace()\n"
      "proc Main() n = n + 1 end\n");
  ASSERT_EQ(s.exitCode, 0);
  const KeyLevel& keys = s.c.keys.lists[0];
  int32_t mainAt = s.global("Main").address;
  int32_t size = s.c.code.codeLength - mainAt;
  FoundKey found;
  ASSERT_TRUE(findKeyForBody(s.c, keys, mainAt + kCodeBindingBase, size, found));
  EXPECT_EQ(found.first, kKeyCtrl | 'k');  // a Ctrl letter is kept in lower case
  EXPECT_EQ(found.second, 'Q');
  ASSERT_TRUE(findKeyForBody(s.c, keys, 3, 0, found));
  EXPECT_EQ(found.first, kKeyNamed | 0x71);
  EXPECT_EQ(found.second, 0);
  EXPECT_FALSE(findKeyForBody(s.c, keys, 4, 0, found));
  EXPECT_FALSE(findKeyForBody(s.c, keys, mainAt + kCodeBindingBase, size - 1, found));
}

}  // namespace
}  // namespace orc
