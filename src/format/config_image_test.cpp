/*
 * Compares chosen byte ranges of the compile-time default area with literal bytes, so a shifted
 * field or a changed default shows up as a mismatch. Offsets are written as plain numbers rather
 * than the header's constants, so moving a constant cannot move the expectation with it.
 */
#include "format/config_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// Nothing checks the range: offset + size must stay within the area, and the last case ends
// exactly there, 3611 + 388 + 4 = 4003.
Bytes at(const ConfigArea& area, size_t offset, size_t size) {
  return Bytes(area.begin() + static_cast<std::ptrdiff_t>(offset),
               area.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

TEST(CompiledFileConfigArea, DefaultImageHoldsTheEditorsDefaults) {
  struct Case {
    const char* what;
    size_t offset;
    // Its length also sets how many bytes are compared.
    Bytes bytes;
  };
  // Numbers stand low byte first: version 12459 is 0x30AB, hence 0xAB, 0x30. Integer word n lies
  // at 3611 + 2 * n, so word 19 is at + 38.
  const Case cases[] = {
      {"signature, version, kind", 0, {0xFF, 0xFF, 'Q', 'o', 'r', 'i', 'x', 0xAB, 0x30, 5}},
      {"Main address", 10, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"MainMenu address", 22, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"section fields", 26, Bytes(24, 0)},
      {"help and prompt keys", 50, Bytes(8, 0xFF)},
      {"burn-in fields", 58, Bytes(271, 0)},
      {"settings start", 329, {0, 0}},
      {"HelpFile", 331, {65, 0, 7, 0, 'k', 'v', 'e', 'h', 'e', 'l', 'p', 0}},
      {"DosCmdLine", 401, {255, 0, 0, 0, 0}},
      {"FindOptions", 2651, {6, 0, 1, 0, 'I', 0, 0, 0, 0, 0, 0}},
      {"DefaultExt start", 3003, {128, 0, 53, 0, 'u', 'i', ' ', 's', ' '}},
      {"VarTabs", 3136, {32, 0, 32, 0, 16, 1, 1, 1, 0, 1, 0}},
      {"WordSet", 3173,
       {32, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x03, 0xFE, 0xFF, 0xFF, 0x87, 0xFE, 0xFF, 0xFF, 0x07, 0}},
      {"PrinterFontName", 3574, {32, 0, 11, 0, 'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', 'N', 'e', 'w', 0}},
      {"WinClipFormat", 3611, {7, 0}},
      {"HelpText word 19", 3611 + 38, {23, 0}},
      {"unused words 24-26", 3611 + 48, {0, 0, 0, 0, 0, 0}},
      {"StartupVideoMode", 3611 + 146, {0, 0, 0, 0}},
      {"KillMax", 3611 + 240, {0xE8, 0x03}},
      {"MaxHistorySize", 3611 + 246, {0x20, 0x4E}},
      {"TabWidth", 3611 + 316, {8, 0}},
      {"StatusLineRow", 3611 + 378, {1, 0}},
      {"ThousandsSeparator, last word", 3611 + 388, {44, 0, 0, 0}},
  };
  for (const Case& test : cases) {
    // EXPECT lets the remaining cases run after a mismatch.
    EXPECT_EQ(at(kDefaultConfigArea, test.offset, test.bytes.size()), test.bytes) << test.what;
  }
}

}  // namespace
}  // namespace orc
