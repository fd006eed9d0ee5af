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
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/little_endian.h"
#include "format/settings.h"

namespace orc {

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
using ConfigArea = std::array<uint8_t, kConfigAreaSize>;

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

constexpr ConfigArea buildDefaultConfigArea() {
  ConfigArea area{};
  putDefaultHeader(area);
  std::copy(kDefaultSettings.begin(), kDefaultSettings.end(), area.begin() + kSettingsOffset);
  return area;
}

// The default image every compile starts from.
inline constexpr ConfigArea kDefaultConfigArea = buildDefaultConfigArea();

// The settings part of an area.
inline std::span<const uint8_t, kSettingsSize> settingsPart(std::span<const uint8_t, kConfigAreaSize> area) {
  return area.subspan<kSettingsOffset, kSettingsSize>();
}
inline std::span<uint8_t, kSettingsSize> settingsPart(ConfigArea& area) {
  return std::span<uint8_t, kConfigAreaSize>(area).subspan<kSettingsOffset, kSettingsSize>();
}

}  // namespace orc
