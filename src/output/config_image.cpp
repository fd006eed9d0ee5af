/*
 * Reads and stores single settings in a configuration area by index, where an index out of range
 * reads as 0 or empty text and stores nothing.
 */
#include "output/config_image.h"

#include <algorithm>

namespace orc {

uint16_t intSetting(std::span<const uint8_t, kConfigAreaSize> area, size_t word) {
  if (word >= kIntSettingCount) return 0;
  return fieldU16(area, intSettingOffset(word));
}

void storeIntSetting(ConfigArea& area, size_t word, uint16_t value) {
  if (word >= kIntSettingCount) return;
  setFieldU16(area, intSettingOffset(word), value);
}

std::string_view stringSetting(std::span<const uint8_t, kConfigAreaSize> area, size_t index) {
  if (index >= kStringSettingCount) return {};
  const StringSetting& s = kStringSettings[index];
  // The length word is the record's own; a damaged one cannot reach past it.
  size_t length = std::min<size_t>(fieldU16(area, s.offset + 2), static_cast<size_t>(s.capacity));
  // The view points into the area without copying, so it lasts only as long as the area and shows
  // later changes.
  return {reinterpret_cast<const char*>(area.data() + s.offset + 4), length};
}

bool storeStringSetting(ConfigArea& area, size_t index, std::string_view text) {
  if (index >= kStringSettingCount) return true;
  const StringSetting& s = kStringSettings[index];
  size_t length = std::min(text.size(), static_cast<size_t>(s.capacity));
  std::copy_n(text.begin(), length, area.begin() + static_cast<std::ptrdiff_t>(s.offset + 4));
  // A text of full capacity puts this zero at offset 4 + capacity of the record; the stored length
  // leaves it out.
  area[s.offset + 4 + length] = 0;
  setFieldU16(area, s.offset + 2, static_cast<uint32_t>(length));
  return length == text.size();
}

}  // namespace orc
