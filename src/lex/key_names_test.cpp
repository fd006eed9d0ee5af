/*
 * Checks the key functions layer by layer with tables of input and expected result. First come the
 * pure text functions, from text to code and status and from code back to name, then both joined
 * as round trips, then the display text. After them come the functions that need a compiler, where
 * the printed messages are compared as exactly as the codes. The fixture's compiler is never given
 * a source, so only the last test runs the lexer, on a compiler of its own for each row. Row
 * checks mostly use EXPECT, so one bad row is reported with its input and the rest still run.
 */
#include "lex/key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler.h"
#include "lex/lexer.h"
#include "support/memory_platform.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

// A fresh compiler whose current token is a key literal at (3,1) of main.s;
// the string-level tests need none of it.
class KeyNames : public ::testing::Test {
 protected:
  // Declared before the compiler, which is constructed from it, and therefore also destroyed after
  // it.
  MemoryPlatform platform;
  Compiler c{platform};
  void SetUp() override {
    c.options.quiet = true;
    // This name and the position below place the messages: they are why the expected lines read
    // (3,1).
    c.diag.sourceNames = {"main.s"};
    c.token.line = 3;
    c.token.column = 1;
  }
};

struct ParseCase {
  const char* text;
  uint16_t code;  // checked only for valid texts
  int status;     // kKey... bits
  size_t keyOffset;
};

TEST_F(KeyNames, ParseKeyNameTable) {
  constexpr int kBad = kKeyInvalid | kKeyReport;
  constexpr int kMod = kKeyModifierFirst;
  // The codes can be worked out by hand. "CtrlShift A" has modifier index 3, so 0x0300 joined with
  // 'a' (0x61) gives 0x0361. "Ctrl Grey/" is 0x0200, the grey bit 0x8000 and '/' (0x2F), giving
  // 0x822F. In " \tCtrl \t A" the key word begins after nine characters, hence offset 9. A lone
  // digit such as "5" is a character key, because a number needs at least two characters. "Ctrl
  // Shift A" fails since Shift is already taken as the key word and A is left over.
  const ParseCase cases[] = {
      {"Ctrl A", 0x0261, kMod, 5},
      {"ctrl a", 0x0261, kMod, 5},
      {" \tCtrl \t A", 0x0261, kMod, 9},
      {"Alt Z", 0x047A, kMod, 4},
      {"CtrlShift A", 0x0361, kMod, 10},  // Ctrl lower-cases, Shift stays
      {"Shift 1", 0x0021, kMod, 6},       // '!' needs no Shift bit
      {"Shift a", 0x0041, kMod, 6},
      {"Shift A", 0x0041, kMod, 6},
      {"Shift /", 0x003F, kMod, 6},
      {"Shift \\", 0x007C, kMod, 6},
      {"Shift *", 0x012A, kMod, 6},       // already a shifted character: keeps Shift
      {"Shift Spacebar", 0x0120, kMod, 6},
      {"Ctrl Spacebar", 0x0220, kMod, 5},
      {"Spacebar", 0x0020, 0, 0},
      {"5", 0x0035, 0, 0},
      {"a", 0x0061, 0, 0},
      {">", 0x003E, 0, 0},
      {"=", 0x003D, 0, 0},
      {"GreyEnter", 0x900D, 0, 0},
      {"greyenter", 0x900D, 0, 0},
      {"Enter", 0x100D, 0, 0},
      {"GreyF1", 0, kBad, 0},             // F1 takes no Grey
      {"KeyPad5", 0x2035, 0, 0},
      {"keypad.", 0x202E, 0, 0},
      {"Grey*", 0x802A, 0, 0},
      {"Ctrl Grey/", 0x822F, kMod, 5},
      {"Shift KeyPad5", 0x2135, kMod, 6},
      {"Grey5", 0, kBad, 0},
      {"KeyPad*", 0, kBad, 0},
      {"KeyPadEnter", 0, kBad, 0},
      {"Grey", 0, kBad, 0},               // the prefix alone names nothing
      {"KeyPad", 0, kBad, 0},
      {"GreySpacebar", 0, kBad, 0},
      {"0x0261", 0x0261, kKeyNumber, 0},
      {"261h", 0x0261, kKeyNumber, 0},
      {" 0x1000", 0x1000, kKeyNumber, 1},
      {"0x12345", 0x2345, kKeyNumber, 0},  // a key code keeps 16 bits
      {"12ab", 0, kBad | kKeyNumber, 0},
      {"0x0261 A", 0, kBad | kKeyNumber, 0},
      {"Ctrl Foo", 0, kBad | kMod, 5},
      {"Ctrl", 0, kBad, 0},               // the key itself is Control
      {"Control", 0x1011, 0, 0},
      {"Alt", 0x1412, 0, 0},
      {"Shift", 0x1110, 0, 0},
      {"Ctrl Alt", 0x1212, kMod, 5},
      {"CtrlAltShift F12", 0x177B, kMod, 13},
      {"Alt X Y", 0, kBad | kMod, 4},
      {"X Y", 0, kBad, 0},
      {"Ctrl Shift A", 0, kBad | kMod, 5},
      {"CtrlAltShift", 0, kBad, 0},
      {"", 0, kKeyInvalid, 0},            // empty: invalid, but not reported
      {"  \t", 0, kKeyInvalid, 0},
  };
  for (const ParseCase& test : cases) {
    KeyParse result = parseKeyName(test.text);
    EXPECT_EQ(result.status, test.status) << '<' << test.text << '>';
    // An invalid text may leave a partly built code behind, so the code means something only
    // without kKeyInvalid.
    if ((test.status & kKeyInvalid) == 0) {
      EXPECT_EQ(result.code, test.code) << '<' << test.text << '>';
    }
    // A status of exactly kKeyInvalid belongs to a blank text, which has no key word to locate.
    // Other failures do have an offset, and the message for an unknown key relies on it.
    if (test.status != kKeyInvalid) {
      EXPECT_EQ(result.keyOffset, test.keyOffset) << '<' << test.text << '>';
    }
  }
}

