#include "output/map_file.h"

#include <gtest/gtest.h>

#include "parse/map_lines.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

// The name column: padded to 32 characters, written whole up to 65, cut to
// "..." and the last 62 characters from 66 on; the label, the public mark
// and the two 8-character numbers around it.
TEST(MapLine, NameColumnAndNumbers) {
  std::string name70;
  for (int i = 0; i < 70; ++i) name70 += static_cast<char>('a' + i % 26);
  struct Case {
    uint32_t kind;
    bool isPublic;
    std::string name;
    int32_t code, stack;
    std::string expected;
  };
  const Case cases[] = {
      {kKindProcedure, false, "Main", 12, 8,
       "Proc:     Main                                  12       8\r\n"},
      {kKindProcedure, true, "Exported", 7, 0,
       "Proc:    *Exported                               7       0\r\n"},
      {kKindKeyDef, false, std::string(32, 'k'), 10, 0,
       "KeyDef:   " + std::string(32, 'k') + "      10       0\r\n"},
      {kKindMenu, false, std::string(65, 'm'), 3, 4, "Menu:     " + std::string(65, 'm') + "       3       4\r\n"},
      {kKindHelp, false, std::string(66, 'h'), 0, 0,
       "Help:     ..." + std::string(62, 'h') + "       0       0\r\n"},
      {kMapKindBinary, false, name70, 12345678, 123456789,
       "Binary:   ..." + name70.substr(8) + "12345678123456789\r\n"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(mapLineText(k.kind, k.isPublic, k.name, k.code, k.stack), k.expected) << k.name;
  EXPECT_EQ(name70.substr(8).size(), 62u);
}

}  // namespace
}  // namespace orc
