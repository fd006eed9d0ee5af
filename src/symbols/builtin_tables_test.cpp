/*
 * Compares the constant command, variable, constant and colour tables with their lookup functions
 * and with hand-written expectations. The lookup tests feed records back through the find
 * functions and compare addresses, so a duplicate name or a record the search misses shows up as a
 * wrong pointer. The record, call-shape and configuration tests pin chosen fields, and a
 * parameterized test takes sample macro calls through the step from a plain record to the one that
 * holds its arguments. The tests share no mutable state, so their order does not matter.
 */
#include "symbols/builtin_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orc {
namespace {

// Folds ASCII letters only and ignores the C locale: "GotoLine+" becomes "gotoline+", with digits,
// '+' and bytes above 127 left as they are. The expected spellings are thus made here and not by
// the code being tested.
std::string lower(std::string_view name) {
  std::string result(name);
  for (char& ch : result)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return result;
}

// The reverse of lower(). Constants are stored in lower case, so looking them up by their
// upper-case form makes the search really fold letters.
std::string upper(std::string_view name) {
  std::string result(name);
  for (char& ch : result)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return result;
}

// ---- Lookup by name -------------------------------------------------------

TEST(BuiltinTablesLookup, EveryCommandIsFoundInAnyLetterCase) {
  // Must iterate by reference: the expectations compare addresses, and a copied record would never
  // equal the table's own.
  for (const BuiltinCommand& command : builtinCommands()) {
    SCOPED_TRACE(command.name);
    // siMode is on so that restricted records are found as well; with it off they would give null.
    EXPECT_EQ(findBuiltinCommand(command.name, true), &command);
    EXPECT_EQ(findBuiltinCommand(lower(command.name), true), &command);
    EXPECT_EQ(findBuiltinCommand(upper(command.name), true), &command);
  }
}

TEST(BuiltinTablesLookup, EveryVariableIsFoundInAnyLetterCase) {
  for (const ConfigVariable& variable : configVariables()) {
    SCOPED_TRACE(variable.name);
    // Two records under one name would fail here, since the search can return only one of the two
    // addresses.
    EXPECT_EQ(findConfigVariable(variable.name, true), &variable);
    EXPECT_EQ(findConfigVariable(lower(variable.name), true), &variable);
    EXPECT_EQ(findConfigVariable(upper(variable.name), true), &variable);
  }
}

TEST(BuiltinTablesLookup, RestrictedNamesAreUnknownOutsideSiMode) {
  for (const BuiltinCommand& command : builtinCommands()) {
    SCOPED_TRACE(command.name);
    // Tests both directions: an unrestricted record must still be found with the flag off, and a
    // restricted one must vanish.
    EXPECT_EQ(findBuiltinCommand(command.name, false), command.restricted ? nullptr : &command);
  }
  for (const ConfigVariable& variable : configVariables()) {
    SCOPED_TRACE(variable.name);
    EXPECT_EQ(findConfigVariable(variable.name, false), variable.restricted ? nullptr : &variable);
  }
  // The loops above would also pass if no record were marked restricted. These four lines name one
  // restricted command and one restricted variable, so the flag itself is pinned.
  EXPECT_EQ(findBuiltinCommand("QueryInt", false), nullptr);
  ASSERT_NE(findBuiltinCommand("queryint", true), nullptr);
  EXPECT_EQ(findConfigVariable("PathToExe", false), nullptr);
  EXPECT_NE(findConfigVariable("pathtoexe", true), nullptr);
}

TEST(BuiltinTablesLookup, NamesOutsideTheTablesAreNotFound) {
  // Edge cases of a first-letter search: a leading underscore, an empty name, a leading digit, a
  // real name one character short or long, a bare prefix, and a name past the end of the table.
  // "\xC9" is negative where char is signed, so turning it into a letter index without a range
  // check would read outside the 27 entries.
  const char* const names[] = {"_GotoLine", "_abandoneditor", "_", "", "1Up", "GotoLin", "GotoLinee",
                               "Abandon", "ZZZ", "isAutoLoaded3", "Up_", "\xC9"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(findBuiltinCommand(name, true), nullptr);
    EXPECT_EQ(findConfigVariable(name, true), nullptr);
  }
  // The list above has underscore forms of command names only; this one would match a real
  // variable if the underscore were skipped.
  EXPECT_EQ(findConfigVariable("_TabWidth", true), nullptr);
  EXPECT_EQ(findConfigVariable("GotoLine", true), nullptr);  // a command, not a variable
  EXPECT_EQ(findBuiltinCommand("TabWidth", true), nullptr);  // a variable, not a command
}

TEST(BuiltinTablesLookup, NameIndexHoldsLowerCaseNamesByFirstLetter) {
  // Generic so that both tables go through the same checks. An ASSERT in here returns from the
  // lambda alone, so a failure in the command table does not keep the variable table from being
  // checked.
  auto check = [](auto records, std::span<const int16_t, 27> letters, auto lowerName) {
    // The closing entry lets the loop read letter + 1 for 'z' too, without a special case.
    ASSERT_EQ(letters[26], static_cast<int16_t>(records.size()));
    for (int letter = 0; letter < 26; ++letter) {
      // Equal neighbours are allowed: they form an empty range, meaning that no name starts with
      // that letter.
      ASSERT_LE(letters[letter], letters[letter + 1]);
      for (int i = letters[letter]; i < letters[letter + 1]; ++i) {
        std::string_view name = records[i].name;
        EXPECT_EQ(lowerName(i), lower(name));
        EXPECT_EQ(lower(name.substr(0, 1))[0], 'a' + letter) << name;
      }
    }
  };
  check(builtinCommands(), commandLetterIndex(), lowerCaseCommandName);
  check(configVariables(), variableLetterIndex(), lowerCaseVariableName);
  EXPECT_EQ(lowerCaseCommandName(commandLetterIndex()[0]), "abandoneditor");
  // The distance between neighbouring entries is the number of names under a letter, here exactly
  // one; for j below it is zero.
  EXPECT_EQ(commandLetterIndex()['y' - 'a'] + 1, commandLetterIndex()['z' - 'a']);  // only YesNo
  EXPECT_EQ(variableLetterIndex()['j' - 'a'], variableLetterIndex()['k' - 'a']);    // no variable starts with j
}

// ---- Records --------------------------------------------------------------

TEST(BuiltinTablesRecords, CallWithArgumentsUsesTheNextRecord) {
  struct Pair { const char* plain; const char* withArgs; };
  // The partner is found by position, not by its name: "isAutoLoaded2" has no '+' but still has to
  // stand directly after "isAutoLoaded". A record inserted between the two would break the call
  // form.
  const Pair pairs[] = {{"AbandonFile", "AbandonFile+"}, {"Lower", "Lower+"}, {"isAutoLoaded", "isAutoLoaded2"},
                        {"GetTime", "GetTime+"}};
  for (const Pair& pair : pairs) {
    const BuiltinCommand* plain = findBuiltinCommand(pair.plain, false);
    ASSERT_NE(plain, nullptr) << pair.plain;
    // The mask drops the repeat bit, so a form of 0x41 still counts as kFormArgsNext (0x41 & 31 =
    // 1).
    EXPECT_EQ(plain->form & kFormMask, kFormArgsNext);
    EXPECT_EQ(plain->args, nullptr);
    EXPECT_STREQ(plain[1].name, pair.withArgs);
    EXPECT_NE(plain[1].args, nullptr);
  }
  // The two records of a pair are independent in their result too: without arguments Lower returns
  // nothing, with them it returns a string.
  EXPECT_EQ(findBuiltinCommand("Lower", false)->returnType, 0);
  EXPECT_EQ(findBuiltinCommand("Lower+", false)->returnType, 40);
}

TEST(BuiltinTablesRecords, UnsupportedCommandsCarryTheirNotes) {
  struct Case { const char* name; const char* note; };
  // Three states of a note: text that names a replacement, an empty string for an unsupported
  // command without advice, and null for a supported one. Support therefore has to be tested
  // against null, not against emptiness.
  const Case cases[] = {{"FindFirst", "See FindFirstFile() command"},
                        {"DecodeDTA", "See FFName() and related functions"},
                        {"SetDTA", "See FindFirstFile() and related functions"},
                        {"OutWord", ""}, {"ExecCmd", ""}, {"GotoLine", nullptr}};
  for (const Case& c : cases) {
    const BuiltinCommand* command = findBuiltinCommand(c.name, true);
    ASSERT_NE(command, nullptr) << c.name;
    if (c.note == nullptr) {
      EXPECT_EQ(command->note, nullptr) << c.name;
    } else {
      ASSERT_NE(command->note, nullptr) << c.name;
      EXPECT_STREQ(command->note, c.note);
      // An unsupported command keeps its name in the table but has no editor number, so no call
      // can be compiled for it.
      EXPECT_EQ(command->code, 0) << c.name;
    }
  }
}

TEST(BuiltinTablesRecords, StringResultsReserveTheirCapacity) {
  struct Case { const char* name; uint8_t length; };
  // 255 is the largest capacity the one-byte field can hold. "Upper" and "Upper+" differ because
  // only the record with arguments yields a string.
  const Case cases[] = {{"ChrSet", 32}, {"Str", 32}, {"DecodePickBuffer", 80}, {"GetTimeStr", 12}, {"PBSizeStr", 15},
                        {"VersionStr", 23}, {"CurrFilename", 255}, {"Upper+", 255}, {"Upper", 0}, {"CurrLine", 0}};
  for (const Case& c : cases) {
    const BuiltinCommand* command = findBuiltinCommand(c.name, true);
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(command->resultLength, c.length) << c.name;
  }
}

// ---- Typical calls --------------------------------------------------------

// One call as a macro writer puts it in a macro: the command written, the
// number of arguments written, the record it compiles, and what the record
// asks for.
struct TypicalCall {
  // Used as a label in failure output; it is not parsed, so the other fields have to be kept in
  // step with it by hand.
  const char* source;
  const char* command;
  // A place left empty counts as written: "SetVideoRowsCols(50, )" has 2.
  int written;
  // Equals `command` unless that record has the form kFormArgsNext; then it is the name of the
  // following record.
  const char* record;
  // The record's whole list, including arguments the sample call omits: EditFile("readme.txt")
  // writes one but lists two.
  std::vector<ArgDesc> args;
  int optional;
};

// Each command may appear in one row only, because its name becomes the name of the test case.
const TypicalCall kTypicalCalls[] = {
    {"GotoLine(lineNo)", "GotoLine", 1, "GotoLine+", {kArgLong}, 0},
    {"GotoColumn(CurrCol() + 4)", "GotoColumn", 1, "GotoColumn+", {kArgLong}, 0},
    {"if Find(word, \"iw\")", "Find", 2, "Find+", {kArgText, kArgOptions}, 1},
    {"if lFind(\"^end\", \"gx\")", "lFind", 2, "lFind", {kArgText, kArgOptions}, 1},
    {"Replace(\"teh\", \"the\", \"gn\")", "Replace", 3, "Replace+", {kArgText, kArgText, kArgOptions}, 1},
    {"if isWord(CurrChar())", "isWord", 1, "isWord+", {kArgChar}, 0},
    {"while isDigit(s[i])", "isDigit", 1, "isDigit+", {kArgChar}, 0},
    {"if not isAutoLoaded(\"spell\")", "isAutoLoaded", 1, "isAutoLoaded2", {kArgText}, 0},
    {"EditFile(\"readme.txt\")", "EditFile", 1, "EditFile+", {kArgFileName, kArgWord}, 1},
    {"SaveAs(newName, _OVERWRITE_)", "SaveAs", 2, "SaveAs+", {kArgFileName, kArgWord}, 1},
    {"InsertLine(\"// end of file\")", "InsertLine", 1, "InsertLine+", {kArgText, kArgLong}, 1},
    {"if Ask(\"Find what:\", answer, _FIND_HISTORY_)", "Ask", 3, "Ask", {kArgText, kArgStrVar, kArgHistory}, 1},
    {"MarkLine(first, last)", "MarkLine", 2, "MarkLine+", {kArgLong, kArgLong}, 0},
    {"PushKey(<Enter>)", "PushKey", 1, "PushKey", {kArgLong}, 0},
    {"s = SubStr(line, 1, 8)", "SubStr", 3, "SubStr", {kArgText, kArgWord, kArgWord}, 1},
    {"n = Pos(\".\", fn)", "Pos", 2, "Pos", {kArgText, kArgText, kArgWord}, 1},
    {"n = Val(GetText(1, 5))", "Val", 1, "Val", {kArgText, kArgWord}, 1},
    {"s = GetText(1, CurrLineLen())", "GetText", 2, "GetText", {kArgWord, kArgWord}, 0},
    {"Hook(_ON_CHANGING_FILES_, OnChangingFiles)", "Hook", 2, "Hook", {kArgWord, kArgProc}, 0},
    {"Enable(ListKeys)", "Enable", 1, "Enable", {kArgKeyDef, kArgWord}, 1},
    {"SetMenuBar(MainBar)", "SetMenuBar", 1, "SetMenuBar", {kArgMenuOrIntVar}, 0},
    {"PutStrXY(1, 1, \"Saving...\")", "PutStrXY", 3, "PutStrXY", {kArgWord, kArgWord, kArgText}, 0},
    {"h = fOpen(name, _OPEN_READONLY_)", "fOpen", 2, "fOpen", {kArgSystemText, kArgWord}, 1},
    {"ChDir(SplitPath(CurrFilename(), _DRIVE_ | _PATH_))", "ChDir", 1, "ChDir", {kArgSystemText}, 0},
    {"SplitPath(CurrFilename(), _NAME_)", "SplitPath", 2, "SplitPath", {kArgText, kArgWord}, 0},
    {"GotoBufferId(id)", "GotoBufferId", 1, "GotoBufferId", {kArgLong}, 0},
    {"p = Addr(buffer)", "Addr", 1, "Addr", {kArgAnyVar}, 0},
    {"InsertData(LicenseText)", "InsertData", 1, "InsertData", {kArgDataDef}, 0},
    {"AddHistoryStr(s, _FIND_HISTORY_)", "AddHistoryStr", 2, "AddHistoryStr", {kArgTextValue, kArgHistory}, 0},
    {"GetDate(year, month, day, dayOfWeek)", "GetDate", 4, "GetDate", {kArgIntVar, kArgIntVar, kArgIntVar, kArgIntVar}, 1},
    {"SetVideoRowsCols(50, )", "SetVideoRowsCols", 2, "SetVideoRowsCols", {kArgWordOrEmpty, kArgWordOrEmpty}, 1},
};

// GoogleTest finds this overload through the parameter's namespace and prints the macro text;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TypicalCall& call, std::ostream* out) { *out << call.source; }

class BuiltinTablesTypicalCall : public testing::TestWithParam<TypicalCall> {};

TEST_P(BuiltinTablesTypicalCall, TakesWhatTheMacroWrites) {
  const TypicalCall& call = GetParam();
  SCOPED_TRACE(call.source);
  const BuiltinCommand* command = findBuiltinCommand(call.command, false);
  ASSERT_NE(command, nullptr);
  // The selection a call goes through: Find with two arguments moves on to "Find+", while lFind
  // has an ordinary form and stays where it is.
  if ((command->form & kFormMask) == kFormArgsNext && call.written > 0) ++command;
  EXPECT_STREQ(command->name, call.record);
  ASSERT_NE(command->args, nullptr);
  // Has to be an ASSERT: the loop below indexes the record's list by the expected size and would
  // run past the end of a shorter one.
  ASSERT_EQ(command->args->count, static_cast<int32_t>(call.args.size()));
  EXPECT_EQ(command->optionalArgs, call.optional);
  // The written count must lie between the required and the full number. For "Replace+" with three
  // arguments, one of them optional, that means 2 or 3.
  EXPECT_LE(command->args->count - command->optionalArgs, call.written);
  EXPECT_GE(command->args->count, call.written);
  for (size_t i = 0; i < call.args.size(); ++i) {
    EXPECT_EQ(command->args->args[i].type, call.args[i].type) << "argument " << i + 1;
    EXPECT_EQ(command->args->args[i].mode, call.args[i].mode) << "argument " << i + 1;
  }
}

// The generated names must be unique and made of letters, digits or underscores, so the bare
// command name is used and not the source text with its brackets and quotes.
INSTANTIATE_TEST_SUITE_P(BuiltinTables, BuiltinTablesTypicalCall, testing::ValuesIn(kTypicalCalls),
                         [](const testing::TestParamInfo<TypicalCall>& info) { return std::string(info.param.command); });

// Calls without arguments: the code a key can be bound to, the repeat count.
TEST(BuiltinTablesCallShape, KeyCommandsAreOneByteCalls) {
  struct Case { const char* source; const char* command; bool repeats; };
  // Undo(3) is looked up like a call without arguments: the count is announced by kFormRepeat in
  // the form, and the record has no argument list.
  const Case cases[] = {{"<CursorUp> Up()", "Up", true},           {"<Ctrl Y> DelLine()", "DelLine", true},
                        {"<Alt F> Find()", "Find", false},         {"<Ctrl Z> Undo(3)", "Undo", true},
                        {"<Alt C> CopyBlock()", "CopyBlock", false}, {"<Home> BegLine()", "BegLine", false},
                        {"<Del> DelChar()", "DelChar", true},      {"<Ctrl S> SaveFile()", "SaveFile", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const BuiltinCommand* command = findBuiltinCommand(c.command, false);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->args, nullptr);
    // Zero would mean that no call is compiled, so the usable range is 1 to 109.
    EXPECT_GE(command->code, 1);
    EXPECT_LT(command->code, kCodeOneByteLimit);
    EXPECT_EQ((command->form & kFormRepeat) != 0, c.repeats);
  }
}

// String results the editor owns are copied (code 1024 and up); strings the
// editor builds in the caller's buffer are not.
TEST(BuiltinTablesCallShape, OwnedStringResultsAreCopied) {
  struct Case { const char* command; bool copied; };
  const Case cases[] = {{"CurrFilename", true}, {"GetMarkedText", true}, {"GetGlobalStr", true},
                        {"VersionStr", true},   {"SubStr", false},       {"Trim", false},
                        {"Str", false},         {"KeyName", false},      {"ChrSet", false}};
  for (const Case& c : cases) {
    const BuiltinCommand* command = findBuiltinCommand(c.command, false);
    ASSERT_NE(command, nullptr) << c.command;
    EXPECT_EQ(command->returnType, 40);
    // The return type is 40 in both groups, so it cannot tell whether a copy is needed; only the
    // code number decides.
    EXPECT_EQ(command->code >= kCodeCopiedResult, c.copied) << c.command;
  }
}

// ---- Configuration variables ----------------------------------------------

TEST(BuiltinTablesConfig, SlotsPlaceEachSetting) {
  struct Case { const char* name; int32_t word; int32_t stringRecord; bool runtime; };
  // HelpTextAttr and HelpTopicAttr share word 19, so two names may lead to one stored value.
  // PrintDevice expects 25, one past the last record 24 held by PrinterFontName, which keeps a
  // string setting that no longer exists apart from the -1 of a non-string.
  const Case cases[] = {
      {"WinClipFormat", 0, -1, false},     {"TabWidth", 158, -1, false},    {"HelpTextAttr", 19, -1, false},
      {"HelpTopicAttr", 19, -1, false},    {"ThousandsSeparator", 194, -1, false},
      {"HelpFile", -1, 0, false},          {"FindOptions", -1, 11, false},  {"PrinterFontName", -1, 24, false},
      {"PrintDevice", -1, kStringSettingCount, false}, {"MaxEMS", -1, -1, false},
      {"BlockBegLine", -1, -1, true},      {"StartupVideoMode", -1, -1, true}, {"UIFilename", -1, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigVariable* variable = findConfigVariable(c.name, true);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(settingWordIndex(*variable), c.word);
    // For a run-time string such as UIFilename the slot is a command code, not a record number, so
    // there is no record to compare.
    if (variable->valueType == 40 && !c.runtime) {
      EXPECT_EQ(stringSettingNumber(*variable), c.stringRecord);
    }
    EXPECT_EQ((variable->access & (kAccessRuntimeSet | kAccessRuntimeQuery)) != 0, c.runtime);
  }
  // The loop skips the record number of variables that are not strings; this covers that case
  // once.
  EXPECT_EQ(stringSettingNumber(*findConfigVariable("TabWidth", false)), -1);
}

TEST(BuiltinTablesConfig, RuntimeValuesHaveCodesOfTheirOwn) {
  for (const ConfigVariable& variable : configVariables()) {
    // Stored settings are left out because their slot counts words or string records, and those
    // small numbers may coincide with command codes.
    if ((variable.access & (kAccessRuntimeSet | kAccessRuntimeQuery)) == 0) continue;
    SCOPED_TRACE(variable.name);
    // A variable with kAccessRuntimeSet takes two codes, one for Set and the next for Query. With
    // a slot of 1100 it holds 1100 and 1101; with kAccessRuntimeQuery alone it holds just 1100.
    int32_t last = variable.slot + ((variable.access & kAccessRuntimeSet) != 0 ? 1 : 0);
    EXPECT_GE(variable.slot, kCodeCopiedResult);
    EXPECT_LE(last, 1404);
    // No command may have a code inside that range, or one number would stand for two different
    // calls. Code 0 and kCodeAddr pass because they lie below and above it.
    for (const BuiltinCommand& command : builtinCommands())
      EXPECT_TRUE(command.code < variable.slot || command.code > last) << command.name;
  }
}

TEST(BuiltinTablesConfig, SettingsThatNoLongerExistCarryNotes) {
  const ConfigVariable* mouse = findConfigVariable("LeftHandedMouse", false);
  ASSERT_NE(mouse, nullptr);
  EXPECT_STREQ(mouse->note, "Instead, use the Windows Control Panel to set this option");
  EXPECT_EQ(mouse->slot, kNoSlot);
  // An empty note still marks a setting as gone; the null note of TabWidth, checked last, is what
  // marks one in use.
  const char* const silent[] = {"AltTextAttr", "SwapPath", "UseEnhancedKbd", "AttrSet"};
  for (const char* name : silent) {
    const ConfigVariable* variable = findConfigVariable(name, false);
    ASSERT_NE(variable, nullptr) << name;
    ASSERT_NE(variable->note, nullptr) << name;
    EXPECT_STREQ(variable->note, "");
  }
  EXPECT_EQ(findConfigVariable("TabWidth", false)->note, nullptr);
}

// ---- Predefined constants and colours -------------------------------------

TEST(BuiltinTablesConstants, FoundWithoutRegardToCase) {
  struct Case { const char* name; int32_t value; };
  // Names are given as the search expects them, without underscores, and may start with a digit.
  // "on" and "ok" agree in length and value, so these rows cannot tell them apart; the address
  // comparison further down does.
  const Case cases[] = {{"quiet", 1},         {"QUIET", 1},           {"FindHistory", 168}, {"25lines", 1},
                        {"ateol", -1},        {"beyondeol", -2},      {"mcperson", 32672},  {"Exclusive", 536870912},
                        {"sizeoffindinfo", 3899}, {"on", 1},          {"ok", 1},            {"off", 0}};
  for (const Case& c : cases) {
    const PredefinedConstant* constant = findPredefinedConstant(c.name);
    ASSERT_NE(constant, nullptr) << c.name;
    EXPECT_EQ(constant->value, c.value) << c.name;
    // The stored length has to match the text exactly, since the search compares lengths before
    // letters.
    EXPECT_EQ(constant->length, std::string_view(c.name).size());
  }
  // "find_history" fails although "FindHistory" is found: removing inner underscores is the
  // caller's job, not the search's.
  for (const char* name : {"", "quie", "quiett", "find_history", "o"})
    EXPECT_EQ(findPredefinedConstant(name), nullptr) << name;
  for (const PredefinedConstant& constant : predefinedConstants())
    EXPECT_EQ(findPredefinedConstant(upper(constant.name)), &constant) << constant.name;
  // Pins the table size, so adding or removing a constant means changing this number as well.
  EXPECT_EQ(predefinedConstants().size(), 432u);
}

TEST(BuiltinTablesConstants, ColorNames) {
  // Index 0 is a valid colour, so a result must be compared with -1 and not tested for being
  // non-zero.
  EXPECT_EQ(findColorName("black"), 0);
  EXPECT_EQ(findColorName("Yellow"), 6);
  EXPECT_EQ(findColorName("WHITE"), 7);
  EXPECT_EQ(findColorName("brown"), -1);  // a constant (_BROWN_), not a colour name
  // A word of colour expressions, but kept apart from the eight names, so it has no index.
  EXPECT_EQ(findColorName("blink"), -1);
}

}  // namespace
}  // namespace orc
