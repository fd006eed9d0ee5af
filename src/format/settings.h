#pragma once
// The editor's settings: the part of the configuration area from offset 329
// to its end (4,002), which a configuration section changes and burn-in
// writes into the editor. Offsets here are the area's own; the image holds
// the bytes from kSettingsOffset on.
//
//   329        a zero word
//   331        the 25 string records, one after the other (string_settings.def)
//   3,611      196 integer words, word k at 3,611 + 2k (int_settings.def)
//
// The configuration variables (symbols/config_vars.def) name a word or a
// record by its number; where it lies follows from these two tables alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "io/little_endian.h"
#include "symbols/builtin_tables.h"

namespace orc {

inline constexpr size_t kConfigAreaSize = 4003;
inline constexpr size_t kSettingsOffset = 329;  // the settings start with a zero word
inline constexpr size_t kSettingsSize = kConfigAreaSize - kSettingsOffset;
inline constexpr size_t kStringSettingsOffset = 331;
inline constexpr size_t kIntSettingsOffset = 3611;

inline constexpr int kNoStringSetting = kStringSettingCount;  // the number of variables without a record
inline constexpr size_t kIntSettingCount = kSettingsWordCount;
inline constexpr int kStartupVideoModeWord = 73;  // high half; the low half is the next word

// One string record: i16 capacity, i16 length, the text, a terminating zero.
struct StringSetting {
  std::string_view name;
  int capacity;
  int defaultLength;
  std::string_view defaultBytes;  // the rest of the default text is zero bytes
};

// One integer word.
struct IntSetting {
  std::string_view name;  // empty for a word that belongs to no variable
  uint16_t defaultValue;
  bool hasRange;
  int32_t minimum;
  int32_t maximum;
};

inline constexpr StringSetting kStringSettings[] = {
#define STRING_SETTING(index, name, capacity, length, bytes) \
  {name, capacity, length, std::string_view(bytes, sizeof(bytes) - 1)},
#include "format/string_settings.def"
#undef STRING_SETTING
};

inline constexpr IntSetting kIntSettings[] = {
#define INT_SETTING(word, name, value, hasRange, minimum, maximum) {name, value, hasRange, minimum, maximum},
#include "format/int_settings.def"
#undef INT_SETTING
};

inline constexpr size_t kStringRecordOverhead = 5;  // capacity, length and the terminating zero

// Area offset of string record `index`: the records follow one another.
constexpr size_t stringSettingOffset(size_t index) {
  size_t offset = kStringSettingsOffset;
  for (size_t i = 0; i < index; ++i) offset += static_cast<size_t>(kStringSettings[i].capacity) + kStringRecordOverhead;
  return offset;
}

// Area offset of integer word `word`.
constexpr size_t intSettingOffset(size_t word) { return kIntSettingsOffset + 2 * word; }

// True when both tables have their full count, the string records end where
// the words begin and the words end with the area.
constexpr bool settingsTablesFit() {
  if (std::size(kStringSettings) != static_cast<size_t>(kStringSettingCount) ||
      std::size(kIntSettings) != kIntSettingCount)
    return false;
  for (const StringSetting& s : kStringSettings)
    if (s.defaultLength > s.capacity || s.defaultBytes.size() > static_cast<size_t>(s.defaultLength)) return false;
  return stringSettingOffset(std::size(kStringSettings)) == kIntSettingsOffset &&
         intSettingOffset(kIntSettingCount) == kConfigAreaSize;
}
static_assert(settingsTablesFit(), "the settings tables must tile the settings part exactly");

using SettingsImage = std::array<uint8_t, kSettingsSize>;

// The default settings: each string record with its capacity, length and
// default text, each integer word with its default value.
constexpr SettingsImage buildDefaultSettings() {
  SettingsImage image{};
  for (size_t i = 0; i < std::size(kStringSettings); ++i) {
    const StringSetting& s = kStringSettings[i];
    size_t at = stringSettingOffset(i) - kSettingsOffset;
    setFieldU16(image, at, static_cast<uint32_t>(s.capacity));
    setFieldU16(image, at + 2, static_cast<uint32_t>(s.defaultLength));
    for (size_t j = 0; j < s.defaultBytes.size(); ++j) image[at + 4 + j] = static_cast<uint8_t>(s.defaultBytes[j]);
  }
  for (size_t word = 0; word < kIntSettingCount; ++word)
    setFieldU16(image, intSettingOffset(word) - kSettingsOffset, kIntSettings[word].defaultValue);
  return image;
}

// The settings every compile starts from.
inline constexpr SettingsImage kDefaultSettings = buildDefaultSettings();

// Word `word` of the settings; 0 for a word number past the last.
uint16_t intSetting(std::span<const uint8_t, kSettingsSize> image, size_t word);
void storeIntSetting(std::span<uint8_t, kSettingsSize> image, size_t word, uint16_t value);
// The text of string record `index` (its length word, bounded by the
// capacity).
std::string_view stringSetting(std::span<const uint8_t, kSettingsSize> image, size_t index);
// The capacity word of string record `index`.
uint16_t stringSettingCapacity(std::span<const uint8_t, kSettingsSize> image, size_t index);
// Stores `text` in string record `index`, cut to the capacity, with its
// terminating zero; returns false when it had to be cut. kNoStringSetting
// stores nothing.
bool storeStringSetting(std::span<uint8_t, kSettingsSize> image, size_t index, std::string_view text);

}  // namespace orc
