#pragma once
// The menu record that a `menu` or `menubar` block leaves in the code
// buffer, shared by the writer and the readers.
//
// All numbers little-endian:
//
//   10-byte head     u8 0xF7, u8 flags A, u8 flags B, u8 count, u8 width,
//                    u8 history, i16 x, i16 y
//   u8 + name        the menu's name
//   u8 + title       the title
//   count bytes      each item's hotkey (0 for none); a menu bar has a
//                    second array with the upper-case hotkeys
//   i16              the history body's position, when flags A has 0x02
//   per item         i32 item flags; i16 flags body (item flag 0x10000000);
//                    u8 hotkey position; u8 + text; u8 + help text
//                    (0x01000000); i16 value body and i8 value width
//                    (0x04000000); i16 command (0x02000000) and, when
//                    flags B has 0x01, i16 key-name position (-1 until
//                    finishMenus finds a key)
#include <cstddef>
#include <cstdint>

namespace orc {

inline constexpr uint8_t kMenuMarker = 0xF7;
inline constexpr size_t kMenuHeadSize = 10;
inline constexpr size_t kMenuWidthOffset = 4;

// Flags A of the head.
inline constexpr uint8_t kMenuHistory = 0x01;
inline constexpr uint8_t kMenuHistoryComputed = 0x02;
inline constexpr uint8_t kMenuHasHelp = 0x08;
inline constexpr uint8_t kMenuEscapeCloses = 0x10;
inline constexpr uint8_t kMenuIsBar = 0x20;
inline constexpr uint8_t kMenuNoX = 0x40;
inline constexpr uint8_t kMenuNoY = 0x80;
// Flags B of the head.
inline constexpr uint8_t kMenuShowsKeys = 0x01;
inline constexpr uint8_t kMenuCheckBoxes = 0x02;

// Item flags: close behaviour, then what the item record holds.
inline constexpr uint32_t kItemCloseAllBefore = 0x00050000;
inline constexpr uint32_t kItemDivide = 0x00080000;
inline constexpr uint32_t kItemSkip = 0x00100000;
inline constexpr uint32_t kItemHasHelp = 0x01000000;
inline constexpr uint32_t kItemHasCommand = 0x02000000;
inline constexpr uint32_t kItemHasValue = 0x04000000;
inline constexpr uint32_t kItemValueIsInteger = 0x08000000;
inline constexpr uint32_t kItemFlagsComputed = 0x10000000;
inline constexpr uint32_t kItemPresenceBits = 0x1F000000;

// Texts, help texts and titles keep a one-byte length in the record.
inline constexpr size_t kMenuTextMax = 255;
// A menu holds at most 255 items: the count is one byte.
inline constexpr int kMenuItemsMax = 255;

}  // namespace orc
