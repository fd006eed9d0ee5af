#include "sections/menus.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "parse/map_lines.h"
#include "lex/key_names.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "parse/procedures.h"
#include "platform/paths.h"
#include "sections/key_tables.h"

namespace orc {
namespace {

enum class MenuOption { command, title, noescape, nokeys, width, x, y, history, height, keydef, checkboxes };

// The options and the blocks that accept them.
struct OptionEntry {
  std::string_view word;
  MenuOption option;
  int accepted;  // kOptions... bits
};
constexpr OptionEntry kMenuOptions[] = {
    {"command", MenuOption::command, kOptionsMenu},
    {"title", MenuOption::title, kOptionsMenu | kOptionsHelp},
    {"noescape", MenuOption::noescape, kOptionsMenu},
    {"nokeys", MenuOption::nokeys, kOptionsMenu},
    {"width", MenuOption::width, kOptionsMenu | kOptionsHelp},
    {"x", MenuOption::x, kOptionsMenu | kOptionsHelp},
    {"y", MenuOption::y, kOptionsMenu | kOptionsHelp},
    {"history", MenuOption::history, kOptionsMenu | kOptionsMenuBar},
    {"height", MenuOption::height, kOptionsHelp},
    {"keydef", MenuOption::keydef, kOptionsMenu | kOptionsMenuBar},
    {"checkboxes", MenuOption::checkboxes, kOptionsMenu},
};

// The flag words of an item; any constant may stand instead.
struct FlagWord {
  std::string_view word;
  uint32_t value;
};
constexpr FlagWord kFlagWords[] = {
    {"closebefore", 0x00010000}, {"closeallbefore", kItemCloseAllBefore}, {"closeafter", 0x00020000},
    {"closeallafter", 0x00060000}, {"dontclose", 0}, {"skip", kItemSkip}, {"divide", kItemDivide},
};

// Item bodies are bodies without parameters whose FRAME is the first instruction.
constexpr int32_t kItemFrameOffset = 0;

const OptionEntry* findOption(std::string_view word) {
  for (const OptionEntry& entry : kMenuOptions)
    if (equalsNoCase(entry.word, word)) return &entry;
  return nullptr;
}

// A text the record stores with a one-byte length: a longer one is refused
// (and kept at 255 bytes, so that no wrapped length is written).
void limitText(Compiler& c, std::string& text, SourcePosition at) {
  if (text.size() <= kMenuTextMax) return;
  reportAtPosition(c, Msg::MenuTextTooLong, at);
  text.resize(kMenuTextMax);
}

// A constant string whose code is discarded; false when it was not
// constant (after the message).
bool readMenuText(Compiler& c, std::string& out) {
  SourcePosition at = tokenPosition(c);
  Operand op;
  compileConstantString(c, op);
  bool constant = op.isConstant;
  out.assign(op.text());
  truncateCode(c, op.start);
  releaseText(op);
  limitText(c, out, at);
  return constant;
}

// Ends a small body: its jumps, its frame, RET.
void endItemBody(Compiler& c) {
  resolveFixups(c, false);
  finishFrame(c, kItemFrameOffset);
  emitOp(c, RET);
}

// A numeric expression as a body. True when it is a constant: `value` holds
// it and the body is gone; otherwise the body is ended and stays.
bool compileNumericBody(Compiler& c, int32_t& value) {
  beginBody(c, 0);
  SourcePosition at = tokenPosition(c);
  Operand op;
  compileExpression(c, op);
  if (!isNumeric(op)) reportAtPosition(c, Msg::NumericExpected, at);
  if (op.isConstant) {
    value = op.value;
    truncateCode(c, c.body.bodyStart);
    return true;
  }
  endItemBody(c);
  return false;
}

// history ['=' expression]: alone it is history list 1; a constant gives
// its low byte; a body that computes it leaves the number as initialised.
void compileHistoryOption(Compiler& c, MenuHeader& h) {
  h.flagsA |= kMenuHistory;
  if (c.token.code != TK_ASSIGN) {
    h.history = 1;
    return;
  }
  nextToken(c);
  int32_t value = 0;
  if (compileNumericBody(c, value)) {
    h.history = static_cast<uint8_t>(value);
    return;
  }
  h.flagsA |= kMenuHistoryComputed;
  h.historyBody = c.body.bodyStart;
}

// command '=' call: the menu's default command, bound as a key's body is.
void compileDefaultCommand(Compiler& c, MenuHeader& h) {
  beginBody(c, 0);
  compileCommandCall(c);
  finishFrame(c, kItemFrameOffset);
  emitOp(c, RET);
  h.hasDefaultCommand = true;
  h.defaultCommand = bodyValue(c);
  h.defaultCommandSize = c.code.codeLength - c.body.bodyStart;
}

// keydef '=' name
void compileKeydefOption(Compiler& c, MenuHeader& h) {
  Symbol* keydef = findSymbol(c, c.token.view());
  if (keydef == nullptr || keydef->kind != kKindKeyDef)
    reportAtToken(c, Msg::TypeExpected, {"KeyDef"});
  else
    h.keydef = keydef;
  nextToken(c);
}

// The value of an option that takes one, after its '='.
void applyValueOption(Compiler& c, MenuHeader& h, MenuOption option) {
  switch (option) {
    case MenuOption::command: compileDefaultCommand(c, h); break;
    case MenuOption::title: readMenuText(c, h.title); break;
    case MenuOption::width: h.width = compileConstantInt(c) & 0xFF; break;
    case MenuOption::x: h.x = compileConstantInt(c) & 0xFFFF; break;
    case MenuOption::y: h.y = compileConstantInt(c) & 0xFFFF; break;
    case MenuOption::height: h.count = static_cast<uint8_t>(compileConstantInt(c)); break;
    case MenuOption::keydef: compileKeydefOption(c, h); break;
    default: break;
  }
}

void applyOption(Compiler& c, MenuHeader& h, MenuOption option) {
  switch (option) {
    case MenuOption::noescape: h.flagsA &= static_cast<uint8_t>(~kMenuEscapeCloses); break;
    case MenuOption::nokeys: h.flagsB &= static_cast<uint8_t>(~kMenuShowsKeys); break;
    case MenuOption::checkboxes: h.flagsB |= kMenuCheckBoxes; break;
    case MenuOption::history: compileHistoryOption(c, h); break;
    default:
      expectAssign(c);
      applyValueOption(c, h, option);
  }
}

bool isOptionWord(int code) { return code == TK_IDENT || code == TK_KEYDEF || code == TK_PROC || code == TK_HASH; }

// Items.

// Hotkey markers, left to right: "&c" makes c the hotkey, "&&" is one '&',
// "\&" is a '&' that is the hotkey. The last marker counts.
void takeHotkey(MenuItem& item, const std::string& written, bool isMenuBar) {
  std::string& text = item.text;
  text.clear();
  for (size_t i = 0; i < written.size(); ++i) {
    char ch = written[i];
    bool escaped = ch == '\\' && i + 1 < written.size() && written[i + 1] == '&';
    bool marker = ch == '&' && i + 1 < written.size();
    if (marker && written[i + 1] == '&') {
      text += '&';
      ++i;
      continue;
    }
    if (!escaped && !marker) {
      text += ch;
      continue;
    }
    char key = written[++i];
    text += key;
    item.hotkeyPos = static_cast<uint8_t>(std::min<size_t>(text.size(), kMenuTextMax));
    item.hotkey = static_cast<uint8_t>(lowerAscii(key));
    if (isMenuBar) item.hotkeyUpper = static_cast<uint8_t>(upperAscii(key));
  }
}

// The binding value and size of the item body just ended.
void takeCommand(Compiler& c, MenuItem& item) {
  item.command = bodyValue(c);
  item.commandSize = c.code.codeLength - c.body.bodyStart;
  item.itemFlags |= kItemHasCommand;
}

// barItem -> text ',' menuName '(' ')' [',' ',' helpText]
void compileBarItem(Compiler& c, MenuItem& item) {
  expectComma(c);
  beginBody(c, 0);
  Symbol* menu = findSymbol(c, c.token.view());
  if (menu == nullptr || menu->kind != kKindMenu) {
    reportAtToken(c, Msg::TypeExpected, {"Menu"});
    return;
  }
  compileProcCall(c, *menu);
  finishFrame(c, kItemFrameOffset);
  emitOp(c, RET);
  item.itemFlags = 0;
  takeCommand(c, item);
  ++c.menus.header.selectable;
  if (c.token.code != TK_COMMA) return;
  expectComma(c);
  expectComma(c);
  readMenuText(c, item.help);
  item.itemFlags |= kItemHasHelp;
  c.menus.header.flagsA |= kMenuHasHelp;
}

// valueDisplay -> '[' expression ':' width ']'
void compileValueDisplay(Compiler& c, MenuItem& item) {
  nextToken(c);
  item.valueBody = c.code.codeLength;
  beginBody(c, 0);
  Operand op;
  compileAnyExpression(c, op);
  if (!isString(op)) item.itemFlags |= kItemValueIsInteger;
  endItemBody(c);
  expectToken(c, TK_COLON);
  item.valueWidth = compileConstantInt(c);
  expectRBracket(c);
  item.itemFlags |= kItemHasValue;
}

// The command field: an expression (normally a call) as a body.
void compileItemCommand(Compiler& c, MenuItem& item) {
  beginBody(c, 0);
  Operand op;
  compileExpression(c, op);
  endItemBody(c);
  takeCommand(c, item);
}

// The flags field: a flag word, a constant, or an expression computed by a
// body; it replaces the default close bits.
void compileItemFlags(Compiler& c, MenuItem& item) {
  uint32_t presence = item.itemFlags & kItemPresenceBits;
  for (const FlagWord& flag : kFlagWords) {
    if (c.token.code != TK_IDENT || !equalsNoCase(flag.word, c.token.view())) continue;
    nextToken(c);
    item.itemFlags = presence | flag.value;
    return;
  }
  int32_t value = 0;
  if (compileNumericBody(c, value)) {
    item.itemFlags = presence | static_cast<uint32_t>(value);
    return;
  }
  item.flagsBody = c.body.bodyStart;
  item.itemFlags = presence | kItemFlagsComputed;
}

// The help field: a constant string.
void compileItemHelp(Compiler& c, MenuItem& item) {
  readMenuText(c, item.help);
  item.itemFlags |= kItemHasHelp;
  c.menus.header.flagsA |= kMenuHasHelp;
}

// menuItem -> text [valueDisplay] [',' [command] [',' [flags] [',' help]]]
void compileMenuItem(Compiler& c, MenuItem& item) {
  item.itemFlags = kItemCloseAllBefore;
  if (c.token.code == TK_LBRACKET) compileValueDisplay(c, item);
  using FieldCompiler = void (*)(Compiler&, MenuItem&);
  constexpr FieldCompiler kFields[] = {compileItemCommand, compileItemFlags, compileItemHelp};
  for (FieldCompiler field : kFields) {
    if (c.token.code != TK_COMMA) break;
    nextToken(c);
    if (c.token.code != TK_COMMA) field(c, item);
  }
  if ((item.itemFlags & (kItemSkip | kItemDivide)) != 0) {
    item.hotkey = item.hotkeyUpper = item.hotkeyPos = 0;
    return;
  }
  ++c.menus.header.selectable;
}

// item -> text (barItem | menuItem)      until `end`; `#` directives between
void compileMenuItems(Compiler& c, bool isMenuBar) {
  MenuHeader& h = c.menus.header;
  for (;;) {
    if (c.token.code == TK_HASH) {
      handleDirective(c);
      continue;
    }
    if (c.token.code == TK_END || c.token.code == TK_EOF) return;
    if (h.count == kMenuItemsMax) reportAtToken(c, Msg::TooManyMenuOptions);
    ++h.count;
    MenuItem item;
    std::string written;
    if (!readMenuText(c, written)) return;
    takeHotkey(item, written, isMenuBar);
    if (isMenuBar)
      compileBarItem(c, item);
    else
      compileMenuItem(c, item);
    if ((item.itemFlags & kItemHasCommand) == 0 && h.hasDefaultCommand) {
      item.command = h.defaultCommand;
      item.commandSize = h.defaultCommandSize;
      item.itemFlags |= kItemHasCommand;
    }
    c.menus.items.push_back(std::move(item));
  }
}

// The record.

void emitText(Compiler& c, std::string_view text) {
  emitByte(c, static_cast<uint32_t>(text.size()));
  emitBytes(c, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The width an item takes in its menu, without a key name.
int32_t itemDisplayWidth(const MenuHeader& h, const MenuItem& item) {
  int32_t width = static_cast<int32_t>(item.text.size()) + 2;
  if ((h.flagsB & kMenuCheckBoxes) != 0) width += 2;
  bool isMenuBar = (h.flagsA & kMenuIsBar) != 0;
  if (!isMenuBar && (item.itemFlags & kItemHasValue) != 0) width += std::abs(item.valueWidth) + 3;
  return width;
}

// One item's part of the record; its hotkeys go into the arrays at
// `hotkeys` (and `hotkeys` + count for a menu bar).
void writeItem(Compiler& c, const MenuItem& item, int32_t hotkeys, int32_t index) {
  MenuHeader& h = c.menus.header;
  bool isMenuBar = (h.flagsA & kMenuIsBar) != 0;
  patchCodeByte(c, hotkeys + index, item.hotkey);
  if (isMenuBar) patchCodeByte(c, hotkeys + h.count + index, item.hotkeyUpper);
  emitLong(c, item.itemFlags);
  if ((item.itemFlags & kItemFlagsComputed) != 0) emitWord(c, static_cast<uint32_t>(item.flagsBody));
  emitByte(c, item.hotkeyPos);
  emitText(c, item.text);
  if ((item.itemFlags & kItemHasHelp) != 0) emitText(c, item.help);
  if ((item.itemFlags & kItemHasValue) != 0) {
    emitWord(c, static_cast<uint32_t>(item.valueBody));
    emitByte(c, static_cast<uint32_t>(item.valueWidth) & 0xFFu);
  }
  int32_t width = itemDisplayWidth(h, item);
  h.width = isMenuBar ? h.width + width : std::max(h.width, width);
  if ((item.itemFlags & kItemHasCommand) == 0) return;
  emitWord(c, static_cast<uint32_t>(item.command));
  if ((h.flagsB & kMenuShowsKeys) == 0) return;
  c.menus.keyRecords.push_back({false, c.code.codeLength, h.keydef, width, item.command, item.commandSize});
  emitWord(c, 0xFFFF);  // the key name's position, once finishMenus finds one
}

// The 10-byte head, written last: the width is known only then.
void writeMenuHead(Compiler& c, int32_t head) {
  const MenuHeader& h = c.menus.header;
  const uint32_t bytes[] = {kMenuMarker, h.flagsA, h.flagsB, h.count,
                            static_cast<uint32_t>(std::min(h.width, 255)), h.history};
  for (size_t i = 0; i < std::size(bytes); ++i) patchCodeByte(c, head + static_cast<int32_t>(i), bytes[i]);
  patchCodeByte(c, head + 6, static_cast<uint32_t>(h.x) & 0xFFu);
  patchCodeByte(c, head + 7, static_cast<uint32_t>(h.x) >> 8 & 0xFFu);
  patchCodeByte(c, head + 8, static_cast<uint32_t>(h.y) & 0xFFu);
  patchCodeByte(c, head + 9, static_cast<uint32_t>(h.y) >> 8 & 0xFFu);
}

// writeMenuRecord: the record at the end of the code (see the header).
void writeMenuRecord(Compiler& c, std::string_view name) {
  MenuHeader& h = c.menus.header;
  int32_t head = c.code.codeLength;
  emitZeros(c, kMenuHeadSize);
  emitText(c, name);
  emitText(c, h.title);
  h.title.clear();
  int32_t hotkeys = c.code.codeLength;
  emitZeros(c, (h.flagsA & kMenuIsBar) != 0 ? 2 * h.count : h.count);
  if ((h.flagsA & kMenuHistoryComputed) != 0) emitWord(c, static_cast<uint32_t>(h.historyBody));
  if ((h.flagsB & kMenuShowsKeys) != 0) c.menus.keyRecords.push_back({true, head, h.keydef, 0, 0, 0});
  for (size_t i = 0; i < c.menus.items.size(); ++i) writeItem(c, c.menus.items[i], hotkeys, static_cast<int32_t>(i));
  c.menus.items.clear();
  writeMenuHead(c, head);
}


}  // namespace

std::vector<std::string_view> menuOptionWords(int context) {
  std::vector<std::string_view> words;
  for (const OptionEntry& entry : kMenuOptions)
    if ((entry.accepted & context) != 0) words.push_back(entry.word);
  return words;
}

std::vector<std::string_view> menuItemFlagWords() {
  std::vector<std::string_view> words;
  for (const FlagWord& flag : kFlagWords) words.push_back(flag.word);
  return words;
}

void clearMenuHeader(Compiler& c) {
  c.menus.header = MenuHeader{};
  c.menus.items.clear();
}

void parseMenuOptions(Compiler& c, int context) {
  MenuHeader& h = c.menus.header;
  while (isOptionWord(c.token.code)) {
    if (c.token.code == TK_HASH) {
      handleDirective(c);
      continue;
    }
    const OptionEntry* entry = findOption(c.token.view());
    if (entry == nullptr || (entry->accepted & context) == 0) {
      reportAtToken(c, Msg::UnknownMenuOption, {c.token.view()});
      nextToken(c);
      continue;
    }
    nextToken(c);
    applyOption(c, h, entry->option);
  }
  if (h.x == 0) h.flagsA |= kMenuNoX;
  if (h.y == 0) h.flagsA |= kMenuNoY;
}

// compileMenu: the record follows the item bodies; references made before
// the block go to it.
void compileMenu(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  int32_t start = c.code.codeLength;
  bool isMenuBar = c.token.code == TK_MENUBAR;
  c.symbols.publicMode = c.options.bindOutput;
  c.symbols.compileContext = CompileContext::menu;
  clearMenuHeader(c);
  nextToken(c);
  printBlockDot(c);
  std::string name(c.token.view());
  bool existed = false;
  Symbol& menu = declareGlobalEntity(c, kKindMenu, kTypeInteger, existed);
  expectToken(c, TK_LPAREN);
  expectToken(c, TK_RPAREN);
  MenuHeader& h = c.menus.header;
  h.flagsA = isMenuBar ? kMenuEscapeCloses | kMenuIsBar : kMenuEscapeCloses;
  h.flagsB = isMenuBar ? 0 : kMenuShowsKeys;
  if (isMenuBar) h.history = 1, h.x = 1, h.y = 1;
  parseMenuOptions(c, isMenuBar ? kOptionsMenuBar : kOptionsMenu);
  compileMenuItems(c, isMenuBar);
  checkEndName(c, name);
  if (h.selectable == 0) reportAtPosition(c, Msg::NoSelectableMenuOptions, at);
  redirectGlobalFixups(c, menu.address, c.code.codeLength);
  menu.address = c.code.codeLength;
  menu.flags |= kFlagDefinition | kFlagValueSet;
  int32_t stack = c.body.localsSize + c.body.temps.maxTemp;
  writeMenuRecord(c, menu.name);
  if (h.width > kMenuWidthWarning) reportAtPosition(c, Msg::MenuWidthTooLarge, at);
  writeMapLine(c, kKindMenu, name, c.code.codeLength - start, stack);  // still public under -a
  c.symbols.publicMode = false;
}

namespace {

// The key list a menu's key names come from.
const KeyLevel& menuKeyList(const Compiler& c, const Symbol* keydef) {
  static const KeyLevel kNoKeys;
  if (keydef == nullptr) return c.keys.lists[0];
  size_t index = static_cast<size_t>(keydef->aux);
  return keydef->aux > 0 && index < c.keys.lists.size() ? c.keys.lists[index] : kNoKeys;
}

// One item: the name of a key bound to its command, appended to the code;
// returns the width the menu needs for it (0 without a key).
int32_t addItemKeyName(Compiler& c, const MenuKeyRecord& item) {
  FoundKey found;
  if (!findKeyForBody(c, menuKeyList(c, item.keydef), item.command, item.commandSize, found)) return 0;
  std::string text;
  int shown = keyDisplayText(text, found.first, found.second);
  if (shown == 0) return 0;
  int32_t position = c.code.codeLength;
  if (!codeRoom(c, static_cast<int>(text.size()) + 1)) return 0;
  patchCodeByte(c, item.position, static_cast<uint32_t>(position) & 0xFFu);
  patchCodeByte(c, item.position + 1, static_cast<uint32_t>(position) >> 8 & 0xFFu);
  emitBytes(c, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  emitByte(c, 0);
  c.menus.keyNameBytes += c.code.codeLength - position;
  return item.displayWidth + shown + 3;
}

}  // namespace

// finishMenus: each menu record is followed in the list by the records of
// its items.
void finishMenus(Compiler& c) {
  const std::vector<MenuKeyRecord>& records = c.menus.keyRecords;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!records[i].isMenu) continue;
    int32_t head = records[i].position;
    if (head < 0 || head + static_cast<int32_t>(kMenuHeadSize) > c.code.codeLength) continue;
    int32_t width = c.code.bytes[static_cast<size_t>(head) + kMenuWidthOffset];
    for (size_t j = i + 1; j < records.size() && !records[j].isMenu; ++j)
      width = std::max(width, addItemKeyName(c, records[j]));
    patchCodeByte(c, head + static_cast<int32_t>(kMenuWidthOffset), static_cast<uint32_t>(std::min(width, 255)));
  }
}

}  // namespace orc
