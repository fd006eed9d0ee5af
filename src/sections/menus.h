#pragma once
// Menus and menu bars. A `menu` block describes a pop-up menu, a `menubar`
// block a bar of pull-down menus; each becomes a menu record in the code
// buffer, between the procedures, at the address of the menu's symbol.
// Item commands, computed flags and displayed values are small code bodies
// that the record points to. After the whole compile, finishMenus adds to
// each item the name of a key bound to the same command and widens the
// menu to fit it. The option parser also serves the head of help blocks.
//
// Menu record, all numbers little-endian:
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
#include <string>
#include <vector>

namespace orc {

struct Compiler;
struct Symbol;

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

}  // namespace orc
