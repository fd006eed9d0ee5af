#include "symbols/builtin_tables.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "platform/paths.h"
#include "symbols/name_hash.h"

namespace orc {
namespace {

// ---- Argument lists -------------------------------------------------------

enum class ArgListId : uint8_t {
  None,
#define ARG_LIST(id, ...) id,
#include "symbols/arg_lists.def"
#undef ARG_LIST
};

#define ARG_LIST(id, ...) constexpr ArgDesc k##id##Descriptors[] = {__VA_ARGS__};
#include "symbols/arg_lists.def"
#undef ARG_LIST

constexpr ArgList kArgLists[] = {
    {0, nullptr},
#define ARG_LIST(id, ...) {static_cast<int32_t>(std::size(k##id##Descriptors)), k##id##Descriptors},
#include "symbols/arg_lists.def"
#undef ARG_LIST
};

// The list a command record points at; None has no list at all.
constexpr const ArgList* argList(ArgListId id) {
  return id == ArgListId::None ? nullptr : &kArgLists[static_cast<size_t>(id)];
}

// ---- The tables -----------------------------------------------------------

constexpr BuiltinCommand kCommands[] = {
#define BUILTIN(restricted, name, returnType, resultLength, code, form, optionalArgs, args, note) \
  {restricted, name, returnType, resultLength, code, form, optionalArgs, argList(ArgListId::args), note},
#include "symbols/commands.def"
#undef BUILTIN
};

// Slot of word k of the settings.
constexpr int32_t settingWord(int32_t k) { return k; }

// Slot of string record i of the settings.
constexpr int32_t settingText(int32_t i) { return i; }

// Slot of a run-time value: the command code the editor runs for it.
constexpr int32_t runtimeCode(int32_t code) { return code; }

constexpr ConfigVariable kVariables[] = {
#define CONFIG_VAR(restricted, name, access, valueType, slot, note) \
  {restricted, name, access, valueType, slot, note},
#include "symbols/config_vars.def"
#undef CONFIG_VAR
};

constexpr PredefinedConstant kConstants[] = {
#define CONSTANT(name, value) {static_cast<uint8_t>(std::string_view(name).size()), name, value},
#include "symbols/constants.def"
#undef CONSTANT
};

constexpr bool isRuntimeValue(const ConfigVariable& variable) {
  return (variable.access & (kAccessRuntimeSet | kAccessRuntimeQuery)) != 0;
}

// The string record of a stored string setting, kStringSettingCount for one
// that no longer exists, or -1.
constexpr int32_t stringRecordOf(const ConfigVariable& variable) {
  if (variable.valueType != 40 || isRuntimeValue(variable)) return -1;
  if (variable.slot == kNoSlot) return kStringSettingCount;
  return variable.slot >= 0 && variable.slot < kStringSettingCount ? variable.slot : -1;
}

// The word of a stored integer or boolean setting, or -1.
constexpr int32_t wordOf(const ConfigVariable& variable) {
  if (variable.valueType == 40 || isRuntimeValue(variable)) return -1;
  return variable.slot >= 0 && variable.slot < kSettingsWordCount ? variable.slot : -1;
}

// ---- Name order -----------------------------------------------------------


// The order of the tables: the upper-case character codes decide at the first
// difference, and a prefix sorts lower. Negative, 0 or positive.
constexpr int compareUpperCase(std::string_view left, std::string_view right) {
  size_t common = left.size() < right.size() ? left.size() : right.size();
  for (size_t i = 0; i < common; ++i) {
    auto a = static_cast<unsigned char>(upperAscii(left[i]));
    auto b = static_cast<unsigned char>(upperAscii(right[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

// Equality without regard to case.
constexpr bool equalsIgnoringCase(std::string_view left, std::string_view right) {
  return left.size() == right.size() && compareUpperCase(left, right) == 0;
}

// ---- Name indexes ---------------------------------------------------------

// 32 characters per lower-case name: the longest name has 30.
constexpr size_t kNameEntrySize = 32;

template <size_t N>
struct NameIndex {
  std::array<std::array<char, kNameEntrySize>, N> lowerNames{};
  std::array<int16_t, 27> firstLetter{};
  size_t indexed = 0;  // records reached by the letter walk; N when all begin with a letter
};

// Walks the letters a..z: each letter's entry is the current record, and the
// records beginning with it are copied in lower case. Entry 26 is the count.
template <typename Record, size_t N>
constexpr NameIndex<N> buildNameIndex(const Record (&records)[N]) {
  NameIndex<N> index;
  size_t current = 0;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    index.firstLetter[static_cast<size_t>(letter - 'a')] = static_cast<int16_t>(current);
    while (current < N && lowerAscii(records[current].name[0]) == letter) {
      std::string_view name = records[current].name;
      for (size_t i = 0; i < name.size() && i + 1 < kNameEntrySize; ++i)
        index.lowerNames[current][i] = lowerAscii(name[i]);
      ++current;
    }
  }
  index.firstLetter[26] = static_cast<int16_t>(N);
  index.indexed = current;
  return index;
}

constexpr auto kCommandIndex = buildNameIndex(kCommands);
constexpr auto kVariableIndex = buildNameIndex(kVariables);

// ---- Checks of the command table ------------------------------------------

// The record named `name` (exact spelling), or nullptr.
constexpr const BuiltinCommand* commandNamed(std::string_view name) {
  for (const BuiltinCommand& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

// The number of records for which `test` holds.
template <typename Record, size_t N, typename Test>
constexpr int countWhere(const Record (&records)[N], Test test) {
  int count = 0;
  for (const Record& record : records) count += test(record) ? 1 : 0;
  return count;
}

// The length of the longest name in `records`.
template <typename Record, size_t N>
constexpr size_t longestName(const Record (&records)[N]) {
  size_t longest = 0;
  for (const Record& record : records) longest = std::max(longest, std::string_view(record.name).size());
  return longest;
}

// The first position where the order of `records` breaks, or -1.
template <typename Record, size_t N>
constexpr int firstUnsorted(const Record (&records)[N]) {
  for (size_t i = 1; i < N; ++i)
    if (compareUpperCase(records[i - 1].name, records[i].name) >= 0) return static_cast<int>(i);
  return -1;
}

// True when the record after the form-1 record at `i` is its variant with
// arguments: the same name followed by "+", or isAutoLoaded2.
constexpr bool pairedWithNext(size_t i) {
  if (i + 1 >= std::size(kCommands)) return false;
  std::string_view plain = kCommands[i].name;
  std::string_view next = kCommands[i + 1].name;
  bool named = plain == "isAutoLoaded" ? next == "isAutoLoaded2"
                                       : next.size() == plain.size() + 1 && next.substr(0, plain.size()) == plain &&
                                             next.back() == '+';
  return named && kCommands[i].args == nullptr && kCommands[i + 1].args != nullptr &&
         (kCommands[i + 1].form & kFormMask) == kFormOrdinary;
}

// The first form-1 record not followed by its variant, or -1; `pairs`
// receives the number of pairs.
constexpr int firstUnpairedForm1(int& pairs) {
  pairs = 0;
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    if ((kCommands[i].form & kFormMask) != kFormArgsNext) continue;
    if (!pairedWithNext(i)) return static_cast<int>(i);
    ++pairs;
  }
  return -1;
}

constexpr int countForm1Pairs() {
  int pairs = 0;
  return firstUnpairedForm1(pairs) == -1 ? pairs : -1;
}

// True for a code no record may take: the unnamed print-list routines.
constexpr bool isReservedCode(int32_t code) { return code == 787 || code == 788 || code == 799 || code == 800; }

// True when `command`'s code lies where the numbering puts it: 0 or Addr's
// 65535, a one-byte code only for a call without arguments, otherwise a
// two-byte code of 256..1404 that is not reserved; string results on the
// side of 1024 that their copying needs is the table's choice.
constexpr bool codeInRange(const BuiltinCommand& command) {
  int32_t code = command.code;
  if (code == 0 || code == kCodeAddr) return true;
  if (code < kCodeOneByteLimit) return command.args == nullptr && (command.form & kFormMask) <= kFormArgsNext;
  return code >= 256 && code <= 1404 && !isReservedCode(code);
}

// The first command whose code breaks the numbering or repeats another
// non-zero code, or -1.
constexpr int firstBadCode() {
  std::array<bool, 1405> used{};
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    const BuiltinCommand& command = kCommands[i];
    if (!codeInRange(command)) return static_cast<int>(i);
    if (command.code == 0 || command.code == kCodeAddr) continue;
    if (used[command.code]) return static_cast<int>(i);
    used[command.code] = true;
  }
  return -1;
}

// The capacity a command's string result gets.
constexpr uint8_t expectedResultLength(std::string_view name) {
  constexpr std::string_view k12[] = {"FFDateStr", "FFTimeStr", "GetDateStr", "GetTimeStr", "PBDateStr", "PBTimeStr"};
  for (std::string_view shortDate : k12)
    if (name == shortDate) return 12;
  if (name == "ChrSet" || name == "Str") return 32;
  if (name == "DecodeDTA" || name == "DecodePickBuffer") return 80;
  if (name == "FFSizeStr" || name == "PBSizeStr") return 15;
  if (name == "VersionStr") return 23;
  return 255;
}

// The first record whose result length, optional count, repeat bit or note
// does not fit its other fields, or -1.
constexpr int firstInconsistentRecord() {
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    const BuiltinCommand& command = kCommands[i];
    uint8_t length = command.returnType == 40 ? expectedResultLength(command.name) : 0;
    int32_t count = command.args == nullptr ? 0 : command.args->count;
    bool repeatable = (command.form & kFormRepeat) == 0 ||
                      (command.args == nullptr && (command.form & kFormMask) == kFormOrdinary);
    bool unsupported = command.note != nullptr;
    if (command.resultLength != length || command.optionalArgs > count || !repeatable ||
        (command.form & ~(kFormMask | kFormRepeat)) != 0 || (command.form & kFormMask) > kFormPrintList ||
        (unsupported && command.code != 0))
      return static_cast<int>(i);
  }
  return -1;
}

// True when the named command has the code and form given.
constexpr bool fixedAs(std::string_view name, uint16_t code, uint8_t form) {
  const BuiltinCommand* command = commandNamed(name);
  return command != nullptr && command->code == code && command->form == form;
}

// True when the named command is a print list with a call of its own.
constexpr bool isPrintList(std::string_view name) {
  const BuiltinCommand* command = commandNamed(name);
  return command != nullptr && command->form == kFormPrintList && command->code != 0;
}

// True when the named command takes exactly the arguments given.
constexpr bool takesExactly(std::string_view name, std::initializer_list<ArgDesc> expected, uint8_t optional) {
  const BuiltinCommand* command = commandNamed(name);
  if (command == nullptr || command->args == nullptr || command->optionalArgs != optional) return false;
  if (static_cast<size_t>(command->args->count) != expected.size()) return false;
  size_t i = 0;
  for (const ArgDesc& desc : expected) {
    if (command->args->args[i].type != desc.type || command->args->args[i].mode != desc.mode) return false;
    ++i;
  }
  return true;
}

static_assert(std::size(kCommands) == 809);
constexpr auto returning = [](int32_t type) { return [type](const BuiltinCommand& c) { return c.returnType == type; }; };
static_assert(countWhere(kCommands, returning(0)) == 154 && countWhere(kCommands, returning(17)) == 324);
static_assert(countWhere(kCommands, returning(18)) == 251 && countWhere(kCommands, returning(36)) == 1);
static_assert(countWhere(kCommands, returning(40)) == 79);
static_assert(countWhere(kCommands, [](const BuiltinCommand& c) { return c.restricted != 0; }) == 63);
static_assert(countWhere(kCommands, [](const BuiltinCommand& c) { return c.note != nullptr; }) == 14);
static_assert(firstUnsorted(kCommands) == -1);
static_assert(kCommandIndex.indexed == std::size(kCommands), "every command name begins with a letter");
static_assert(countForm1Pairs() == 64);
static_assert(firstBadCode() == -1);
static_assert(firstInconsistentRecord() == -1);
static_assert(countWhere(kCommands, [](const BuiltinCommand& c) { return c.optionalArgs == 6; }) == 1);
static_assert(countWhere(kCommands, [](const BuiltinCommand& c) { return c.optionalArgs <= 3; }) == 808);
static_assert(longestName(kCommands) < kNameEntrySize && longestName(kVariables) < kNameEntrySize);
static_assert(fixedAs("Write", kCodeWrite, kFormPrintList) && fixedAs("WriteLine", kCodeWriteLine, kFormPrintList));
static_assert(fixedAs("Format", 0, kFormPrintList) && isPrintList("Message") && isPrintList("Warn"));
static_assert(fixedAs("QueryInt", 768, 5) && fixedAs("QueryStr", 769, 6) && fixedAs("SetInt", 770, 7));
static_assert(fixedAs("SetStr", 771, 8) && fixedAs("ToggleInt", 772, 9));
static_assert(fixedAs("Query", 0, kFormQuery) && fixedAs("Toggle", 0, kFormToggle) && fixedAs("Set", 0, kFormSet));
static_assert(fixedAs("Str", kCodeStr, 0) && fixedAs("KeyName", kCodeKeyName, 0) && fixedAs("ChrSet", kCodeChrSet, 0));
static_assert(fixedAs("Addr", kCodeAddr, 0) && fixedAs("Unknown", 0, 0));
static_assert(takesExactly("AbandonEditor", {{0x12, 3}}, 1));
static_assert(takesExactly("AddFileToRing", {{0x28, 0x40FF}, {0x12, 3}, {0x12, 3}, {0x12, 3}}, 3));
static_assert(takesExactly("Ask", {{0x28, 8}, {0xC28, 0x10}, {0x12, 7}}, 1));
static_assert(takesExactly("Addr", {{0x800, 1}}, 0));
static_assert(takesExactly("Str", {{0x12, 4}, {0x12, 3}}, 1) && takesExactly("KeyName", {{0x12, 3}}, 0));
static_assert(takesExactly("ChrSet", {{0x28, 5}}, 0));

// ---- Checks of the configuration variables --------------------------------

// True when `code` is some command's code.
constexpr bool isCommandCode(int32_t code) {
  for (const BuiltinCommand& command : kCommands)
    if (command.code == code) return true;
  return false;
}

// True when a stored setting's slot is a word (integer and boolean) or a
// string record (strings) of the settings.
constexpr bool storedSlotFits(const ConfigVariable& variable) {
  if (variable.valueType == 40) return variable.slot != kNoSlot && stringRecordOf(variable) >= 0;
  return wordOf(variable) >= 0;
}

// The first variable whose slot does not fit its access bits, whose run-time
// code is taken by a command or another value, or -1.
constexpr int firstBadSlot() {
  std::array<bool, 1405> used{};
  for (size_t i = 0; i < std::size(kVariables); ++i) {
    const ConfigVariable& variable = kVariables[i];
    bool setAlso = (variable.access & kAccessRuntimeSet) != 0;
    if ((variable.access & (kAccessRuntimeSet | kAccessRuntimeQuery)) == 0) {
      bool fits = variable.note != nullptr ? variable.slot == kNoSlot : storedSlotFits(variable);
      if (!fits) return static_cast<int>(i);
      continue;
    }
    for (int32_t code = variable.slot; code <= variable.slot + (setAlso ? 1 : 0); ++code) {
      if (code < 256 || code > 1404 || isReservedCode(code) || isCommandCode(code) || used[code])
        return static_cast<int>(i);
      used[code] = true;
    }
  }
  return -1;
}

static_assert(std::size(kVariables) == 281);
constexpr auto valued = [](int32_t type) { return [type](const ConfigVariable& v) { return v.valueType == type; }; };
constexpr auto accessed = [](uint16_t access) { return [access](const ConfigVariable& v) { return v.access == access; }; };
static_assert(countWhere(kVariables, valued(17)) == 54 && countWhere(kVariables, valued(18)) == 198);
static_assert(countWhere(kVariables, valued(40)) == 29);
static_assert(countWhere(kVariables, [](const ConfigVariable& v) { return v.restricted != 0; }) == 8);
static_assert(countWhere(kVariables, accessed(1)) == 2 && countWhere(kVariables, accessed(3)) == 17);
static_assert(countWhere(kVariables, accessed(4)) == 7 && countWhere(kVariables, accessed(5)) == 1);
static_assert(countWhere(kVariables, accessed(16)) == 20 && countWhere(kVariables, accessed(24)) == 10);
static_assert(countWhere(kVariables, accessed(0)) == 224);
static_assert(countWhere(kVariables, [](const ConfigVariable& v) { return v.note != nullptr; }) == 40);
static_assert(firstUnsorted(kVariables) == -1);
static_assert(kVariableIndex.indexed == std::size(kVariables), "every variable name begins with a letter");
static_assert(firstBadSlot() == -1);

// ---- Checks of the predefined constants -----------------------------------

// The first constant that is not stored in lower case without underscores
// or whose name repeats an earlier one, or -1.
constexpr int firstBadConstant() {
  for (size_t i = 0; i < std::size(kConstants); ++i) {
    std::string_view name = kConstants[i].name;
    for (char ch : name)
      if (ch == '_' || lowerAscii(ch) != ch) return static_cast<int>(i);
    for (size_t j = 0; j < i; ++j)  // length first, as the lexer's search compares
      if (kConstants[j].length == kConstants[i].length && name == kConstants[j].name) return static_cast<int>(i);
  }
  return -1;
}

static_assert(std::size(kConstants) == 432);
static_assert(firstBadConstant() == -1);

// ---- Hash indexes of the names, laid out at compile time --------------------

// Slots for `count` names: a power of two, at least four times as many, so
// that few searches step past their first slot.
constexpr size_t indexSlots(size_t count) {
  size_t slots = 1;
  while (slots < 4 * count) slots *= 2;
  return slots;
}

// Only names that begin with a letter are ever looked up.
constexpr bool beginsWithLetter(std::string_view name) {
  char first = lowerAscii(name.empty() ? '\0' : name[0]);
  return first >= 'a' && first <= 'z';
}

constexpr std::string_view commandName(size_t i) { return kCommands[i].name; }
constexpr bool commandIndexed(size_t i) { return beginsWithLetter(kCommands[i].name); }
constexpr std::string_view variableName(size_t i) { return kVariables[i].name; }
constexpr bool variableIndexed(size_t i) { return beginsWithLetter(kVariables[i].name); }
constexpr std::string_view constantName(size_t i) { return kConstants[i].name; }
constexpr bool constantIndexed(size_t) { return true; }

constexpr auto kCommandHashIndex =
    buildNameHashIndex<indexSlots(std::size(kCommands))>(std::size(kCommands), commandName, commandIndexed);
constexpr auto kVariableHashIndex =
    buildNameHashIndex<indexSlots(std::size(kVariables))>(std::size(kVariables), variableName, variableIndexed);
constexpr auto kConstantHashIndex =
    buildNameHashIndex<indexSlots(std::size(kConstants))>(std::size(kConstants), constantName, constantIndexed);

static_assert(everyNameFindsItself(kCommandHashIndex, std::size(kCommands), commandName, commandIndexed));
static_assert(everyNameFindsItself(kVariableHashIndex, std::size(kVariables), variableName, variableIndexed));
static_assert(everyNameFindsItself(kConstantHashIndex, std::size(kConstants), constantName, constantIndexed));
static_assert(kCommandHashIndex.longestProbe <= 12 && kVariableHashIndex.longestProbe <= 12 &&
              kConstantHashIndex.longestProbe <= 12);

// The record of `name` through its table's hash index; a restricted record
// counts only in `siMode`.
template <typename Record, size_t N, size_t Slots, typename NameOf>
const Record* findByHash(const Record (&records)[N], const NameHashIndex<Slots>& index, NameOf nameOf,
                         std::string_view name, bool siMode) {
  if (!beginsWithLetter(name)) return nullptr;
  int record = findInNameHashIndex(index, nameHash(name), name, nameOf);
  if (record < 0) return nullptr;
  const Record& found = records[record];
  return found.restricted != 0 && !siMode ? nullptr : &found;
}

}  // namespace

std::span<const BuiltinCommand> builtinCommands() { return kCommands; }
std::span<const ConfigVariable> configVariables() { return kVariables; }
std::span<const PredefinedConstant> predefinedConstants() { return kConstants; }

std::string_view lowerCaseCommandName(size_t index) {
  return index < std::size(kCommands) ? std::string_view(kCommandIndex.lowerNames[index].data()) : std::string_view();
}

std::string_view lowerCaseVariableName(size_t index) {
  return index < std::size(kVariables) ? std::string_view(kVariableIndex.lowerNames[index].data()) : std::string_view();
}

std::span<const int16_t, 27> commandLetterIndex() { return kCommandIndex.firstLetter; }
std::span<const int16_t, 27> variableLetterIndex() { return kVariableIndex.firstLetter; }

const BuiltinCommand* findBuiltinCommand(std::string_view name, bool siMode) {
  return findByHash(kCommands, kCommandHashIndex, commandName, name, siMode);
}

int32_t builtinCommandIndex(std::string_view name, uint32_t hash) {
  if (!beginsWithLetter(name)) return -1;
  return findInNameHashIndex(kCommandHashIndex, hash, name, commandName);
}

const BuiltinCommand* builtinCommandAt(int32_t index, bool siMode) {
  if (index < 0 || static_cast<size_t>(index) >= std::size(kCommands)) return nullptr;
  const BuiltinCommand& found = kCommands[index];
  return found.restricted != 0 && !siMode ? nullptr : &found;
}

const ConfigVariable* findConfigVariable(std::string_view name, bool siMode) {
  return findByHash(kVariables, kVariableHashIndex, variableName, name, siMode);
}

const PredefinedConstant* findPredefinedConstant(std::string_view name) {
  int record = findInNameHashIndex(kConstantHashIndex, nameHash(name), name, constantName);
  return record >= 0 ? &kConstants[record] : nullptr;
}

int32_t settingWordIndex(const ConfigVariable& variable) { return wordOf(variable); }

int32_t stringSettingNumber(const ConfigVariable& variable) { return stringRecordOf(variable); }

int32_t findColorName(std::string_view name) {
  for (size_t i = 0; i < kColorNames.size(); ++i)
    if (equalsIgnoringCase(kColorNames[i], name)) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace orc
