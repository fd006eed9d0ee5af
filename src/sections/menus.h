#pragma once
// Menus and menu bars. A `menu` block describes a pop-up menu, a `menubar`
// block a bar of pull-down menus; each becomes a menu record in the code
// buffer, between the procedures, at the address of the menu's symbol.
// Item commands, computed flags and displayed values are small code bodies
// that the record points to. After the whole compile, finishMenus adds to
// each item the name of a key bound to the same command and widens the
// menu to fit it. The option parser also serves the head of help blocks.
//
// The menu record's layout is format/menu_layout.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/menu_layout.h"

namespace orc {

struct Compiler;
struct Symbol;

// Wider menus may not fit the editor's screen (note 4).
inline constexpr int kMenuWidthWarning = 200;

// The blocks whose options parseMenuOptions reads.
inline constexpr int kOptionsMenu = 1;
inline constexpr int kOptionsMenuBar = 2;
inline constexpr int kOptionsHelp = 4;

// The header state of the menu (or help block) being compiled; cleared at
// the start of every menu, menu bar and help block.
struct MenuHeader {
  uint8_t flagsA = 0;
  uint8_t flagsB = 0;
  uint8_t count = 0;      // items (a help block's height)
  int32_t width = 0;      // grows while the record is written; one byte in the head
  uint8_t history = 0;
  int32_t x = 0;          // 16 bits in the head
  int32_t y = 0;
  Symbol* keydef = nullptr;  // the `keydef` option: the key table whose names are shown
  std::string title;
  bool hasDefaultCommand = false;
  int32_t defaultCommand = 0;  // binding value of the `command` option's body
  int32_t defaultCommandSize = 0;
  int32_t historyBody = -1;    // position of the computed history's body
  int selectable = 0;          // items that are neither dividers nor skipped
};

// One item, kept until the record is written.
struct MenuItem {
  std::string text;  // hotkey markers removed
  std::string help;
  uint32_t itemFlags = 0;
  int32_t command = 0;
  int32_t commandSize = 0;
  int32_t valueBody = -1;
  int32_t valueWidth = 0;
  uint8_t hotkeyPos = 0;  // 1-based position of the hotkey in text, 0 for none
  uint8_t hotkey = 0;
  uint8_t hotkeyUpper = 0;
  int32_t flagsBody = -1;
};

// What finishMenus needs: one record per menu that shows key names, then
// one per item of it with a command.
struct MenuKeyRecord {
  bool isMenu = false;
  int32_t position = 0;     // the menu record, or the item's key-name field
  Symbol* keydef = nullptr; // the key table to search; none: the source's own keys
  int32_t displayWidth = 0; // items: the width the item takes without its key name
  int32_t command = 0;
  int32_t commandSize = 0;
};

struct MenuState {
  MenuHeader header;
  std::vector<MenuItem> items;
  std::vector<MenuKeyRecord> keyRecords;
  int32_t keyNameBytes = 0;  // bytes finishMenus appended (the map's "Menu:" total)
};

// menuBlock -> (menu | menubar) name '(' ')' { option } { item } end [name]
void compileMenu(Compiler& c);
// Clears the header state (menus, menu bars and help blocks).
void clearMenuHeader(Compiler& c);
// option -> word ['=' value]      repeated; also `#` directives between them
// Reads the options accepted in `context` (kOptionsMenu, kOptionsMenuBar or
// kOptionsHelp) into the header state; others are reported (207). Leaves the
// first token that is no option current.
void parseMenuOptions(Compiler& c, int context);
// After the key tables and the global fixups: the key names of the items.
void finishMenus(Compiler& c);
// The option words a block of `context` (kOptions...) accepts, and the flag
// words of a menu item, for the language server's completion.
std::vector<std::string_view> menuOptionWords(int context);
std::vector<std::string_view> menuItemFlagWords();

}  // namespace orc
