#include "sections/help_blocks.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "io/file_table.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "parse/declarations.h"
#include "parse/map_lines.h"
#include "parse/procedures.h"
#include "io/little_endian.h"
#include "platform/paths.h"
#include "sections/key_tables.h"
#include "sections/menus.h"
#include "format/packer.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

// blockHead -> (helpdef | datadef) name   declares the block at the current
// code position.
Symbol& declareBlock(Compiler& c, uint32_t kind, std::string& name) {
  printBlockDot(c);
  c.symbols.compileContext = CompileContext::helpData;
  nextToken(c);
  name.assign(c.token.view());
  bool existed = false;
  Symbol& block = declareGlobalEntity(c, kind, 0, existed);
  block.flags |= kFlagsDefined;
  block.address = c.code.codeLength;
  return block;
}

// A text longer than one length byte counts is reported where it stands
// and cut, so that the compile goes on.
std::string_view fitLength(Compiler& c, std::string_view text, SourcePosition at) {
  if (text.size() <= kPackedLineMax) return text;
  reportAtPosition(c, Msg::TextTooLong, at);
  return text.substr(0, kPackedLineMax);
}

}  // namespace

TextBlock packTextBlock(Compiler& c) {
  LineList lines;
  std::string text;
  while (c.token.code != TK_END) {
    if (c.token.code == TK_HASH) {
      handleDirective(c);
      continue;
    }
    SourcePosition at = tokenPosition(c);
    readConstantString(c, text);
    lines.add(fitLength(c, text, at));
  }
  PackedText packed = packLines(lines);
  emitBytes(c, packed.bytes);
  return {lines.count, packed.longestLine};
}

// dataBlock -> datadef name { line } end [name]
void compileDataBlock(Compiler& c) {
  int32_t start = c.code.codeLength;
  std::string name;
  declareBlock(c, kKindData, name);
  packTextBlock(c);
  checkEndName(c, name);
  writeMapLine(c, kKindData, name, c.code.codeLength - start, 0);
}

namespace {

constexpr uint8_t kBinaryFill = 0x90;  // the padding before a binary block
constexpr int32_t kBinaryAlignment = 16;

// binaryProcedure -> [integer | string] procedureDeclaration [':' constant]
// The procedure lies at the block's start plus the constant, or where its
// declaration began.
void declareBinaryProcedure(Compiler& c, int32_t blockStart, bool offsetRequired) {
  int32_t at = c.code.codeLength;
  Symbol& procedure = declareExternalProcedure(c);
  procedure.address = at;
  if (offsetRequired || c.token.code == TK_COLON) {
    expectToken(c, TK_COLON);
    procedure.address = blockStart + compileConstantInt(c);
  }
}

// The file's contents at the end of the code, up to the buffer's capacity
// (332 when they reach it; 309 when reading fails).
void loadIntoCode(Compiler& c, const std::string& name) {
  int slot = openFile(c, name, 'r', c.token.fileIndex, c.token.line, c.token.column);
  if (slot < 0) return;
  int handle = c.files.slots[static_cast<size_t>(slot)].handle;
  for (;;) {
    int32_t room = c.code.codeCapacity - c.code.codeLength;
    if (room <= 0) {
      reportAtToken(c, Msg::MacroTooLong);
      break;
    }
    long got = c.platform.readFile(handle, c.code.bytes.data() + c.code.codeLength, static_cast<size_t>(room));
    if (got < 0) reportAtToken(c, Msg::ErrorReadingFile, {name});
    if (got <= 0) break;
    c.code.codeLength += static_cast<int32_t>(got);
  }
  closeFile(c, slot);
}

// binaryFile -> string | '[' string ']'   the block's contents, read into the
// code buffer ('[' ']': beside the source). Returns the file's name, empty
// when the block names none.
std::string readBinaryFile(Compiler& c) {
  std::string name;
  if (!readFileName(c, name, false)) return {};
  nextToken(c);
  loadIntoCode(c, name);
  return name;
}

// The items of a block without a file: procedures at their offsets,
// variables, and the numbers whose low bytes make the block.
void compileBinaryItems(Compiler& c, int32_t blockStart) {
  while (c.token.code != TK_END) {
    switch (c.token.code) {
      case TK_PROC: declareBinaryProcedure(c, blockStart, false); break;
      case TK_INTEGER: declareIntegers(c, true); break;
      case TK_STRING_KW: declareStrings(c, true); break;
      case TK_NUMBER:
        emitByte(c, static_cast<uint32_t>(c.token.value) & 0xFFu);
        nextToken(c);
        break;
      default:
        reportSyntaxError(c);
        finishRun(c);
    }
  }
}

}  // namespace