struct NameCase {
  uint16_t code;
  const char* name;
  bool named;
};

TEST_F(KeyNames, KeyNameTable) {
  // Only the exact codes 0x1412 and 0x1110 drop their modifier. 0x1612 also holds Ctrl, so index 6
  // is written out before the key, giving "CtrlAlt Alt". For a nameless key the hexadecimal text
  // replaces whatever was built so far: 0x0205 gives "0x205", without the "Ctrl " already
  // appended.
  const NameCase cases[] = {
      {0x0261, "Ctrl A", true},
      {0x0061, "a", true},
      {0x0041, "A", true},
      {0x0021, "!", true},
      {0x0120, "Shift Spacebar", true},
      {0x0020, "Spacebar", true},
      {0x1412, "Alt", true},          // <Alt> carries its own modifier bit
      {0x1110, "Shift", true},
      {0x1012, "Alt", true},
      {0x1612, "CtrlAlt Alt", true},
      {0x1200, "Ctrl Break", true},
      {0x1000, "Break", true},
      {0x802A, "Grey*", true},
      {0x8061, "GreyA", true},        // a letter after a prefix is upper case
      {0x9070, "F1", true},           // F1 takes no Grey: the bit is not named
      {0x900D, "GreyEnter", true},
      {0x2035, "KeyPad5", true},
      {0x0005, "0x5", false},
      {0x0205, "0x205", false},
      {0x1019, "0x1019", false},      // an unused number of the first table
      {0x105E, "0x105e", false},      // an unused number of the second table
  };
  // One string serves all rows, so text left from the row before would show up as a wrong name.
  std::string name = "stale";
  for (const NameCase& test : cases) {
    EXPECT_EQ(keyName(test.code, name), test.named) << std::hex << test.code;
    EXPECT_EQ(name, test.name) << std::hex << test.code;
  }
}

struct NamedKeyCase {
  const char* name;
  uint16_t code;
};

