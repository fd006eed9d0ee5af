#include "sections/command_maps.h"

#include <array>
#include <string_view>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "parse/map_lines.h"
#include "lex/lexer.h"
#include "parse/procedures.h"
#include "parse/statements.h"
#include "platform/paths.h"
#include "sections/key_tables.h"

namespace orc {
namespace {

// The option words, in the order of the record's body positions; a word
// not in the list counts as "default".
constexpr std::array<std::string_view, 7> kOptionWords = {"default", "prologue", "epilogue", "startup",
                                                          "cleanup", "flags",    "keydef"};
constexpr size_t kEventBodies = 5;
constexpr size_t kFlagsOption = 5;
constexpr size_t kKeydefOption = 6;
// Command codes fit the record's one byte.
constexpr uint16_t kCommandCodeLimit = 256;

// The block being compiled.
struct CommandMap {
  std::array<int32_t, kEventBodies> bodies{-1, -1, -1, -1, -1};
  int32_t flags = 0;
  int32_t keydefField = -1;
  std::vector<uint8_t> commands;
  std::vector<int32_t> values;
};

size_t readOptionWord(Compiler& c) {
  for (size_t i = 0; i < kOptionWords.size(); ++i)
    if (equalsNoCase(kOptionWords[i], c.token.view())) return i;
  reportAtToken(c, Msg::UndefinedSymbol, {c.token.view()});
  return 0;
}

// keydefOption -> keydef '=' name: a field that the keydef table's offset
// is patched into after the whole source.
void compileKeydefField(Compiler& c, CommandMap& map) {
  Symbol* keydef = findSymbol(c, c.token.view());
  if (keydef == nullptr || keydef->kind != kKindKeyDef)
    reportAtToken(c, Msg::TypeExpected, {"KeyDef"});
  nextToken(c);
  if (keydef == nullptr || keydef->kind != kKindKeyDef) return;
  map.keydefField = c.code.codeLength;
  keydef->address = addAddressFixup(c, c.code.codeLength, keydef->address);
  emitAddressWord(c, keydef->address);
}

// option -> word '=' (call | constant | keydef name)
void compileOption(Compiler& c, CommandMap& map) {
  size_t option = readOptionWord(c);
  nextToken(c);
  expectAssign(c);
  if (option == kFlagsOption) {
    map.flags = compileConstantInt(c);
  } else if (option == kKeydefOption) {
    compileKeydefField(c, map);
  } else {
    map.bodies[option] = c.code.codeLength;
    compileCommandCall(c);
    emitOp(c, RET);
  }
}

// entry -> '[' command ']' statementList: the entry's body is bound as a
// key's body is. Entries past the record's limit are compiled and refused.
void compileEntry(Compiler& c, CommandMap& map, std::string_view name) {
  expectLBracket(c);
  const BuiltinCommand* command = findBuiltinCommand(c.token.view(), c.options.siMode);
  bool known = command != nullptr && command->code < kCommandCodeLimit;
  if (!known) reportAtToken(c, Msg::UnknownCommand, {c.token.view()});
  uint16_t code = known ? command->code : 0;
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  expectRBracket(c);
  beginBody(c, 0);
  compileStatementList(c);
  endOfBody(c, name, kTypeInteger);
  int32_t value = bodyValue(c);
  if (map.commands.size() == kCommandMapEntriesMax) {
    reportAtPosition(c, Msg::TooManyCommandMapEntries, at, {name});
    return;
  }
  map.commands.push_back(static_cast<uint8_t>(code));
  map.values.push_back(value);
}

// The record at the end of the code (see the header's layout).
void writeRecord(Compiler& c, const CommandMap& map) {
  emitWord(c, static_cast<uint32_t>(map.commands.size()));
  for (int32_t body : map.bodies) emitWord(c, static_cast<uint32_t>(body));
  emitWord(c, static_cast<uint32_t>(map.flags));
  emitWord(c, static_cast<uint32_t>(map.keydefField));
  emitBytes(c, map.commands);
  for (int32_t value : map.values) emitWord(c, static_cast<uint32_t>(value));
}

}  // namespace

void compileCommandMap(Compiler& c) {
  int32_t start = c.code.codeLength;
  CommandMap map;
  printBlockDot(c);
  c.symbols.compileContext = CompileContext::commandMap;
  expectKeyword(c, TK_CMDMAP);
  std::string name(c.token.view());
  bool existed = false;
  Symbol& symbol = declareGlobalEntity(c, kKindCmdMap, 0, existed);
  while (c.token.code != TK_END && c.token.code != TK_LBRACKET && c.token.code != TK_EOF) compileOption(c, map);
  while (c.token.code != TK_END && c.token.code != TK_EOF) compileEntry(c, map, name);
  int32_t stack = c.body.localsSize + c.body.temps.maxTemp;
  if (codeRoom(c, kCommandMapHeadSize + 3 * static_cast<int>(map.commands.size()))) {
    symbol.address = c.code.codeLength;
    writeRecord(c, map);
  }
  symbol.flags |= kFlagsDefined;
  checkEndName(c, name);
  writeMapLine(c, kKindCmdMap, name, c.code.codeLength - start, stack);
}

}  // namespace orc
