/*
 * Reads and writes single settings in a caller's image, turning a table number into an area offset
 * and then, less kSettingsOffset, into an image index. A number past either table reads as zero or
 * empty and stores nothing. Stored and returned text is bounded by the capacity in
 * kStringSettings, not by the capacity word in the image.
 */
#include "format/settings.h"

#include <algorithm>

namespace orc {

uint16_t intSetting(std::span<const uint8_t, kSettingsSize> image, size_t word) {
  if (word >= kIntSettingCount) return 0;
  return fieldU16(image, intSettingOffset(word) - kSettingsOffset);
}

void storeIntSetting(std::span<uint8_t, kSettingsSize> image, size_t word, uint16_t value) {
  if (word >= kIntSettingCount) return;
  setFieldU16(image, intSettingOffset(word) - kSettingsOffset, value);
}

std::string_view stringSetting(std::span<const uint8_t, kSettingsSize> image, size_t index) {
  if (index >= static_cast<size_t>(kStringSettingCount)) return {};
  size_t at = stringSettingOffset(index) - kSettingsOffset;
  // The length word is the record's own; a damaged one cannot reach past it.
  size_t length = std::min<size_t>(fieldU16(image, at + 2), static_cast<size_t>(kStringSettings[index].capacity));
  // The view points into the image, so it must not outlive it.
  return {reinterpret_cast<const char*>(image.data() + at + 4), length};
}

uint16_t stringSettingCapacity(std::span<const uint8_t, kSettingsSize> image, size_t index) {
  if (index >= static_cast<size_t>(kStringSettingCount)) return 0;
  return fieldU16(image, stringSettingOffset(index) - kSettingsOffset);
}

bool storeStringSetting(std::span<uint8_t, kSettingsSize> image, size_t index, std::string_view text) {
  if (index >= static_cast<size_t>(kStringSettingCount)) return true;
  size_t at = stringSettingOffset(index) - kSettingsOffset;
  size_t length = std::min(text.size(), static_cast<size_t>(kStringSettings[index].capacity));
  std::copy_n(text.begin(), length, image.begin() + static_cast<std::ptrdiff_t>(at + 4));
  // At full capacity this is the record's last byte: record 22 (capacity 7) starts at 3,525, so
  // its zero lands on 3,536, just before record 23.
  image[at + 4 + length] = 0;
  setFieldU16(image, at + 2, static_cast<uint32_t>(length));
  return length == text.size();
}

}  // namespace orc