// Every named key, and every prefixed form, with the code the editor expects.
constexpr NamedKeyCase kEveryNamedKey[] = {
    {"LeftBtn", 0x1001}, {"RightBtn", 0x1002}, {"LeftRightBtn", 0x1003}, {"CenterBtn", 0x1004},
    {"XButton1", 0x1005}, {"XButton2", 0x1006}, {"LeftCenterBtn", 0x1007}, {"Backspace", 0x1008},
    {"Tab", 0x1009}, {"RightCenterBtn", 0x100A}, {"LeftRightCenterBtn", 0x100B},
    {"CenterCursor", 0x100C}, {"GreyCenterCursor", 0x900C}, {"Enter", 0x100D}, {"GreyEnter", 0x900D},
    {"HelpLine", 0x100E}, {"PrtSc", 0x100F}, {"Shift", 0x1110}, {"Control", 0x1011}, {"Alt", 0x1412},
    {"Pause", 0x1013}, {"CapsLock", 0x1014}, {"WheelUp", 0x1015}, {"WheelDown", 0x1016},
    {"WheelLeft", 0x1017}, {"WheelRight", 0x1018}, {"Escape", 0x101B}, {"Spacebar", 0x0020},
    {"PgUp", 0x1021}, {"GreyPgUp", 0x9021}, {"PgDn", 0x1022}, {"GreyPgDn", 0x9022},
    {"End", 0x1023}, {"GreyEnd", 0x9023}, {"Home", 0x1024}, {"GreyHome", 0x9024},
    {"CursorLeft", 0x1025}, {"GreyCursorLeft", 0x9025}, {"CursorUp", 0x1026}, {"GreyCursorUp", 0x9026},
    {"CursorRight", 0x1027}, {"GreyCursorRight", 0x9027}, {"CursorDown", 0x1028},
    {"GreyCursorDown", 0x9028}, {"SELECT", 0x1029}, {"PRINT", 0x102A}, {"EXECUTE", 0x102B},
    {"SNAPSHOT", 0x102C}, {"Ins", 0x102D}, {"GreyIns", 0x902D}, {"Del", 0x102E}, {"GreyDel", 0x902E},
    {"HELP", 0x102F}, {"GreyHELP", 0x902F},
    {"LeftWindowsKey", 0x105B}, {"RightWindowsKey", 0x105C}, {"ApplicationsKey", 0x105D},
    {"KeyPad0", 0x2030}, {"KeyPad1", 0x2031}, {"KeyPad2", 0x2032}, {"KeyPad3", 0x2033},
    {"KeyPad4", 0x2034}, {"KeyPad5", 0x2035}, {"KeyPad6", 0x2036}, {"KeyPad7", 0x2037},
    {"KeyPad8", 0x2038}, {"KeyPad9", 0x2039}, {"Grey*", 0x802A}, {"Grey+", 0x802B},
    {"SEPARATOR", 0x106C}, {"GreySEPARATOR", 0x906C}, {"Grey-", 0x802D}, {"KeyPad.", 0x202E},
    {"Grey/", 0x802F},
    {"F1", 0x1070}, {"F2", 0x1071}, {"F3", 0x1072}, {"F4", 0x1073}, {"F5", 0x1074}, {"F6", 0x1075},
    {"F7", 0x1076}, {"F8", 0x1077}, {"F9", 0x1078}, {"F10", 0x1079}, {"F11", 0x107A},
    {"F12", 0x107B}, {"F13", 0x107C}, {"F14", 0x107D}, {"F15", 0x107E}, {"F16", 0x107F},
    {"F17", 0x1080}, {"F18", 0x1081}, {"F19", 0x1082}, {"F20", 0x1083}, {"F21", 0x1084},
    {"F22", 0x1085}, {"F23", 0x1086}, {"F24", 0x1087}, {"NumLock", 0x1090}, {"ScrollLock", 0x1091},
};

// The position is the modifier index, with Shift counting 1, Ctrl 2 and Alt 4: "AltShift" is 5.
// The words are spelled out here instead of being taken from the key table, so a changed order
// there makes the round trip fail.
constexpr const char* kModifierWords[] = {"", "Shift", "Ctrl", "CtrlShift", "Alt", "AltShift",
                                          "CtrlAlt", "CtrlAltShift"};

// The list must use the table's own spelling: parsing ignores case, but keyName gives back the
// name as the table has it. Status 0 also holds for Shift and Alt, since a modifier word with no
// word after it does not set kKeyModifierFirst.
TEST_F(KeyNames, EveryNamedKeyRoundTrips) {
  std::string name;
  for (const NamedKeyCase& key : kEveryNamedKey) {
    KeyParse parsed = parseKeyName(key.name);
    EXPECT_EQ(parsed.status, 0) << key.name;
    EXPECT_EQ(parsed.code, key.code) << key.name;
    EXPECT_TRUE(keyName(key.code, name)) << key.name;
    EXPECT_EQ(name, key.name);
  }
}

TEST_F(KeyNames, EveryNamedKeyRoundTripsWithEveryModifier) {
  std::string name;
  for (const NamedKeyCase& key : kEveryNamedKey) {
    for (int index = 1; index <= 7; ++index) {
      std::string text = std::string(kModifierWords[index]) + ' ' + key.name;
      KeyParse parsed = parseKeyName(text);
      // The listed codes of Shift and Alt hold their own modifier bit, which comes from the word
      // standing alone. After another modifier word that bit is absent, so it is cleared first:
      // "Ctrl Alt" is 0x1212, not 0x1612.
      uint16_t code = static_cast<uint16_t>((key.code & ~kKeyModifiers) | index << 8);
      EXPECT_EQ(parsed.status, kKeyModifierFirst) << text;
      EXPECT_EQ(parsed.code, code) << text;
      EXPECT_TRUE(keyName(code, name)) << text;
      // <Shift Shift> and <Alt Alt> are the keys <Shift> and <Alt>.
      bool ownModifier = text == "Shift Shift" || text == "Alt Alt";
      EXPECT_EQ(name, ownModifier ? std::string(key.name) : text);
    }
  }
}

