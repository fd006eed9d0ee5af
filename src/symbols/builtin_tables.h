#pragma once
// The editor's vocabulary: the built-in commands that macros call, the
// configuration variables that `config` sections, Set, Query and Toggle
// reach, the predefined `_NAME_` constants and the colour names. All of it is
// constant data (commands.def, arg_lists.def, config_vars.def,
// constants.def); the name indexes are computed at compile time, so nothing
// needs building when a compile starts.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "symbols/value_types.h"

namespace orc {

// One argument of a built-in command or user procedure: what the caller may
// write there (a value type with modifier bits, or a special kind such as
// 0x3000 for a key definition) and how the value is handed to the editor.
struct ArgDesc {
  int32_t type;
  int32_t mode;
};

// An argument list: `count` descriptors at `args`.
struct ArgList {
  int32_t count;
  const ArgDesc* args;

  constexpr std::span<const ArgDesc> view() const { return {args, static_cast<size_t>(count)}; }
};

// The argument kinds the command table uses (type, passing mode). Types
// above the value types combine them with the data-type bits of
// value_types.h (0xC28: by-reference, address slot, string) or name an
// entity kind (0x3000 key definition ... 0x7000 help block).
inline constexpr ArgDesc kArgWord{kTypeInteger, 3};               // integer, pushed as a word
inline constexpr ArgDesc kArgLong{kTypeInteger, 4};               // 32-bit integer: lines, positions, ids, handles, keys
inline constexpr ArgDesc kArgByte{kTypeInteger, 2};               // 0..255: a screen attribute or a byte value
inline constexpr ArgDesc kArgHistory{kTypeInteger, 7};            // a history list number, on the value stack
inline constexpr ArgDesc kArgWordOrEmpty{kTypeInteger, 0x8003};   // may be written empty: -1, "keep as it is"
inline constexpr ArgDesc kArgChar{kTypeChar, 2};                  // a character (first character of a string)
inline constexpr ArgDesc kArgText{kTypeString, 8};                // a string the editor reads
inline constexpr ArgDesc kArgTextValue{kTypeString, 5};           // a string the editor keeps a copy of
inline constexpr ArgDesc kArgFileName{kTypeString, 0x40FF};       // a file or path name in a 255-character work buffer
inline constexpr ArgDesc kArgOptions{kTypeString, 0x4020};        // an option string in a 32-character work buffer
inline constexpr ArgDesc kArgSystemText{0x428, 0xB};              // zero-terminated text for the operating system
inline constexpr ArgDesc kArgStrVar{0xC28, 0x10};                 // a string variable that receives text
inline constexpr ArgDesc kArgBufferVar{0xC28, 0xC};               // a string variable filled as a read buffer
inline constexpr ArgDesc kArgIntVar{0xC12, 8};                    // an integer variable that receives a value
inline constexpr ArgDesc kArgAnyVar{0x800, 1};                    // any variable: its address, left in the accumulator
inline constexpr ArgDesc kArgRegisters{0x100, 8};                 // a register set
inline constexpr ArgDesc kArgProc{0x42, 3};                       // a procedure; left out it is -1
inline constexpr ArgDesc kArgKeyDef{0x3000, 3};
inline constexpr ArgDesc kArgCmdMap{0x4000, 3};
inline constexpr ArgDesc kArgMenu{0x5000, 3};
inline constexpr ArgDesc kArgMenuOrIntVar{0x5C12, 3};
inline constexpr ArgDesc kArgDataDef{0x6000, 3};
inline constexpr ArgDesc kArgHelpDef{0x7000, 3};

// Call forms (`form` & kFormMask) and the repeat-count bit.
inline constexpr uint8_t kFormMask = 31;
inline constexpr uint8_t kFormOrdinary = 0;
inline constexpr uint8_t kFormArgsNext = 1;   // called with arguments, the next record (command + 1) is used
inline constexpr uint8_t kFormQuery = 2;
inline constexpr uint8_t kFormToggle = 3;
inline constexpr uint8_t kFormSet = 4;
inline constexpr uint8_t kFormQueryInt = 5;   // 5..9: QueryInt, QueryStr, SetInt, SetStr, ToggleInt
inline constexpr uint8_t kFormToggleInt = 9;
inline constexpr uint8_t kFormPrintList = 10; // Format, Message, Warn, Write, WriteLine
inline constexpr uint8_t kFormRepeat = 0x40;  // also takes a repeat count as its only argument

// Command codes that the code generator emits by number.
inline constexpr uint16_t kCodeWrite = 274;
inline constexpr uint16_t kCodeWriteLine = 275;
inline constexpr uint16_t kCodeQueryInt = 768;  // 768..772: QueryInt, QueryStr, SetInt, SetStr, ToggleInt
inline constexpr uint16_t kCodeStr = 780;
inline constexpr uint16_t kCodeFormatString = 787;  // unnamed: a string item with a width
inline constexpr uint16_t kCodeFormatNumber = 788;  // unnamed: a number item
inline constexpr uint16_t kCodeFormatBase = 799;    // unnamed: the base of a number item
inline constexpr uint16_t kCodeFormatFill = 800;    // unnamed: the fill character of an item
inline constexpr uint16_t kCodeKeyName = 833;
inline constexpr uint16_t kCodeChrSet = 854;
inline constexpr uint16_t kCodeAddr = 65535;        // read as -1: no call is emitted
inline constexpr uint16_t kCodeCopiedResult = 1024; // a string result from here up is copied after the call
inline constexpr uint16_t kCodeOneByteLimit = 110;  // codes below it are one-byte calls, bindable to keys

struct BuiltinCommand {
  uint8_t restricted;    // 1: known only while a ".si" source is compiled
  const char* name;
  int32_t returnType;    // 0 none, 17 boolean, 18 integer, 36 character, 40 string
  uint8_t resultLength;  // capacity of a string result, 0 without one
  uint16_t code;         // the editor's number, 0 when no call is compiled
  uint8_t form;          // call form | kFormRepeat
  uint8_t optionalArgs;  // trailing arguments that may be left out
  const ArgList* args;   // nullptr: no arguments
  const char* note;      // set for a command the editor no longer supports
};

// Access bits of a configuration variable.
inline constexpr uint16_t kAccessNoSet = 0x01;
inline constexpr uint16_t kAccessNoQuery = 0x02;
inline constexpr uint16_t kAccessNotInConfig = 0x04;
inline constexpr uint16_t kAccessRuntimeSet = 0x08;    // Set calls `slot`, Query calls `slot` + 1
inline constexpr uint16_t kAccessRuntimeQuery = 0x10;  // Query calls `slot`

// The stored settings: 196 integer words and 25 string records, known here
// by their numbers (where they lie is the settings' own layout).
inline constexpr int32_t kSettingsWordCount = 196;
inline constexpr int32_t kStringSettingCount = 25;
inline constexpr int32_t kNoSlot = -1;  // the slot of a setting that no longer exists

struct ConfigVariable {
  uint8_t restricted;
  const char* name;
  uint16_t access;
  int32_t valueType;  // 17 boolean, 18 integer, 40 string
  // A stored setting: the number of its word (integers and booleans) or of
  // its string record (strings). A run-time value (access 0x08 or 0x10): its
  // command code. kNoSlot for a setting that no longer exists.
  int32_t slot;
  const char* note;   // set for a setting the editor no longer uses
};

// A `_NAME_` constant, stored in lower case without the underscores.
struct PredefinedConstant {
  uint8_t length;
  const char* name;
  int32_t value;
};

// The tables, sorted by the upper-case forms of their names (constants in
// their own fixed order).
std::span<const BuiltinCommand> builtinCommands();
std::span<const ConfigVariable> configVariables();
std::span<const PredefinedConstant> predefinedConstants();

// The record's name in lower case, as kept in the name index.
std::string_view lowerCaseCommandName(size_t index);
std::string_view lowerCaseVariableName(size_t index);

// First-letter indexes: entry i is the first record whose name begins with
// the letter 'a' + i; entry 26 is the record count.
std::span<const int16_t, 27> commandLetterIndex();
std::span<const int16_t, 27> variableLetterIndex();

// Looks a name up, without regard to case. A name beginning with '_' is never
// found; a restricted record only while `siMode` is on.
const BuiltinCommand* findBuiltinCommand(std::string_view name, bool siMode);
// The index of the built-in command named `name` (any letter case), whether
// restricted or not, or -1; `hash` is nameHash(name). builtinCommandAt turns
// it into what findBuiltinCommand gives: null for -1, and for a restricted
// command outside `siMode`.
int32_t builtinCommandIndex(std::string_view name, uint32_t hash);
const BuiltinCommand* builtinCommandAt(int32_t index, bool siMode);
const ConfigVariable* findConfigVariable(std::string_view name, bool siMode);

// The `_NAME_` search: `name` is the token's text with its underscores
// removed; compared without regard to case, length first.
const PredefinedConstant* findPredefinedConstant(std::string_view name);

// The word index (0..195) of a stored integer setting, -1 for any other
// variable.
int32_t settingWordIndex(const ConfigVariable& variable);

// The string record (0..24) of a stored string setting; kStringSettingCount
// for a string setting that no longer exists; -1 for any other variable.
int32_t stringSettingNumber(const ConfigVariable& variable);

// The colour names in index order ("black" 0 ... "white" 7) and the words of
// a colour expression.
inline constexpr std::array<std::string_view, 8> kColorNames = {
    "black", "blue", "green", "cyan", "red", "magenta", "yellow", "white"};
inline constexpr std::string_view kColorBlink = "blink";
inline constexpr std::string_view kColorIntense = "intense";
inline constexpr std::string_view kColorBright = "bright";
inline constexpr std::string_view kColorOn = "on";

// The index 0..7 of a colour name compared without regard to case, or -1.
int32_t findColorName(std::string_view name);

}  // namespace orc
