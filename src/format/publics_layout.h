#pragma once
// The publics table of a compiled macro file: the procedures that other
// macros may call by name. A 4-byte head (total size, entry count) and one
// entry per public procedure:
//
//   u16 rest length (12 + name length), u16 address, u8 protection,
//   8 reserved zero bytes, u8 name length, the name without terminator
//
// The "++main++" entry, when there is one, comes first; the public procedures
// follow in case-blind name order.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orc {

inline constexpr size_t kPublicsHeadSize = 4;
inline constexpr size_t kPublicEntryFixedSize = 14;
inline constexpr size_t kPublicEntryReservedSize = 8;
// The editor keeps the table in a fixed area: it must stay below this size.
inline constexpr size_t kPublicsLimit = 8000;
inline constexpr std::string_view kMainPublicName = "++main++";

// The protection byte of an entry.
inline constexpr uint8_t kProtectionNone = 0;
inline constexpr uint8_t kProtectionMain = 1;       // the "++main++" entry
inline constexpr uint8_t kProtectionProtected = 2;  // declared `protected`

}  // namespace orc