struct DisplayCase {
  uint16_t key1, key2;
  const char* text;
  // The length as the editor shows it, not the byte count of the text: each modifier byte counts
  // as its full name and a blank.
  int length;
};

TEST_F(KeyNames, KeyDisplayTextTable) {
  // For 0x0461 with 0x0262 the length is "Alt A" (5), a blank (1) and "Ctrl B" (6), in total 12.
  // Literals are split where a hexadecimal escape is followed by A or B, which would otherwise be
  // read as further digits of the escape. If the second key has no name, the first is dropped too
  // and the result is 0.
  const DisplayCase cases[] = {
      {0x026B, 0, "\x02K", 6},             // "Ctrl K" once the editor expands byte 2
      {0x026B, 0x0262, "\x02K b", 8},      // Ctrl letter twice: the second as a plain letter
      {0x026B, 0x1070, "\x02K F1", 9},
      {0x0461, 0x0262, "\x04" "A \x02" "B", 12},
      {0x0061, 0, "A", 1},
      {0x1412, 0, "Alt", 3},
      {0x1612, 0, "\x06" "Alt", 11},
      {0x900D, 0, "GreyEnter", 9},
      {0x0720, 0, "\x07Spacebar", 21},
      {0x0005, 0, "", 0},
      {0x026B, 0x0005, "", 0},
  };
  std::string text = "stale";
  for (const DisplayCase& test : cases) {
    EXPECT_EQ(keyDisplayText(text, test.key1, test.key2), test.length) << std::hex << test.key1;
    EXPECT_EQ(text, test.text) << std::hex << test.key1;
  }
}

struct LiteralCase {
  const char* text;
  bool valid;
  uint16_t code;
  const char* console;  // the message lines printed
};

TEST_F(KeyNames, KeyLiteralCodeTable) {
  // 4097 is 0x1001, so its note names LeftBtn. "12ab" starts as a number but is not used up, so it
  // gets the error and no note.
  const LiteralCase cases[] = {
      {"Ctrl A", true, 0x0261, ""},
      {"Shift 1", true, 0x0021, ""},
      {"GreyEnter", true, 0x900D, ""},
      {"KeyPad5", true, 0x2035, ""},
      {"0x0261", true, 0x0261, "Note    0005  (3,1)      KVE name for key <0x0261> is <Ctrl A>\n"},
      {"4097", true, 0x1001, "Note    0005  (3,1)      KVE name for key <4097> is <LeftBtn>\n"},
      {"0x0005", true, 0x0005, ""},  // no name: no note
      {"GreyF1", false, 0, "Error   2213  (3,1)      unknown key <GreyF1>\n"},
      {"Ctrl Foo", false, 0, "Error   2213  (3,1)      unknown key 'Foo' in <Ctrl Foo>\n"},
      {"Ctrl", false, 0, "Error   2213  (3,1)      unknown key <Ctrl>\n"},
      {"Alt X Y", false, 0, "Error   2213  (3,1)      unknown key 'X' in <Alt X Y>\n"},
      {"12ab", false, 0, "Error   2213  (3,1)      unknown key <12ab>\n"},
      {"", false, 0, ""},  // an empty key is not reported
  };
  for (const LiteralCase& test : cases) {
    platform.clearConsole();
    // No row expects this value, so a success that leaves the code unwritten is noticed.
    uint16_t code = 0xABCD;
    EXPECT_EQ(keyLiteralCode(c, test.text, code), test.valid) << '<' << test.text << '>';
    if (test.valid) {
      EXPECT_EQ(code, test.code) << '<' << test.text << '>';
    }
    EXPECT_EQ(platform.console(), test.console) << '<' << test.text << '>';
  }
}

// Switching the note off must silence only the message; the number is still converted.
TEST_F(KeyNames, KeyNameNoteFollowsItsSwitch) {
  ASSERT_TRUE(setWarningSwitch(c, "KVEKeyName", false));
  uint16_t code = 0;
  EXPECT_TRUE(keyLiteralCode(c, "0x0261", code));
  EXPECT_EQ(code, 0x0261);
  EXPECT_EQ(platform.console(), "");
}

