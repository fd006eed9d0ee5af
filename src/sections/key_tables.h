#pragma once
// Key assignments, `keydef` blocks and command maps. A key assignment binds
// a key literal, or a pair of them (a two-key sequence), to the code that
// follows it. During the compile the bindings live in two-level lists: the
// source's own list and one per `keydef` block. After the whole source they
// become the key-table section of the compiled macro file.
//
// The key-table section, all numbers little-endian:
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
#include <string>
#include <string_view>
#include <vector>

#include "lex/key_names.h"

namespace orc {

struct Compiler;

// Binding values: what a key or a command-map entry runs.
inline constexpr int32_t kLastDirectCommand = 143;   // 0..143: a built-in command called with no arguments
inline constexpr int32_t kPrefixBinding = 254;       // compile-time only: the first key of two-key sequences
inline constexpr int32_t kCodeBindingBase = 256;     // 256 + code position: run the code there
inline constexpr uint32_t kSecondLevelFlag = 0x80000000u;  // written tables only: offset of a second level

// The section's layout, shared by the writer and the inspector.
inline constexpr size_t kKeyTableCountSize = 2;
inline constexpr size_t kKeyTableHeadSize = 4;       // u16 size, u16 0
inline constexpr uint16_t kKeydefTableFlag = 0x8000;  // in a table's size field
inline constexpr uint16_t kKeyTableSizeMask = 0x7FFF;
inline constexpr size_t kKeyEntrySize = 6;            // u16 key + i32 value
// The section is built in a buffer of this size, filled with 0xFF.
inline constexpr size_t kKeyTableBufferSize = 8192;

// One key of one level, in the order the keys were first defined.
struct KeyBinding {
  uint16_t key = 0;
  int32_t value = 0;
  int32_t bodySize = 0;  // bytes of the body the binding runs; 0 when the body was removed
  std::vector<KeyBinding> second;  // the second keys, when value is kPrefixBinding
};
using KeyLevel = std::vector<KeyBinding>;

// What one written key table took in the section (the map file lists them).
struct KeyTableRecord {
  std::string name;   // "unnamed" for the source's own table
  size_t bytes = 0;   // bytes written for it (the first also counts the table count)
};

struct KeyTableState {
  // [0] the source's own keys; each keydef block adds one, its symbol's aux
  // holds the index (0 for a keydef never defined: an empty table).
  std::vector<KeyLevel> lists = std::vector<KeyLevel>(1);
  size_t currentList = 0;
  bool keysCompiled = false;     // a key assignment was compiled: the macro has a main entry
  int32_t keyBodyBytes = 0;      // code bytes of key bodies (the map's "Proc:" total)
  std::vector<uint8_t> section;  // the key-table section, once built
  int32_t promptKeysOffset = -1; // the "PromptKeys" table's offset in the section
  std::vector<KeyTableRecord> tables;
};

// The console shows one dot per procedure and per block.
void printBlockDot(Compiler& c);

// keyAssignment -> keyList statementList | keyList string   (HelpLine keys)
// Entered with a key literal current, at the top level or inside `keydef`.
void compileKeyAssignment(Compiler& c);
// keydefBlock -> keydef name { keyAssignment } end [name]
void compileKeydefBlock(Compiler& c);
// The binding value of the body that endOfBody closed last; a body that is
// only a call of a built-in command without arguments, or of a procedure
// whose address is known, is removed and the call bound directly.
int32_t bodyValue(Compiler& c);
// After the top-level loop: writes every key list into the section and
// gives every keydef symbol its table's offset there.
void buildKeyTables(Compiler& c);

// A key found bound to a body: its key, and the second key of a pair (0 for
// a single key).
struct FoundKey {
  uint16_t first = 0;
  uint16_t second = 0;
};
// The first binding of `list` that runs the same code as a body of `size`
// bytes bound to `value` (the values alone when `size` is 0). False when
// none does.
bool findKeyForBody(const Compiler& c, const KeyLevel& list, int32_t value, int32_t size, FoundKey& found);

}  // namespace orc
