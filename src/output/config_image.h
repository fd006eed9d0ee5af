#pragma once
// The configuration area: the 4,003-byte record that the editor carries in
// its executable. Its first 50 bytes are also the header of every compiled
// macro file; a source with a configuration section gets the whole area as
// its header, and burn-in writes the area into the editor. The compiler
// starts every compile from a constant default image and changes it in place.
//
//   0..49     the compiled macro file's header (signature, version, kind,
//             entry addresses, section sizes and offsets)
//   50..57    key-assignment help position, prompt-keys table offset
//   58..328   fields that only burn-in fills (base size, time stamps,
//             interface size, interface source name)
//   329..4002 the editor's settings: a zero word, 25 string records, then
//             196 integer words
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "symbols/builtin_tables.h"

namespace orc {

inline constexpr size_t kConfigAreaSize = 4003;
inline constexpr size_t kHeaderSize = 50;         // what every compiled macro file starts with
inline constexpr size_t kInterfaceHeadSize = 329;  // the area before the settings

inline constexpr uint16_t kInternalVersion = 12459;
inline constexpr std::array<uint8_t, 7> kSignature = {0xFF, 0xFF, 'Q', 'o', 'r', 'i', 'x'};

// The kind byte at kKindOffset.
inline constexpr uint8_t kFileKindMacro = 0;            // compiled macro, 50-byte header
inline constexpr uint8_t kFileKindMacroWithConfig = 1;  // compiled macro, whole area as header
inline constexpr uint8_t kFileKindDebugInfo = 4;        // header of the debugger information
inline constexpr uint8_t kFileKindBurnedIn = 5;         // the area inside the editor (default image)
inline constexpr uint8_t kFileKindAltBurnedIn = 0xFE;   // the same, burned with the alternative kind

// Field offsets of the header (bytes 0..49).
inline constexpr size_t kSignatureOffset = 0;   // 0xFF 0xFF, then "Qorix"
inline constexpr size_t kVersionOffset = 7;     // u16
inline constexpr size_t kKindOffset = 9;        // u8
inline constexpr size_t kEntryAddressOffset = 10;  // 4 x i32: Main, WhenLoaded, WhenPurged, MainMenu
inline constexpr size_t kEntryAddressCount = 4;
inline constexpr size_t kKeyTablesSizeOffset = 26;    // u16
inline constexpr size_t kKeyTablesOffsetOffset = 28;  // u32, from the start of the data area
inline constexpr size_t kPublicsSizeOffset = 32;      // u16
inline constexpr size_t kPublicsOffsetOffset = 34;    // u32
inline constexpr size_t kCodeSizeOffset = 38;         // u16
inline constexpr size_t kCodeOffsetOffset = 40;       // u32
inline constexpr size_t kTextSizeOffset = 44;         // u16: first text line + packed text
inline constexpr size_t kFirstTextLineSizeOffset = 46;  // u32
// The signature, version and kind: what the short header copies from the area.
inline constexpr size_t kHeaderIdentitySize = 10;

// Field offsets of the rest of the area.
inline constexpr size_t kKeyHelpPositionOffset = 50;  // i32, -1 when there is no such help
inline constexpr size_t kPromptKeysOffset = 54;       // i32, -1 when there is no such table
inline constexpr size_t kBaseSizeOffset = 58;         // i32: the executable's size before burn-in
inline constexpr size_t kSettingsDateOffset = 62;     // u16 DOS date of the last settings burn-in
inline constexpr size_t kSettingsTimeOffset = 64;     // u16 DOS time
inline constexpr size_t kInterfaceDateOffset = 66;    // u16 DOS date of the last interface burn-in
inline constexpr size_t kInterfaceTimeOffset = 68;    // u16 DOS time
inline constexpr size_t kInterfaceSizeOffset = 70;    // i32: size of the appended interface part
inline constexpr size_t kSourceNameOffset = 74;       // the interface source's name, zero-padded
inline constexpr size_t kSourceNameSize = 255;
inline constexpr size_t kSettingsOffset = 329;        // the settings start with a zero word
inline constexpr size_t kSettingsSize = kConfigAreaSize - kSettingsOffset;
inline constexpr size_t kStringSettingsOffset = 331;
inline constexpr size_t kIntSettingsOffset = 3611;

inline constexpr int kNoStringSetting = 25;  // the string number of variables without a record
inline constexpr size_t kIntSettingCount = 196;
inline constexpr int kStartupVideoModeWord = 73;  // high half; the low half is the next word

// One string record: i16 capacity, i16 length, the text, a terminating zero.
struct StringSetting {
  std::string_view name;
  size_t offset;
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
#define STRING_SETTING(index, name, offset, capacity, length, bytes) \
  {name, offset, capacity, length, std::string_view(bytes, sizeof(bytes) - 1)},
#include "output/string_settings.def"
#undef STRING_SETTING
};

inline constexpr IntSetting kIntSettings[] = {
#define INT_SETTING(word, name, value, hasRange, minimum, maximum) {name, value, hasRange, minimum, maximum},
#include "output/int_settings.def"
#undef INT_SETTING
};

inline constexpr size_t kStringRecordOverhead = 5;  // capacity, length and the terminating zero

using ConfigArea = std::array<uint8_t, kConfigAreaSize>;

// Fields of the area and of the header, little-endian. Usable at compile
// time, so that the default image is constant data. The caller keeps the
// offset inside the record.
constexpr void setFieldU16(std::span<uint8_t> record, size_t offset, uint32_t value) {
  record[offset] = static_cast<uint8_t>(value);
  record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

constexpr void setFieldI32(std::span<uint8_t> record, size_t offset, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

constexpr uint16_t fieldU16(std::span<const uint8_t> record, size_t offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

constexpr int32_t fieldI32(std::span<const uint8_t> record, size_t offset) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

// Offset of integer word `word` in the area.
constexpr size_t intSettingOffset(size_t word) { return kIntSettingsOffset + 2 * word; }

// True when the records follow one another without a gap from the first
// string record to the integer words, and both tables have their full count.
constexpr bool settingsTablesAreContiguous() {
  if (std::size(kStringSettings) != kStringSettingCount || std::size(kIntSettings) != kIntSettingCount)
    return false;
  size_t offset = kStringSettingsOffset;
  for (size_t i = 0; i < std::size(kStringSettings); ++i) {
    const StringSetting& s = kStringSettings[i];
    // The variables table knows the records by their offsets: both must agree.
    if (s.offset != offset || s.offset != static_cast<size_t>(kStringSettingOffsets[i]) ||
        s.defaultLength > s.capacity ||
        s.defaultBytes.size() > static_cast<size_t>(s.defaultLength))
      return false;
    offset += static_cast<size_t>(s.capacity) + kStringRecordOverhead;
  }
  return offset == kIntSettingsOffset && intSettingOffset(kIntSettingCount) == kConfigAreaSize;
}
static_assert(settingsTablesAreContiguous(), "the settings tables must tile the settings part exactly");
static_assert(kIntSettingsOffset == kSettingsWordBase && kIntSettingCount == kSettingsWordCount);

// The header part of the default image: signature, version, the kind the
// editor's own area carries, and every address unknown (-1).
constexpr void putDefaultHeader(ConfigArea& area) {
  for (size_t i = 0; i < kSignature.size(); ++i) area[kSignatureOffset + i] = kSignature[i];
  setFieldU16(area, kVersionOffset, kInternalVersion);
  area[kKindOffset] = kFileKindBurnedIn;
  for (size_t i = 0; i < kEntryAddressCount; ++i) setFieldI32(area, kEntryAddressOffset + 4 * i, -1);
  setFieldI32(area, kKeyHelpPositionOffset, -1);
  setFieldI32(area, kPromptKeysOffset, -1);
}

// The default settings: each string record with its capacity, length and
// default text, each integer word with its default value.
constexpr void putDefaultSettings(ConfigArea& area) {
  for (const StringSetting& s : kStringSettings) {
    setFieldU16(area, s.offset, static_cast<uint32_t>(s.capacity));
    setFieldU16(area, s.offset + 2, static_cast<uint32_t>(s.defaultLength));
    for (size_t i = 0; i < s.defaultBytes.size(); ++i)
      area[s.offset + 4 + i] = static_cast<uint8_t>(s.defaultBytes[i]);
  }
  for (size_t word = 0; word < kIntSettingCount; ++word)
    setFieldU16(area, intSettingOffset(word), kIntSettings[word].defaultValue);
}

constexpr ConfigArea buildDefaultConfigArea() {
  ConfigArea area{};
  putDefaultHeader(area);
  putDefaultSettings(area);
  return area;
}

// The default image every compile starts from.
inline constexpr ConfigArea kDefaultConfigArea = buildDefaultConfigArea();

uint16_t intSetting(std::span<const uint8_t, kConfigAreaSize> area, size_t word);
void storeIntSetting(ConfigArea& area, size_t word, uint16_t value);
// The text of string record `index` (its length word, bounded by the
// capacity).
std::string_view stringSetting(std::span<const uint8_t, kConfigAreaSize> area, size_t index);
// Stores `text` in string record `index`, cut to the capacity, with its
// terminating zero; returns false when it had to be cut.
bool storeStringSetting(ConfigArea& area, size_t index, std::string_view text);

}  // namespace orc
