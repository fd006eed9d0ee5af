#include "sections/key_tables.h"

#include <algorithm>
#include <new>

#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "parse/declarations.h"
#include "parse/procedures.h"
#include "parse/statements.h"
#include "platform/paths.h"

namespace orc {
namespace {

// A body that is one call and RET: a built-in call without arguments takes
// 2 bytes, a CALL with its address 4.
constexpr int32_t kDirectCallBodySize = 2;
constexpr int32_t kProcedureCallBodySize = 4;
// A CALL operand with this bit set is a placeholder: the procedure comes later.
constexpr uint32_t kPlaceholderBit = 0x8000;

// Takes the body from `start` to the end of the code out again, with the
// address references and the debugger's line entries made inside it.
void removeBody(Compiler& c, int32_t start) {
  switchOffGlobalFixups(c, start, c.code.codeLength);
  dropLineEntriesFrom(c, start);
  truncateCode(c, start);
  c.declarations.bodySize = 0;
}

KeyBinding* findBinding(KeyLevel& level, uint16_t key) {
  for (KeyBinding& binding : level)
    if (binding.key == key) return &binding;
  return nullptr;
}

// Binds `key` in `level`; false when it is bound to something else already.
bool bindKey(KeyLevel& level, uint16_t key, int32_t value, int32_t size) {
  KeyBinding* existing = findBinding(level, key);
  if (existing == nullptr) {
    level.push_back(KeyBinding{key, value, size, {}});
    return true;
  }
  return existing->value == value;
}

// A two-key sequence: the first key becomes (or must already be) a prefix.
bool bindKeyPair(KeyLevel& level, KeyList keys, int32_t value, int32_t size) {
  KeyBinding* prefix = findBinding(level, keys.first);
  if (prefix == nullptr) {
    level.push_back(KeyBinding{keys.first, kPrefixBinding, 0, {}});
    prefix = &level.back();
  } else if (prefix->value != kPrefixBinding) {
    return false;
  }
  return bindKey(prefix->second, keys.second, value, size);
}

// Binds the body just ended to `keys` in the current list. A body of less
// than 2 bytes (a lone RET) binds nothing; a rejected binding leaves no code.
void addKeyBinding(Compiler& c, KeyList keys, SourcePosition at) {
  int32_t start = c.body.bodyStart;
  if (c.code.codeLength - start < kDirectCallBodySize) return;
  int32_t value = bodyValue(c);
  int32_t size = c.code.codeLength - start;
  KeyLevel& list = c.keys.lists[c.keys.currentList];
  bool bound = keys.second == 0 ? bindKey(list, keys.first, value, size) : bindKeyPair(list, keys, value, size);
  if (bound) return;
  reportAtPosition(c, Msg::DuplicateKeyDefined, at);
  removeBody(c, start);
}

bool isHelpLineKey(uint16_t key) { return key != 0 && (key & ~kKeyModifiers) == kKeyHelpLine; }

// The status-line text of a HelpLine key; its code stays in the body.
void compileHelpLineText(Compiler& c) {
  if (c.token.code == TK_STRING)
    constantStringLength(c);
  else
    compileStringValue(c);
}

}  // namespace

void printBlockDot(Compiler& c) {
  printText(c, ".");
  c.diag.lineOpen = true;
}

// compileKeyAssignment: a key that failed to read still has its body
// compiled, so that the compile goes on, but binds nothing.
void compileKeyAssignment(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  c.symbols.compileContext = CompileContext::key;
  c.keys.keysCompiled = true;
  beginBody(c, 0);
  KeyList keys;
  bool valid = readKeyList(c, keys);
  if (isHelpLineKey(keys.first)) keys.second = 0;
  if (isHelpLineKey(keys.first) || isHelpLineKey(keys.second))
    compileHelpLineText(c);
  else
    compileStatementList(c);
  endOfBody(c, "", kTypeInteger);
  if (valid) addKeyBinding(c, keys, at);
  c.keys.keyBodyBytes += c.declarations.bodySize;
}

// compileKeydefBlock: the block's keys go to a list of its own, which the
// symbol keeps by its index until the tables are written.
void compileKeydefBlock(Compiler& c) {
  printBlockDot(c);
  expectKeyword(c, TK_KEYDEF);
  std::string name(c.token.view());
  c.symbols.compileContext = CompileContext::key;
  bool existed = false;
  Symbol& keydef = declareGlobalEntity(c, kKindKeyDef, 0, existed);
  KeyTableState& k = c.keys;
  size_t saved = k.currentList;
  k.lists.emplace_back();
  k.currentList = k.lists.size() - 1;
  while (c.token.code == TK_KEY) compileKeyAssignment(c);
  keydef.aux = static_cast<int32_t>(k.currentList);
  k.currentList = saved;
  keydef.flags |= kFlagValueSet;
  checkEndName(c, name);
}

int32_t bodyValue(Compiler& c) {
  int32_t start = c.body.bodyStart;
  int32_t size = c.code.codeLength - start;
  if (start < 0 || size <= 0) return start + kCodeBindingBase;
  std::span<const uint8_t> body(c.code.bytes.data() + start, static_cast<size_t>(size));
  int32_t value = 0;
  if (size == kDirectCallBodySize && body[0] <= kLastDirectCommand) {
    value = body[0];
  } else if (size == kProcedureCallBodySize && body[0] == CALL && (readU16(body, 1) & kPlaceholderBit) == 0) {
    value = readU16(body, 1) + kCodeBindingBase;
  } else {
    return start + kCodeBindingBase;
  }
  removeBody(c, start);
  return value;
}

// Key tables.

namespace {

// The section while it is written: at most `limit` bytes, the storage for
// them reserved up front. Every byte below `used` is written, so the vector
// grows by each part just before the part is written (no fill ahead).
struct SectionBuffer {
  std::vector<uint8_t>& bytes;
  size_t limit = 0;
  size_t used = 0;

