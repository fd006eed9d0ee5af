/*
 * Compiles short macro statements inside a prepared procedure body and checks the bytes emitted,
 * the messages printed and the state left in the compiler. CallBench declares a fixed set of
 * symbols whose addresses reappear in the expected bytes, so changing one there means changing the
 * tables too. A test opens a source, runs its statements until the end or until a message ends the
 * run, and then reads the result through code() and messages(). Two tables feed the parameterised
 * tests, one of expected code and one of expected messages. The single tests after them cover what
 * bytes and text do not show: fixup records, symbol flags, saved compiler flags and the operand a
 * call leaves.
 */
#include "expr/calls.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expr/expressions.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "support/code_bytes.h"
#include "support/fresh_compiler.h"
#include "support/message_lines.h"

namespace orc {
namespace {

// Bytes of declared locals in the bench's body: temporaries lie below them.
constexpr int32_t kLocals = 8;

// The call of the built-in with `code`: one byte up to 109, else a page
// byte and the low byte.
Bytes call(int code) {
  if (code < 256) return {static_cast<uint8_t>(code)};
  // The page byte is 247 plus the high byte of the code: code 0x401 gives 247 + 4 = 251, followed
  // by 1.
  return {static_cast<uint8_t>(247 + (code >> 8)), static_cast<uint8_t>(code & 0xFF)};
}

// The call of the named command.
Bytes call(std::string_view name) {
  // The lookup passes true for the mode in which compileCommandCall passes siMode, so an expected
  // call is found whichever mode its case compiles in. Names with a trailing '+', such as
  // "AbandonFile+", are looked up in the same way.
  const BuiltinCommand* command = findBuiltinCommand(name, true);
  // An unknown name gives no bytes instead of a null dereference, so a misspelt name in the table
  // shows up as a difference in the code comparison.
  return command != nullptr ? call(command->code) : Bytes{};
}

// The frame offset of a temporary once `tempTop` bytes of temporaries are
// allocated, as the two bytes of its i16 operand.
Bytes frameOffset(int32_t tempTop) {
  // Temporaries lie below the 8 bytes of locals, so the offset is negative and is kept in two's
  // complement. With tempTop 257 it is -(257 + 8) = -265, or 0xFEF7, written as the bytes 0xF7,
  // 0xFE.
  auto offset = static_cast<uint16_t>(-(tempTop + kLocals));
  return {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8)};
}

// `op` followed by the offset of the temporary that ends at `tempTop`.
Bytes temp(int32_t tempTop, uint8_t op = LDLOCALADDR) { return join({{op}, frameOffset(tempTop)}); }

// A fresh compiler inside a procedure body with these names:
//   i, j  local integers at -4 and -8         g  global integer at 0x300
//   s     global string of 80 at 0x100        K  constant 42
//   p     string parameter at 12              q  by-reference string at 16 (capacity at 12)
//   r     by-reference integer at 20          a  global integer array of 10 at 0x200
//   Regs  global register set at 0x20, member ax at 0x24
//   Later a procedure (integer, var string) whose body comes later
//   Placed a procedure without parameters at 0x40
//   Text  a string procedure at 0x50          Ext an external procedure (long) at 0x60
//   Menu1 a menu not yet placed               Keys a key definition at 0x8000
//   Keys2 a key definition at 0x7FFF          Map a command map not yet placed
struct CallBench : FreshCompiler {
  // Length of the code buffer when the body's first statement starts; code() and the fixup origins
  // are measured from it.
  int32_t bodyCode = 0;
  // Set by run() when RunEnded was thrown. Compilation stopped at that point, so the emitted code
  // is then incomplete.
  bool ended = false;

