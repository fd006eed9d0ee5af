#pragma once
// The key-table section of a compiled macro file, all numbers little-endian:
//
//   u16 table count      the source's own table first, then one per keydef
//   per table:           u16 size (bytes of the table with its 4-byte head;
//                        bit 15 set for a keydef table), u16 0, first level
//   level:               u8 name length, the name and its zero byte, u16 N,
//                        N u16 key codes, N i32 values
//
// A first level has the empty name (length 0, then its zero byte). A first
// level value with bit 31 set is the offset, from the start of the first
// level, of that key's second level; second levels follow the first level
// in the order of their entries. A second level's name is the prefix key's
// display text; its length byte counts the characters the editor shows
// (a modifier byte stands for its word and a blank) plus the zero byte, so
// readers find the name's end by its zero byte, not by the length.
#include <cstddef>
#include <cstdint>

namespace orc {

// Binding values: what a key or a command-map entry runs.
inline constexpr int32_t kLastDirectCommand = 143;   // 0..143: a built-in command called with no arguments
inline constexpr int32_t kPrefixBinding = 254;       // compile-time only: the first key of two-key sequences
inline constexpr int32_t kCodeBindingBase = 256;     // 256 + code position: run the code there
inline constexpr uint32_t kSecondLevelFlag = 0x80000000u;  // written tables only: offset of a second level

// The section's layout, shared by the writer and the readers.
inline constexpr size_t kKeyTableCountSize = 2;
inline constexpr size_t kKeyTableHeadSize = 4;       // u16 size, u16 0
inline constexpr uint16_t kKeydefTableFlag = 0x8000;  // in a table's size field
inline constexpr uint16_t kKeyTableSizeMask = 0x7FFF;
inline constexpr size_t kKeyEntrySize = 6;            // u16 key + i32 value

}  // namespace orc