  // Room for `size` bytes from `used`, within the limit.
  bool fits(size_t size) const { return size <= limit - used; }
  // The vector covers the `size` bytes from `used` (fits(size) holds).
  void cover(size_t size) {
    if (bytes.size() < used + size) bytes.resize(used + size);
  }

  void put(uint8_t value) { bytes[used++] = value; }
  void putWord(size_t at, uint32_t value) { patchU16(bytes, at, value); }
  void putLong(size_t at, uint32_t value) {
    putWord(at, value & 0xFFFFu);
    putWord(at + 2, value >> 16);
  }
};

// Asks for the whole buffer and halves the request while it cannot be had.
// Returns the size reserved.
size_t allocateSection(Compiler& c, std::vector<uint8_t>& bytes) {
  for (size_t request = kKeyTableBufferSize;; request /= 2) {
    try {
      bytes.clear();
      bytes.reserve(request);
      return request;
    } catch (const std::bad_alloc&) {
      if (request <= 33) reportHere(c, Msg::OutOfMemory);
    }
  }
}

// level -> u8 nameLength, name, 0, u16 N, N keys, N values. Second levels
// are written right after the level that points at them, in entry order;
// their offsets count from `levelBase`, the start of the first level.
void writeLevel(Compiler& c, SectionBuffer& b, const KeyLevel& level, uint8_t nameLength, std::string_view name,
                size_t levelBase) {
  size_t need = 1 + name.size() + 1 + 2 + kKeyEntrySize * level.size();
  if (!b.fits(need)) {
    reportHere(c, Msg::OutOfMemory);
    return;
  }
  b.cover(need);
  b.put(nameLength);
  for (char ch : name) b.put(static_cast<uint8_t>(ch));
  b.put(0);
  b.putWord(b.used, static_cast<uint32_t>(level.size()));
  b.used += 2;
  for (const KeyBinding& binding : level) {
    b.putWord(b.used, binding.key);
    b.used += 2;
  }
  size_t valuesAt = b.used;
  b.used += 4 * level.size();
  for (size_t i = 0; i < level.size(); ++i) {
    const KeyBinding& binding = level[i];
    if (binding.value != kPrefixBinding) {
      b.putLong(valuesAt + 4 * i, static_cast<uint32_t>(binding.value));
      continue;
    }
    b.putLong(valuesAt + 4 * i, static_cast<uint32_t>(b.used - levelBase) | kSecondLevelFlag);
    std::string text;
    int shown = keyDisplayText(text, binding.key, 0);
    writeLevel(c, b, binding.second, static_cast<uint8_t>(shown + 1), text, levelBase);
  }
}

// table -> u16 size, u16 0, first level. Returns the table's offset in the
// section (of its head).
size_t writeTable(Compiler& c, SectionBuffer& b, const KeyLevel& list, bool keydef) {
  size_t head = b.used;
  if (!b.fits(kKeyTableHeadSize)) {
    reportHere(c, Msg::OutOfMemory);
    return head;
  }
  b.cover(kKeyTableHeadSize);
  b.putWord(0, readU16(b.bytes, 0) + 1u);
  b.used += kKeyTableHeadSize;
  writeLevel(c, b, list, 0, "", b.used);
  uint32_t size = static_cast<uint32_t>(b.used - head);
  b.putWord(head, keydef ? size | kKeydefTableFlag : size);
  b.putWord(head + 2, 0);
  return head;
}

// The key list of a keydef symbol; one never defined has none.
const KeyLevel& keydefList(const Compiler& c, const Symbol& keydef) {
  static const KeyLevel kNoKeys;
  size_t index = static_cast<size_t>(keydef.aux);
  return keydef.aux > 0 && index < c.keys.lists.size() ? c.keys.lists[index] : kNoKeys;
}

// A keydef's table: references to the keydef get the table's offset.
void writeKeydefTable(Compiler& c, SectionBuffer& b, Symbol& keydef) {
  size_t before = b.used;
  int32_t offset = static_cast<int32_t>(writeTable(c, b, keydefList(c, keydef), true));
  redirectGlobalFixups(c, keydef.address, offset);
  keydef.address = offset;
  if (equalsNoCase(keydef.name, "PromptKeys")) {
    c.keys.promptKeysOffset = offset;
    keydef.flags |= kFlagReferenced;  // the editor uses it
  }
  keydef.flags |= kFlagDefinition;
  c.keys.tables.push_back({std::string(keydef.name), b.used - before});
}

// The bytes of the two bodies are the same.
bool sameCode(const Compiler& c, int32_t first, int32_t second, int32_t size) {
  auto inCode = [&](int32_t at) { return at >= 0 && at + size <= c.code.codeLength; };
  if (!inCode(first) || !inCode(second)) return false;
  auto bytes = c.code.bytes.begin();
  return std::equal(bytes + first, bytes + first + size, bytes + second);
}

bool runsBody(const Compiler& c, const KeyBinding& binding, int32_t value, int32_t size) {
  if (size == 0) return binding.value == value;
  return binding.bodySize == size && sameCode(c, binding.value - kCodeBindingBase, value - kCodeBindingBase, size);
}

}  // namespace

// buildKeyTables: the source's own table, then the keydef tables in
// declaration order.
void buildKeyTables(Compiler& c) {
  KeyTableState& k = c.keys;
  size_t limit = allocateSection(c, k.section);
  SectionBuffer b{k.section, limit};
  b.cover(kKeyTableCountSize);
  b.putWord(0, 0);
  b.used = kKeyTableCountSize;
  writeTable(c, b, k.lists[0], false);
  k.tables.push_back({"unnamed", b.used});
  for (Symbol* symbol = c.symbols.global.first; symbol != nullptr; symbol = symbol->next)
    if (symbol->kind == kKindKeyDef) writeKeydefTable(c, b, *symbol);
  k.section.resize(b.used);
}

bool findKeyForBody(const Compiler& c, const KeyLevel& list, int32_t value, int32_t size, FoundKey& found) {
  for (const KeyBinding& binding : list) {
    if (binding.value == kPrefixBinding) {
      for (const KeyBinding& second : binding.second) {
        if (!runsBody(c, second, value, size)) continue;
        found = {binding.key, second.key};
        return true;
      }
    } else if (runsBody(c, binding, value, size)) {
      found = {binding.key, 0};
      return true;
    }
  }
  return false;
}

}  // namespace orc
