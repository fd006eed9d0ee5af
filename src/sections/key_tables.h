#pragma once
// Key assignments, `keydef` blocks and command maps. A key assignment binds
// a key literal, or a pair of them (a two-key sequence), to the code that
// follows it. During the compile the bindings live in two-level lists: the
// source's own list and one per `keydef` block. After the whole source they
// become the key-table section of the compiled macro file.
//
// The section's layout is format/key_table_layout.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/key_table_layout.h"
#include "lex/key_names.h"

namespace orc {

struct Compiler;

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