  CallBench() {
    buildKeywordTable(c);
    c.options.forceSiMode = true;
    // The default for the tests; EmitsTheCode replaces it with the case's own mode before
    // compiling.
    c.options.siMode = false;
    variable("i", kTypeInteger, -4, 4, false);
    variable("j", kTypeInteger, -8, 4, false);
    variable("g", kTypeInteger, 0x300, 4, true);
    variable("s", kTypeString, 0x100, 80, true);
    // 0x428 is the type of q without the bit 0x800. That bit sends q down the by-reference path of
    // pushAssignmentTarget, while p reaches the check that reports a constant string parameter.
    variable("p", 0x428, 12, 255, false);
    // The capacity is read at run time from the slot 4 below the reference, so code using q loads
    // slot 12 as well as slot 16. The size given here does not appear in that code.
    variable("q", 0xC28, 16, 255, false);
    variable("r", 0xC12, 20, 4, false);
    // The type is that of r plus 0x200, the array bit. The store is therefore the indirect one
    // (STIND), but pushAssignmentTarget pushes no reference, because compileTargetElement has
    // already pushed the element's address. The count of 10 becomes the operand of INDEX.
    variable("a", 0xE12, 0x200, 4, true).count = 10;
    Symbol& k = variable("K", kTypeInteger, -1, 4, true);
    k.flags = kFlagsConstant;
    k.aux = 42;
    Symbol& set = variable("Regs", kRegisterSetType, 0x20, 40, true);
    set.members = &newMemberScope(c, true);
    bool existed = false;
    Symbol& ax = declareSymbol(c, "ax", *set.members, kDeclGlobal, 0, 0, 0, existed);
    ax.kind = kKindVariable;
    ax.dataType = kTypeInteger;
    // The member's address is absolute, not relative to the 0x20 of its set: Regs.ax = 1 stores
    // straight to 0x24.
    ax.address = 0x24;
    ax.flags = 0x1E;
    ax.isGlobal = true;
    ax.parent = &set;
    // The list starts with the pair (count, 0), followed by a (type, mode) pair for each
    // parameter. Here that is two parameters: 0x12 with mode 7 and 0xC28 with mode 16. Address -1
    // and no flags make the body unplaced, so a call goes through a fixup.
    entity("Later", kKindProcedure, -1, 0).parameterList = {2, 0, 0x12, 7, 0xC28, 16};
    entity("Placed", kKindProcedure, 0x40, kFlagsDefined);
    entity("Text", kKindProcedure, 0x50, kFlagsDefined).dataType = kTypeString;
    // Mode 4 is kModeLong, which is why Ext(i) hands its argument over with PUSHLONG.
    entity("Ext", kKindProcedure, 0x60, kFlagsDefined | kFlagExternal).parameterList = {1, 0, 0x12, 4};
    entity("Menu1", kKindMenu, -1, 0).dataType = kTypeInteger;
    // 0x8000 is the first address that no longer fits a signed 16-bit operand, and 0x7FFF below is
    // the last that does; the pair tests both sides of that limit.
    entity("Keys", kKindKeyDef, 0x8000, kFlagsDefined);
    entity("Keys2", kKindKeyDef, 0x7FFF, kFlagsDefined);
    entity("Map", kKindCmdMap, -1, 0);
  }

  Symbol& declare(std::string_view name, bool global) {
    bool existed = false;
    return declareSymbol(c, name, global ? c.symbols.global : c.symbols.local, global ? kDeclGlobal : 0, 0, 0, 0,
                         existed);
  }

  // For a string, `size` is its capacity and ends up as the operand of the store: s has 80, so
  // assigning to it emits STRCOPY, 80. The variable starts out marked as defined, so a test of
  // that marking has to clear the flags first.
  Symbol& variable(std::string_view name, int32_t dataType, int32_t address, int32_t size, bool global) {
    Symbol& symbol = declare(name, global);
    symbol.kind = kKindVariable;
    symbol.dataType = dataType;
    symbol.address = address;
    symbol.size = size;
    symbol.isGlobal = global;
    symbol.flags = kFlagsDefined;
    return symbol;
  }

  Symbol& entity(std::string_view name, uint32_t kind, int32_t address, uint32_t flags) {
    Symbol& symbol = declare(name, true);
    symbol.kind = kind;
    symbol.address = address;
    symbol.flags = flags;
    symbol.isGlobal = true;
    return symbol;
  }

  // The name must be one that is declared, since the result of the lookup is dereferenced without
  // a test.
  Symbol& symbol(std::string_view name) { return *findSymbol(c, name); }

  // Opens `source` inside a procedure body and reads its first token.
  void open(const std::string& source) {
    platform.addFile("/work/t.s", source);
    // A failed ASSERT returns from this function only, not from the test that called it.
    ASSERT_EQ(openSource(c, "t.s", 0, 0, 0), 1);
    c.symbols.compileContext = CompileContext::procedure;
    beginBody(c, 0);
    // Has to be in place before a temporary is allocated, because frameOffset counts these bytes
    // into its expected offsets.
    c.body.localsSize = kLocals;
    // Taken after beginBody, so that anything it emits stays out of code().
    bodyCode = c.code.codeLength;
    // The compile functions expect their first token to be current already.
    nextToken(c);
  }

  // Runs `step`, noting whether it ended the run.
  template <typename Step>
  void run(Step step) {
    // A message that ends the run leaves the compiler by an exception. Only RunEnded is caught;
    // another exception still fails the test. Steps after the throw, such as restoring a saved
    // flag, do not happen, so state is worth checking only when `ended` is false.
    try {
      step();
    } catch (const RunEnded&) {
      ended = true;
    }
  }

