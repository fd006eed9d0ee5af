/*
 * Checks the settings layout and accessors against literal area offsets and bytes, so a changed
 * capacity or byte order shows up here. Each storing test works on its own copy of
 * kDefaultSettings, and at() converts area offsets to image positions.
 */
#include "format/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// `size` bytes of the image from area offset `offset`.
Bytes at(const SettingsImage& image, size_t offset, size_t size) {
  auto from = image.begin() + static_cast<std::ptrdiff_t>(offset - kSettingsOffset);
  return Bytes(from, from + static_cast<std::ptrdiff_t>(size));
}

TEST(Settings, RecordsLieWhereTheCapacitiesPutThem) {
  EXPECT_EQ(stringSettingOffset(0), 331u);
  EXPECT_EQ(stringSettingOffset(11), 2651u);
  EXPECT_EQ(stringSettingOffset(15), 3003u);
  // The last record: 3,574 + 5 + its capacity of 32 gives 3,611, where the integer words begin.
  EXPECT_EQ(stringSettingOffset(24), 3574u);
  EXPECT_EQ(intSettingOffset(158), 3611u + 316u);
}

TEST(Settings, StringSettingsAreCutToTheirCapacity) {
  SettingsImage area = kDefaultSettings;
  EXPECT_TRUE(storeStringSetting(area, 22, "nfe"));  // PickFileSortOrder, capacity 7
  EXPECT_EQ(stringSetting(area, 22), "nfe");
  // Capacity, length, text and terminator take eight bytes; the last two are zeros left from the
  // default, since a store does not clear what follows its terminator.
  EXPECT_EQ(at(area, 3525, 10), Bytes({7, 0, 3, 0, 'n', 'f', 'e', 0, 0, 0}));
  EXPECT_FALSE(storeStringSetting(area, 11, "IXWBGN+"));  // FindOptions, capacity 6
  EXPECT_EQ(stringSetting(area, 11), "IXWBGN");
  EXPECT_EQ(area[2651 + 4 + 6 - kSettingsOffset], 0);  // the terminating zero after the capacity
  // 2,651 + 6 + 5 = 2,662, the capacity word of record 12.
  EXPECT_EQ(at(area, 2662, 2), Bytes({6, 0}));  // the next record is untouched
  EXPECT_TRUE(storeStringSetting(area, kNoStringSetting, "ignored"));
  // Comparing whole images shows that the cut store equals an exact one and that kNoStringSetting
  // changed no byte.
  EXPECT_EQ(area, [] {
    SettingsImage expected = kDefaultSettings;
    storeStringSetting(expected, 22, "nfe");
    storeStringSetting(expected, 11, "IXWBGN");
    return expected;
  }());
}

TEST(Settings, IntegerWordsAreStoredLittleEndian) {
  SettingsImage area = kDefaultSettings;
  storeIntSetting(area, kStartupVideoModeWord, 3);
  storeIntSetting(area, kStartupVideoModeWord + 1, 0x1234);
  EXPECT_EQ(at(area, 3611 + 146, 4), Bytes({3, 0, 0x34, 0x12}));
  EXPECT_EQ(intSetting(area, 158), 8);
  EXPECT_EQ(intSetting(area, kIntSettingCount), 0);  // no such word
}

}  // namespace
}  // namespace orc