TEST_F(KeyNames, ConstantsAsKeys) {
  declareCommandLineConstant(c, "MyKey", 0x0261);
  declareCommandLineConstant(c, "Wide", 0x12345);
  declareCommandLineConstant(c, "Tab", 5);  // a key name wins over a constant
  bool existed = false;
  declareSymbol(c, "MyVar", c.symbols.global, kDeclGlobal, 0, 1, 1, existed).kind = kKindVariable;
  // The constant is looked up only after the text has failed as a key, and that path returns
  // before the note. So "MyKey" prints nothing although 0x0261 has a name, while "MyVar" lacks the
  // flag of a constant and falls through to the error.
  const LiteralCase cases[] = {
      {"MyKey", true, 0x0261, ""},
      {"mykey", true, 0x0261, ""},
      {"Wide", true, 0x2345, ""},
      {"Tab", true, 0x1009, ""},
      {"MyVar", false, 0, "Error   2213  (3,1)      unknown key <MyVar>\n"},  // a variable is no key
      {"Main", false, 0, "Error   2213  (3,1)      unknown key <Main>\n"},   // nor is a procedure
  };
  // The rows hold only text, so the symbols need to be in place by the time of the loop, not
  // before the table.
  predeclareProcedures(c);
  for (const LiteralCase& test : cases) {
    platform.clearConsole();
    uint16_t code = 0;
    EXPECT_EQ(keyLiteralCode(c, test.text, code), test.valid) << '<' << test.text << '>';
    if (test.valid) {
      EXPECT_EQ(code, test.code) << '<' << test.text << '>';
    }
    EXPECT_EQ(platform.console(), test.console) << '<' << test.text << '>';
  }
}

struct KeyListCase {
  const char* source;
  bool valid;
  uint16_t first, second;
  const char* next;  // the text of the token left current
  const char* console;
};

TEST_F(KeyNames, ReadKeyListTable) {
  // The columns point at the offending literal: "<Ctrl K>" fills eight columns, so "<Bad>" is
  // reported at 9. A failing list keeps the keys converted so far and leaves 0 for the unknown
  // one. In "<a><b><c><Bad>" the third key gives the single message, and "<Bad>" is read past
  // without one of its own.
  const KeyListCase cases[] = {
      {"<Ctrl A> x", true, 0x0261, 0, "x", ""},
      {"<Ctrl K><Ctrl B>\n  body", true, 0x026B, 0x0262, "body", ""},
      {"<Ctrl K> <F1> body", true, 0x026B, 0x1070, "body", ""},
      {"<Ctrl K><=> body", true, 0x026B, 0x003D, "body", ""},  // the second key arrives as '<='
      {"<a>\n<b>", true, 0x0061, 0, "<", ""},                 // a key on the next line starts a new assignment
      // After an unknown key the body's first token is still current.
      {"<Ctrl Foo> body", false, 0, 0, "body", "Error   2213  (1,1)      unknown key 'Foo' in <Ctrl Foo>\n"},
      {"<Ctrl Foo>\n  body", false, 0, 0, "body", "Error   2213  (1,1)      unknown key 'Foo' in <Ctrl Foo>\n"},
      {"<Ctrl K><Bad>\nbody", false, 0x026B, 0, "body", "Error   2213  (1,9)      unknown key <Bad>\n"},
      {"<0x0261>\nbody", true, 0x0261, 0, "body", "Note    0005  (1,1)      KVE name for key <0x0261> is <Ctrl A>\n"},
      {"<a><b><c><Bad> body", false, 0x0061, 0x0062, "body", "Error   2216  (1,7)      Too many keys in definition\n"},
  };
  for (const KeyListCase& test : cases) {
    // Messages, open sources and the current token would carry over between rows, so each row
    // starts from nothing.
    MemoryPlatform freshPlatform;
    Compiler fresh{freshPlatform};
    fresh.options.quiet = true;
    buildKeywordTable(fresh);
    freshPlatform.addFile("/work/t.s", test.source);
    ASSERT_EQ(openSource(fresh, "t.s", 0, 0, 0), 1);
    // readKeyList expects the opening key literal to be current already and does not check it, so
    // a row that starts otherwise stops the test here.
    ASSERT_EQ(nextToken(fresh), TK_KEY) << test.source;
    KeyList keys;
    EXPECT_EQ(readKeyList(fresh, keys), test.valid) << test.source;
    EXPECT_EQ(keys.first, test.first) << test.source;
    EXPECT_EQ(keys.second, test.second) << test.source;
    EXPECT_EQ(fresh.token.view(), test.next) << test.source;
    EXPECT_EQ(freshPlatform.console(), test.console) << test.source;
  }
}

}  // namespace
}  // namespace orc