  // A statement as the statement compiler hands it over: a call by name, or
  // an assignment to a variable (the token after its name current).
  void statement() {
    // The qualified lookup lets Regs.ax resolve to the member ax. For a plain name the token stays
    // current, as compileCommandCall needs it to look the name up again.
    Symbol* target = findQualifiedSymbol(c);
    if (target != nullptr && target->kind == kKindVariable) {
      // Moving past the name decides where assignment messages point: compileAssignment takes its
      // position from the token after it, so i = "abc" is reported at column 3, the '='.
      nextToken(c);
      compileAssignment(c, *target, true);
    } else {
      compileCommandCall(c);
    }
  }

  // Compiles the statements of `source` until its end.
  void compileStatements(const std::string& source) {
    open(source);
    run([&] {
      while (c.token.code != TK_EOF) {
        // Done before each statement, so that one statement's temporaries do not shift the offsets
        // of the next.
        resetStatementTemps(c);
        statement();
      }
    });
  }

  Bytes code() const {
    // The end is codeLength, the emitters' own count, and not the size of the buffer. A repeat
    // call such as Left(3) first emits a loop and then takes it back with truncateCode.
    return Bytes(c.code.bytes.begin() + bodyCode, c.code.bytes.begin() + c.code.codeLength);
  }

  // The message lines printed, each ending in a line feed.
  std::string messages() const { return messageText(platform.console()); }
};

// The test framework builds a new fixture for each test, so the symbols and code of one test
// cannot reach another. The bench is a base of its own and can also be created inside a test.
class CallTest : public ::testing::Test, protected CallBench {};

struct CodeCase {
  // Also the name of the generated test, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string source;  // statements
  Bytes code;
  bool siMode = false;
  // Left empty, it requires that nothing is reported. A case may expect a message and still have
  // its code checked, provided the message does not end the run.
  std::string messages = "";  // the message lines printed
};

// Found by the test framework through argument lookup; without it a failing case would be shown as
// a dump of the struct's bytes.
void PrintTo(const CodeCase& test, std::ostream* out) { *out << test.name; }

// The repeat cases sit on the limit in compileRepeatCall. The loop for Left(6) takes 6 bytes: 2
// for the count, 1 for PUSH, 1 for the call and 2 for LOOPBACK. Five calls take 5 bytes and are
// unrolled; six are not shorter, so the loop stays. Its operand 0xFE is -2, one call byte plus
// one. For Left(i) the byte after JMPFS is 5, the distance from that byte to the end of the loop.
// The table is built during static initialisation, so findBuiltinCommand has to work that early.
const CodeCase kCodeCases[] = {
    // Left-out and empty arguments
    {"OmittedIntegerPassesZero", "AbandonEditor()", join({{LDLIT0, PUSHINT}, call("AbandonEditor")})},
    {"SubStrOmittedLengthIs255", "s = SubStr(s, 2)",
     join({{LDGLOBALADDR, 0, 1, PUSH}, temp(257), {PUSH, LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 2, PUSHINT, LDLITINT,
                                                  255, 0, PUSHINT},
           call("SubStr"), {STRCOPY, 80}})},
    {"OmittedStringIsEmpty", "lFind(s)",
     join({{LDGLOBALADDR, 0, 1, PUSH}, literal(""), temp(34, PUSHSTRBUF), {32}, call("lFind")})},
    {"OmittedProceduresPassMinusOne", "HookDisplay(Placed)",
     join({{LDLITINT, 0x40, 0, PUSHINT}, {LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE, 0xFF,
                                          PUSHINT, LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE,
                                          0xFF, PUSHINT},
           call("HookDisplay")})},
    {"EmptyArgumentsPassMinusOne", "SetVideoRowsCols(,)",
     join({{LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE, 0xFF, PUSHINT}, call("SetVideoRowsCols")})},
    {"EmptyFirstArgument", "SetVideoRowsCols(, 50)",
     join({{LDLITBYTE, 0xFF, PUSHINT, LDLITBYTE, 50, PUSHINT}, call("SetVideoRowsCols")})},
    {"OmittedIntegerVariableIsZero", "GetDate(i, j, g)",
     join({{LDLOCALADDR, 0xFC, 0xFF, PUSH, LDLOCALADDR, 0xF8, 0xFF, PUSH, LDGLOBALADDR, 0, 3, PUSH, PUSHLIT0},
           call("GetDate")})},
    {"OmittedStringVariablePassesNoCapacity", "GetNextProfileItem(\"sec\", s)",
     join({literal("sec"), {INC, INC, PUSHLONG, LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 80, PUSH, PUSHLIT0, PUSH},
           call("GetNextProfileItem")})},
    // Argument types and passing modes
    {"AddrOfVariableIsItsAddressAndNoCall", "i = Addr(j)", {LDLOCALADDR, 0xF8, 0xFF, STLOCALB, 0xFC}},
    {"AddrOfStringParameterLoadsItsSlot", "i = Addr(p)", {LDLOCALB, 12, STLOCALB, 0xFC}},
    {"AddrOfRegisterMember", "i = Addr(Regs.ax)", {LDGLOBALADDR, 0x24, 0, STLOCALB, 0xFC}},
    {"StringVariableWithItsCapacity", "Ask(\"Name?\", s)",
     join({literal("Name?"), {PUSH, LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 80, PUSH, PUSHLIT0}, call("Ask")})},
    {"ByReferenceStringWithItsCapacity", "Ask(\"Name?\", q, 3)",
     join({literal("Name?"), {PUSH, LDLOCALB, 16, PUSH, LDLOCALB, 12, PUSH, LDLITBYTE, 3, PUSH}, call("Ask")})},
    {"FileNameInAWorkBuffer", "AddFileToRing(\"f.s\", 1)",
     join({literal("f.s"), temp(257, PUSHSTRBUF), {255, LDLIT1, PUSHINT, LDLIT0, PUSHINT, LDLIT0, PUSHINT},
           call("AddFileToRing")})},
    {"SystemTextPassesItsCharacters", "ChDir(s)", join({{LDGLOBALADDR, 0, 1, INC, INC, PUSHLONG}, call("ChDir")})},
    {"CharacterArgument", "isDigit(s)", join({{LDGLOBALADDR, 0, 1, INC, INC, LDBYTEIND, PUSHBYTE}, call("isDigit+")})},
    {"CharacterOfConstantString", "isDigit(\"7x\")", join({{LDLITBYTE, '7', PUSHBYTE}, call("isDigit+")})},
    {"TextValue", "AddHistoryStr(s, 3)",
     join({{LDGLOBALADDR, 0, 1, PUSHSTRVAL, LDLITBYTE, 3, PUSH}, call("AddHistoryStr")})},
    {"ProcedureAddress", "Hook(1, Later)",
     join({{LDLIT1, PUSHINT, LDLITINT, 0xFC, 0xFF, PUSHINT}, call("Hook")})},
    {"MenuAddress", "s = MenuStr(Menu1, 2)",
     join({{LDGLOBALADDR, 0, 1, PUSH}, temp(257), {PUSH, LDLITINT, 0xFC, 0xFF, PUSHINT, LDLITBYTE, 2, PUSHINT},
           call("MenuStr"), {STRCOPY, 80}})},
    // Intr is no longer supported: reported, and still compiled, to the call of code 0
    {"RegisterSet", "Intr(1, Regs)", join({{LDLIT1, PUSHINT, LDGLOBALADDR, 0x20, 0, PUSH}, call(0)}), false,
     "Error   2227  (1,1)      'Intr' not supported in the Win32 version. \n"},
    {"MenuOrIntegerVariableTakesAMenu", "SetMenuBar(Menu1)", join({{LDLITINT, 0xFC, 0xFF, PUSHINT}, call("SetMenuBar")})},
    {"MenuOrIntegerVariablePassesTheValueAsLong", "SetMenuBar(i)",
     join({{LDLOCALB, 0xFC, PUSHLONG}, call("SetMenuBar")})},
    {"KeyDefinitionAddress", "Disable(Keys2)", join({{LDLITINT, 0xFF, 0x7F, PUSHINT}, call("Disable")})},
    {"CommandMapAddress", "lProcess(Map)", join({{LDLITINT, 0xFC, 0xFF, PUSHINT}, call("lProcess")}), true},
    // Call forms
    {"FormOneWithoutArguments", "AbandonFile()", call("AbandonFile")},
    {"FormOneWithArgumentsUsesTheNextRecord", "AbandonFile(i)", join({{LDLOCALB, 0xFC, PUSHLONG}, call("AbandonFile+")})},
    {"StringResultOfTheEditorIsCopied", "s = CurrDir()",
     join({{LDGLOBALADDR, 0, 1, PUSH}, temp(257), {PUSH}, call("CurrDir"), {STRCOPY, 255, STRCOPY, 80}})},
    // Repeat counts
    {"RepeatCountUnrolled", "Left(3)", join({call("Left"), call("Left"), call("Left")})},
    {"RepeatCountZeroIsNoCall", "Left(0)", {}},
    {"RepeatCountOfFiveStillUnrolled", "Left(5)", join({call("Left"), call("Left"), call("Left"), call("Left"),
                                                         call("Left")})},
    {"RepeatCountOfSixLoops", "Left(6)", join({{LDLITBYTE, 6, PUSH}, call("Left"), {LOOPBACK, 0xFE}})},
    {"RepeatCountLoop", "Left(300)", join({{LDLITINT, 0x2C, 1, PUSH}, call("Left"), {LOOPBACK, 0xFE}})},
    {"RepeatCountOfAVariableIsTested", "Left(i)", join({{LDLOCALB, 0xFC, JMPFS, 5, PUSH}, call("Left"), {LOOPBACK, 0xFE}})},
    {"RepeatCountExpression", "Left(i + 2)",
     join({{LDLOCALB, 0xFC, PUSH, LDLITBYTE, 2, ADD, JMPFS, 5, PUSH}, call("Left"), {LOOPBACK, 0xFE}})},
    // Print lists
    {"WriteLineWithTwoItems", "WriteLine(\"ab\", \"cd\")",
     join({literal("ab"), {PUSH}, temp(257), {SWAP, STRCOPY, 255, PUSH}, literal("cd"), {STRAPPEND, 255},
           call(kCodeWrite), call(kCodeWriteLine)})},
    {"WriteLineWithOneItem", "WriteLine(s)", join({{LDGLOBALADDR, 0, 1}, call(kCodeWrite), call(kCodeWriteLine)})},
    {"WriteLineWithoutItems", "WriteLine()", call(kCodeWriteLine)},
    {"SemicolonJoinsWithABlank", "Message(\"ab\"; s)",
     join({literal("ab"), {PUSH}, temp(257), {SWAP, STRCOPY, 255, PUSH}, literal(" "), {STRAPPEND, 255, PUSH},
           {LDGLOBALADDR, 0, 1, STRAPPEND, 255}, call("Message")})},
    {"NumberItem", "Message(i)", join({{LDLOCALB, 0xFC, PUSHLONG, LDLIT0}, call(kCodeFormatNumber), call("Message")})},
    {"NumberWithWidth", "Message(i:6)",
     join({{LDLOCALB, 0xFC, PUSHLONG, LDLITBYTE, 6}, call(kCodeFormatNumber), call("Message")})},
    {"NumberWithWidthFillAndBase", "Write(i:8:\"0\":16)",
     join({{LDLOCALB, 0xFC, PUSHLONG, LDLITBYTE, 8, PUSH, LDLITBYTE, '0', PUSH, LDLITBYTE, 16},
           call(kCodeFormatBase), {POP}, call(kCodeFormatFill), {POP}, call(kCodeFormatNumber), call(kCodeWrite)})},
    {"StringWithWidthAndFill", "Write(s:10:\".\")",
     join({{LDGLOBALADDR, 0, 1, PUSHSTRVAL, LDLITBYTE, 10, PUSH, LDLITBYTE, '.'}, call(kCodeFormatFill), {POP},
           call(kCodeFormatString), call(kCodeWrite)})},
    {"StringWithWidth", "Write(s:10)",
     join({{LDGLOBALADDR, 0, 1, PUSHSTRVAL, LDLITBYTE, 10}, call(kCodeFormatString), call(kCodeWrite)})},
    {"FormatCallsNothing", "s = Format(\"n=\", i)",
     join({{LDGLOBALADDR, 0, 1, PUSH}, literal("n="), {PUSH}, temp(257), {SWAP, STRCOPY, 255, PUSH},
           {LDLOCALB, 0xFC, PUSHLONG, LDLIT0}, call(kCodeFormatNumber), {STRAPPEND, 255, STRCOPY, 80}})},
    // Procedures, external procedures and menus
    {"ProcedureDefinedLater", "Later(1, q)",
     {PUSHLIT1, LDLOCALB, 16, PUSH, LDLOCALB, 12, PUSH, CALL, 0xFC, 0xFF}},
    {"PlacedProcedure", "Placed()", {CALL, 0x40, 0}},
    {"StringProcedure", "s = Text()", join({{LDGLOBALADDR, 0, 1, PUSH}, temp(257), {PUSH, CALL, 0x50, 0, STRCOPY,
                                                                                  255, STRCOPY, 80}})},
    {"ExternalProcedure", "Ext(i)", {DLLFRAME, LDLOCALB, 0xFC, PUSHLONG, CALLDLL, 0x60, 0}},
    {"Menu", "Menu1()", {MENU, 0xFC, 0xFF}},
    {"MenuWithArgument", "Menu1(s)", {LDGLOBALADDR, 0, 1, MENUARG, 0xFC, 0xFF}},
    {"CallInsideAnArgument", "Hook(CurrLine(), Placed)",
     join({call("CurrLine"), {PUSHINT, LDLITINT, 0x40, 0, PUSHINT}, call("Hook")})},
    // Assignments
    {"IntegerAssignment", "i = 5", {LDLITBYTE, 5, STLOCALB, 0xFC}},
    {"GlobalIntegerAssignment", "g = i", {LDLOCALB, 0xFC, STGLOBAL, 0, 3}},
    {"RegisterMemberAssignment", "Regs.ax = 1", {LDLIT1, STGLOBALB, 0x24}},
    {"TruthValueIsNormalised", "i = i and j", {LDLOCALB, 0xFC, JMPF, 2, 0, LDLOCALB, 0xF8, TOBOOL, STLOCALB, 0xFC}},
    {"ConditionKeepsItsNot", "i = not j", {LDLOCALB, 0xF8, NOT, STLOCALB, 0xFC}},
    {"StringAssignment", "s = \"abc\"", join({{LDGLOBALADDR, 0, 1, PUSH}, literal("abc"), {STRCOPY, 80}})},
    {"CharacterAssignment", "s = \"x\"", {LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 'x', STRSETCHR, 80}},
    {"SingleIndexSlice", "s[2] = \"ab\"",
     join({{LDLITBYTE, 2, PUSH, PUSHLIT1, LDGLOBALADDR, 0, 1, PUSH}, literal("ab"), {STRSLICESET, 80}})},
    {"CountSlice", "s[i:3] = p", {LDLOCALB, 0xFC, PUSH, LDLITBYTE, 3, PUSH, LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 12,
                                  STRSLICESET, 80}},
    {"RangeSlice", "s[2..i] = p",
     {LDLITBYTE, 2, PUSH, PUSH, LDLOCALB, 0xFC, SUB, DEC, PUSH, LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 12, STRSLICESET,
      80}},
    {"CharacterIntoASlice", "s[1:1] = \"y\"",
     join({{PUSHLIT1, PUSHLIT1, LDGLOBALADDR, 0, 1, PUSH}, literal("y"), {STRSLICESET, 80}})},
    {"ByReferenceInteger", "r = 7", {LDLOCALB, 20, PUSH, LDLITBYTE, 7, STIND}},
    {"ByReferenceString", "q = s", {LDLOCALB, 16, PUSH, LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 12, STRCOPYVAR}},
    {"ByReferenceStringTakesACharacter", "q = \"a\"", {LDLOCALB, 16, PUSH, LDLITBYTE, 'a', PUSH, LDLOCALB, 12,
                                                       STRSETCHRVAR}},
    {"ByReferenceStringSlice", "q[3] = \"a\"",
     join({{LDLITBYTE, 3, PUSH, PUSHLIT1, LDLOCALB, 16, PUSH}, literal("a"), {PUSH, LDLOCALB, 12, STRSLICESETVAR}})},
    {"ArrayElement", "a[3] = 9", {LDGLOBALADDR, 0, 2, PUSH, LDLITBYTE, 3, INDEX, 10, 0, PUSH, LDLITBYTE, 9, STIND},
     true},
    {"AssignmentInsideAnExpression", "i = 1 + (j = 2)", {PUSHLIT1, LDLITBYTE, 2, STLOCALB, 0xF8, ADD, STLOCALB, 0xFC}},
};

class CallCodeTest : public CallTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CallCodeTest, EmitsTheCode) {
  const CodeCase& test = GetParam();
  // Must precede the compilation, since the mode is read when a command's name is looked up.
  c.options.siMode = test.siMode;
  compileStatements(test.source);
  // Compared before the check of `ended`, so that a run which stops unexpectedly also shows the
  // message that stopped it.
  EXPECT_EQ(messages(), test.messages);
  ASSERT_FALSE(ended);
  // Compared as hex text, so that a failure prints readable bytes.
  EXPECT_EQ(hex(code()), hex(test.code));
  EXPECT_FALSE(c.calls.inArguments);
}