// binaryBlock -> binary [binaryFile] { item } end
void compileBinaryBlock(Compiler& c) {
  reportAtToken(c, Msg::NotSupportedInWin32, {"Binary", ""});
  nextToken(c);
  c.declarations.externalMode = true;
  int32_t beforePadding = c.code.codeLength;
  while (c.code.codeLength % kBinaryAlignment != 0 && c.code.codeLength < c.code.codeCapacity)
    emitByte(c, kBinaryFill);
  int32_t blockStart = c.code.codeLength;
  std::string file = readBinaryFile(c);
  if (!file.empty()) {
    while (c.token.code != TK_END) declareBinaryProcedure(c, blockStart, true);
  } else {
    compileBinaryItems(c, blockStart);
  }
  nextToken(c);
  c.declarations.externalMode = false;
  writeMapLine(c, kMapKindBinary, file, c.code.codeLength - beforePadding, 0);
}

namespace {

constexpr size_t kHelpHeadSize = 10;
constexpr uint8_t kHelpMarker = 0;
constexpr uint8_t kHelpFlagsAKept = kMenuNoX | kMenuNoY;  // all a help head keeps of the options' flags
constexpr int32_t kHelpHeightMax = 255;
constexpr std::string_view kKeyAssignmentsName = "KeyAssignments";

// The 10-byte head at the block's start: marker, flags A, flags B, height,
// width, history, x (i16), y (i16).
void writeHelpHead(Compiler& c, int32_t start, const MenuHeader& head, size_t width, size_t height) {
  std::array<uint8_t, kHelpHeadSize> bytes{};
  bytes[0] = kHelpMarker;
  bytes[1] = head.flagsA & kHelpFlagsAKept;
  bytes[2] = 0;
  bytes[3] = static_cast<uint8_t>(height);
  bytes[4] = static_cast<uint8_t>(width);
  bytes[5] = 0;
  setFieldU16(bytes, 6, static_cast<uint32_t>(head.x));
  setFieldU16(bytes, 8, static_cast<uint32_t>(head.y));
  for (size_t i = 0; i < bytes.size(); ++i) patchCodeByte(c, start + static_cast<int32_t>(i), bytes[i]);
}

}  // namespace

// helpBlock -> helpdef name { option } { line } end [name]
void compileHelpBlock(Compiler& c) {
  int32_t start = c.code.codeLength;
  std::string name;
  Symbol& block = declareBlock(c, kKindHelp, name);
  clearMenuHeader(c);
  SourcePosition optionsAt = tokenPosition(c);
  parseMenuOptions(c, kOptionsHelp);
  const MenuHeader& head = c.menus.header;
  emitZeros(c, kHelpHeadSize);
  std::string_view title = fitLength(c, head.title, optionsAt);
  emitByte(c, static_cast<uint32_t>(title.size()));
  emitBytes(c, std::span(reinterpret_cast<const uint8_t*>(title.data()), title.size()));
  if (equalsNoCase(name, kKeyAssignmentsName)) {
    c.blocks.keyHelpPosition = c.code.codeLength;  // where the packed text begins
    block.flags |= kFlagReferenced;
  }
  TextBlock text = packTextBlock(c);
  size_t width = head.width != 0 ? static_cast<size_t>(head.width) : text.longestLine;
  size_t height = head.count != 0 ? head.count : std::min<size_t>(text.lineCount, kHelpHeightMax);
  writeHelpHead(c, start, head, width, height);
  checkEndName(c, name);
  writeMapLine(c, kKindHelp, name, c.code.codeLength - start, 0);
}


}  // namespace orc