INSTANTIATE_TEST_SUITE_P(Calls, CallCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MessageCase {
  const char* name;
  std::string source;
  std::string messages;  // the message lines printed
  // When false, the test makes no claim about how the run ended or what was printed later.
  bool ends;             // the message ends the run
};

void PrintTo(const MessageCase& test, std::ostream* out) { *out << test.name; }

// Positions are (line,column), counted from 1, and belong to the token that was current when the
// position was taken. In "Menu1() Keys()" the name Keys starts at column 9, and compileProcCall
// saves that position before it reads on. Keys is a declared global, so it gets the "not found"
// message for something that cannot be called, while Nothing is in no table and is reported as
// undefined. ChDir() prints two lines because its first message lets the compilation continue.
const MessageCase kMessageCases[] = {
    {"AssigningAStringToAnInteger", "i = \"abc\"", "Error   2302  (1,3)      type mismatch error\n", true},
    {"AssigningANumberToAString", "s = 1", "Error   2302  (1,3)      type mismatch error\n", true},
    {"AssigningToAStringParameter", "p = \"ab\"",
     "Error   2338  (1,3)      cannot reassign constant string parameter\n", true},
    {"AssigningNothing", "i = Alarm()", "Error   2302  (1,3)      type mismatch error\n", true},
    {"SliceWithoutEnd", "s[1;", "Error   2333  (1,4)      syntax error\n", true},
    {"AddrOfConstant", "Addr(K)", "Error   2336  (1,6)      variable expected\n", true},
    {"IntegerVariableExpected", "GetDate(s)", "Error   2336  (1,9)      Integer variable expected\n", true},
    {"StringVariableExpected", "Ask(\"x\", i)", "Error   2336  (1,10)     String variable expected\n", true},
    {"StringVariableExpectedForAnExpression", "Ask(\"x\", \"y\")",
     "Error   2336  (1,10)     String variable expected\n", true},
    {"ProcedureExpected", "UnHook(i)", "Error   2336  (1,8)      'Proc' type expected\n", true},
    {"MenuExpected", "SetMenuBar(s)", "Error   2336  (1,12)     'Menu' type expected\n", true},
    {"KeyDefExpected", "Disable(Map)", "Error   2336  (1,9)      'KeyDef' type expected\n", true},
    {"HelpExpected", "QuickHelp(Keys)", "Error   2336  (1,11)     'Help' type expected\n", true},
    {"NumericArgumentExpected", "AbandonEditor(s)", "Error   2336  (1,15)     numeric expression expected\n", true},
    {"StringArgumentExpected", "ChDir(1)", "Error   2302  (1,7)      type mismatch error\n", true},
    {"MissingArgument", "ChDir()",
     "Error   2204  (1,7)      Unknown operand ')'\nError   2302  (1,7)      type mismatch error\n", true},
    {"MissingComma", "Hook(1 Later)", "Error   2336  (1,8)      ',' expected\n", true},
    {"TooManyArguments", "Alarm(1)", "Error   2336  (1,7)      ')' expected\n", true},
    {"RepeatCountOfString", "Left(s)", "Error   2336  (1,6)      numeric expression expected\n", true},
    {"UnsupportedCommandNote", "i = FINDFIRST(\"*\", s)",
     "Error   2227  (1,5)      'FINDFIRST' not supported in the Win32 version. See FindFirstFile() command\n", false},
    {"UndefinedName", "Nothing()", "Error   2335  (1,1)      Undefined symbol 'Nothing' encountered\n", true},
    {"NoProcedureCalledByName", "Menu1() Keys()", "Error   2343  (1,9)      Procedure or Menu 'Keys' not found\n",
     true},
    {"QueryOfNoVariable", "Query(Nothing)", "Error   2336  (1,7)      configuration variable expected\n", true},
    {"SetOfAQueryOnlyValue", "Set(ScreenRows, 25)", "Error   2301  (1,5)      Cannot Set 'ScreenRows'\n", true},
    {"PrintListNeedsAnItem", "Message()", "Error   2204  (1,9)      Unknown operand ')'\n", false},
};

class CallMessageTest : public CallTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(CallMessageTest, ReportsTheMessage) {
  const MessageCase& test = GetParam();
  compileStatements(test.source);
  std::string printed = messages();
  // Only the start is compared, because compilation goes on after a message that does not end the
  // run and may print more.
  EXPECT_EQ(printed.substr(0, test.messages.size()), test.messages) << printed;
  if (test.ends) {
    EXPECT_TRUE(ended);
    EXPECT_EQ(printed, test.messages) << "nothing after a fatal message";
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, CallMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The address 0x8000 read as a signed 16-bit number is -32768, the offset in the message. The
// expected text covers two console lines, so it is searched for in the raw console output.
TEST_F(CallTest, KeyDefinitionAboveTheSignedRangeMayNotWork) {
  compileStatements("Disable(Keys)");
  EXPECT_TRUE(ended);
  EXPECT_NE(platform.console().find("Error   2347  (1,9)      \n(t.s:1:9) LDLITINT keydef ptr may not work with "
                                    "offset: -32768\n"),
            std::string::npos)
      << platform.console();
}

TEST_F(CallTest, CallsOfAProcedureDefinedLaterShareOnePlaceholder) {
  compileStatements("Later(1, q) Later(2, q) Hook(0, Later)");
  ASSERT_FALSE(ended) << messages();
  // The first reference replaces the address -1 with the placeholder -4. Later references pass -4
  // to addAddressFixup and get the same id back.
  EXPECT_EQ(symbol("Later").address, -4);
  const FixupTable& global = c.fixups.globalFixups;
  // There is one record for each place that needs the address, not one for each procedure: two
  // calls and one procedure argument.
  ASSERT_EQ(global.count, 3);
  const Bytes bytes = code();
  for (int n = 0; n < 3; ++n) {
    const FixupRecord& record = global.records[static_cast<size_t>(n)];
    EXPECT_EQ(record.kind, kAddressFixup);
    EXPECT_EQ(record.target, -4);
    // The record points at the operand, which holds the placeholder until resolution.
    size_t at = static_cast<size_t>(record.origin - bodyCode);
    ASSERT_LT(at + 1, bytes.size());
    // The byte before the operand is the opcode: CALL for the first two records, LDLITINT for the
    // procedure passed to Hook.
    EXPECT_EQ(bytes[at - 1], n < 2 ? CALL : LDLITINT);
    // The operand is stored low byte first, and 0xFFFC is -4 in 16 bits.
    EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, 0xFFFC);
  }
}

// A placed body's address is final, so emitCallTarget writes it directly, and compileExternalCall
// writes the dll entry without consulting the fixups.
TEST_F(CallTest, PlacedProcedureNeedsNoFixup) {
  compileStatements("Placed() Ext(1)");
  ASSERT_FALSE(ended) << messages();
  EXPECT_EQ(c.fixups.globalFixups.count, 0);
}

// Unlike a call, passing an entity as an argument records a fixup even when its address is known.
// The record then holds the real address as its target, and the symbol keeps its address instead
// of receiving a placeholder.
TEST_F(CallTest, AddressOfAPlacedEntityStillGoesThroughAFixup) {
  compileStatements("Disable(Keys2) Disable(Keys2)");
  ASSERT_FALSE(ended) << messages();
  ASSERT_EQ(c.fixups.globalFixups.count, 2);
  EXPECT_EQ(c.fixups.globalFixups.records[1].target, 0x7FFF);
  EXPECT_EQ(symbol("Keys2").address, 0x7FFF);
}

TEST_F(CallTest, VariableArgumentsAndAssignmentsMarkTheVariableAssigned) {
  // The bench declares its variables as defined, so the flags are cleared to make a marking by the
  // compiled code visible.
  symbol("i").flags = 0;
  symbol("j").flags = 0;
  symbol("s").flags = 0;
  compileStatements("GetDate(i, g, g, g) j = 1 Ask(\"x\", s)");
  ASSERT_FALSE(ended) << messages();
  EXPECT_EQ(symbol("i").flags & kFlagsDefined, kFlagsDefined);
  EXPECT_EQ(symbol("j").flags & kFlagsDefined, kFlagsDefined);
  EXPECT_EQ(symbol("s").flags & kFlagsDefined, 0u) << "a string variable argument is not marked";
}

TEST_F(CallTest, AssignmentRestoresPlainJumpsAndClearsTheValueFlag) {
  // The flags are set between opening the source and compiling it, so nothing done while opening
  // can overwrite them. compileAssignment turns plainJumps on for its own duration; starting from
  // false shows that the old value comes back.
  open("i = j");
  c.body.plainJumps = false;
  c.expressions.valueExpression = true;
  run([&] { statement(); });
  ASSERT_FALSE(ended) << messages();
  EXPECT_FALSE(c.body.plainJumps);
  EXPECT_FALSE(c.expressions.valueExpression);
}

// The flag is saved and restored around the arguments of every call, so a
// call inside the arguments of another leaves it as it found it.
TEST_F(CallTest, InArgumentsIsRestoredAfterTheArguments) {
  // Both starting values are needed: with false alone, code that merely cleared the flag would
  // pass as well.
  for (bool before : {false, true}) {
    // A bench of its own for each pass keeps the second run clear of the first one's source, code
    // and symbols.
    CallBench bench;
    bench.c.calls.inArguments = before;
    bench.compileStatements("Hook(CurrLine(), Placed)");
    ASSERT_FALSE(bench.ended) << bench.messages();
    EXPECT_EQ(bench.c.calls.inArguments, before);
  }
}

// Goes through compileExpression, so the call is reached as an operand and its result is then
// joined with s. The outcome must stay a string and must not count as a constant.
TEST_F(CallTest, ProcedureCallAsAnOperand) {
  open("Text() + s");
  Operand op;
  run([&] { compileExpression(c, op); });
  ASSERT_FALSE(ended) << messages();
  EXPECT_EQ(op.type, kTypeString);
  EXPECT_FALSE(op.isConstant);
}

// The length comes from the record actually called, not from the general string capacity that a
// procedure's result gets. The lookup uses false to match the bench's siMode.
TEST_F(CallTest, BuiltinCallAsAnOperandTakesTheResultLength) {
  open("GetDateStr()");
  Operand op;
  run([&] { compileExpression(c, op); });
  ASSERT_FALSE(ended) << messages();
  EXPECT_EQ(op.type, kTypeString);
  EXPECT_EQ(op.length, findBuiltinCommand("GetDateStr", false)->resultLength);
}

}  // namespace
}  // namespace orc
