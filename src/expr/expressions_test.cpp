/*
 * Compiles one-line snippets with the expression compiler and compares the emitted bytes, the
 * resulting operand and the printed messages with what is expected; the compiled code itself is
 * not run. Bench holds a compiler with a small set of declared names: open sets the source and
 * context and reads the first token, run carries out a compile step and catches the end of a run,
 * and code returns the bytes emitted since open. Options, extra symbols and extra keywords must
 * therefore be in place before open or compile is called. Tables feed the parameterised tests for
 * code, messages and typed entry points, and single tests look at state that bytes don't show,
 * such as fixup records, temporaries and flags. Tests that loop over several sources build a new
 * Bench for each, because code, messages and the ended mark pile up in one.
 */
#include "expr/expressions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codegen/opcodes.h"
#include "compiler.h"
#include "lex/key_names.h"
#include "support/code_bytes.h"
#include "support/fresh_compiler.h"
#include "support/message_lines.h"

namespace orc {
namespace {

// Bench::open casts these to CompileContext and calls beginBody for values from 3 up, so a source
// opened with kTopLevel has no body. The difference shows in results: "a" is a character inside a
// body but a string at the top level.
constexpr int kProcedureBody = 3;
constexpr int kTopLevel = 0;

// The 32-byte literal of a set with the given members.
Bytes setLiteral(std::initializer_list<int> members) {
  // Member n is bit n % 8 of byte n / 8, so members must lie in 0..255 to stay within the 32
  // bytes. For {97, 98, 99}, 97 / 8 is 12 with remainder 1, and byte 12 becomes 2 + 4 + 8 = 0x0E.
  std::string set(32, '\0');
  for (int n : members) set[static_cast<size_t>(n / 8)] = static_cast<char>(set[static_cast<size_t>(n / 8)] | (1 << (n % 8)));
  return literal(set);
}

// A fresh compiler inside a procedure body (or at the top level), with a
// few declared names:
//   i, j   local integers at -2 and -4      u   local integer at -6, never set
//   s      global string of 80 at 0x100     p   string parameter (its address) at 6
//   r      by-reference integer at 8        q   by-reference string at 10
//   a      global integer array of 10 at 0x200
//   K      constant 42                      T   string constant "hey"
//   Regs.X member X of the global register set Regs, at global 0x20
//   M      a menu of 5 items whose record lies at code offset 0
struct Bench : FreshCompiler {
  // Code offset at which the source's own code begins. The menu record and whatever beginBody
  // emits lie before it, so offsets in the tests are counted from here and not from 0.
  int32_t exprStart = 0;
  // Set by run when a fatal message threw RunEnded. It stays false after warnings and after errors
  // that let compiling go on, and nothing sets it back.
  bool ended = false;

  Bench() {
    buildKeywordTable(c);
    c.options.forceSiMode = true;  // each test chooses
    c.options.siMode = false;
    declare("i", kTypeInteger, -2, 4);
    declare("j", kTypeInteger, -4, 4);
    // Clearing the flags undoes the kFlagsDefined that declare has set, which is why using u
    // prints warning 1101 while i and j print nothing.
    declare("u", kTypeInteger, -6, 4).flags = 0;
    declare("s", kTypeString, 0x100, 80, true);
    declare("p", 0x428, 6, 255);
    declare("r", 0xC12, 8, 4);
    // sizeof(q) can't be folded as sizeof(s) is: it is expected to load the local at 6, four below
    // q's address 10, whatever size is given here.
    declare("q", 0xC28, 10, 255);
    // An element keeps the declared type: a[3] is expected to have type 0xE12, not kTypeInteger.
    // The count of 10 is both the value of sizeof(a) and the operand of INDEX.
    declare("a", 0xE12, 0x200, 4, true).count = 10;
    Symbol& k = declare("K", kTypeInteger, -1, 4, true);
    k.flags = kFlagsConstant;
    // For a constant integer the value is in aux, so K + 1 folds to 43; a string constant such as
    // T carries its value in text instead.
    k.aux = 42;
    Symbol& t = declare("T", kTypeString, -1, 3, true);
    t.flags = kFlagsConstant;
    t.text = "hey";
    // The member lives in the set's own scope and not in the global one, so X is reached only by
    // way of Regs. It points back to the set through parent, which means the set's symbol must
    // stay at its address while further symbols are declared.
    Symbol& set = declare("Regs", kRegisterSetType, 0x20, 40, true);
    set.members = &newMemberScope(c, true);
    bool existed = false;
    Symbol& member = declareSymbol(c, "X", *set.members, kDeclGlobal, 0, 0, 0, existed);
    member.kind = kKindVariable;
    member.dataType = kTypeInteger;
    member.address = 0x20;
    member.flags = kFlagsDefined;
    member.parent = &set;
    Symbol& menu = declare("M", kTypeInteger, 0, 0, true);
    menu.kind = kKindMenu;
    // The record must be the first code emitted: M's address is 0 and the next line writes to the
    // absolute offset 3. That byte is where sizeof(M) gets its 5.
    emitZeros(c, 4);  // the menu's record: its item count is the byte at offset 3
    c.code.bytes[3] = 5;
  }

  // Makes an initialised variable in the global or local scope and returns the symbol itself, so
  // that callers can then change its kind, flags or count, as is done for the constants, the menu
  // and the label.
  Symbol& declare(std::string_view name, int32_t dataType, int32_t address, int32_t size, bool global = false) {
    bool existed = false;
    Scope& scope = global ? c.symbols.global : c.symbols.local;
    Symbol& symbol = declareSymbol(c, name, scope, global ? kDeclGlobal : 0, 0, 0, 0, existed);
    symbol.kind = kKindVariable;
    symbol.dataType = dataType;
    symbol.address = address;
    symbol.size = size;
    symbol.flags = kFlagsDefined;
    return symbol;
  }

  // Opens `source` in `context` and reads its first token.
  void open(const std::string& source, int context = kProcedureBody) {
    platform.addFile("/work/t.s", source);
    // A failed ASSERT returns from open only, not from the test that called it; the test goes on
    // and fails in its later checks.
    ASSERT_EQ(openSource(c, "t.s", 0, 0, 0), 1);
    c.symbols.compileContext = static_cast<CompileContext>(context);
    if (context >= kProcedureBody) beginBody(c, 0);
    // Taken after beginBody, so that nothing it emits counts as the expression's code.
    exprStart = c.code.codeLength;
    // The entry points start from the current token and don't fetch one themselves, so the first
    // token has to be read here.
    nextToken(c);
  }

  // Runs `step`, noting whether it ended the run.
  template <typename Step>
  void run(Step step) {
    // Only RunEnded is caught; another exception goes through to googletest and fails the test.
    // After a fatal message the operand and the code are left as they were at that point, so tests
    // should look at them only when ended is false.
    try {
      step();
    } catch (const RunEnded&) {
      ended = true;
    }
  }

  // Compiles `source` as one expression into `op`.
  void compile(const std::string& source, Operand& op, int context = kProcedureBody) {
    open(source, context);
    run([&] { compileExpression(c, op); });
  }

  // The end is codeLength and not the size of the byte buffer, because folding and discarding
  // shorten the code by moving codeLength back. Before open is called, exprStart is 0 and the menu
  // record would be included.
  Bytes code() const {
    return Bytes(c.code.bytes.begin() + exprStart, c.code.bytes.begin() + c.code.codeLength);
  }

  // The message lines printed, each ending in a line feed.
  std::string messages() const { return messageText(platform.console()); }
};

// googletest builds a new fixture object for each test, so each one starts with a compiler of its
// own. Deriving from Bench lets the test bodies use c, open, run and compile directly.
class ExpressionTest : public ::testing::Test, protected Bench {};

struct CodeCase {
  const char* name;
  std::string source;
  // Operands follow their opcode low byte first: LDLITINT, 0x2C, 1 is 300 and LDLOCALB, 0xFE is
  // the local at -2. LDLITBYTE holds a signed byte, so -3 is 0xFD, but 255 needs LDLITINT, 0xFF,
  // 0. The 2, 0 after JMPF and JMPT is not a distance: it is the same for a right operand of one
  // byte or two, and the jump's real target is in its fixup record.
  Bytes code;
  int32_t type;        // the value type of the result
  // Whether the operand still counts as known at compile time. This can be false even where the
  // code is a lone literal, as for comparisons of constant strings.
  bool constant;
  bool siMode = false;
};

// googletest finds this overload by the argument's type, so it has to stay in the same namespace
// as CodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodeCase& test, std::ostream* out) { *out << test.name; }

// A first temporary for n characters lies at -(n + 2). s[2..5] has 5 - 2 + 1 = 4 characters, so it
// ends in SUBSTR, 4 with its temporary at -6 (0xFA, 0xFF); s[5..3] gives 0 characters at -2. With
// variable bounds the count is worked out at run time by SUB, NEG, INC: for i = 2 and j = 5 that
// is -3, 3, 4, and the room is the 80 of s. The count in p[1:300] is capped at 255, so its
// temporary is at -257 (0xFF, 0xFE).
const CodeCase kCodeCases[] = {
    // Folding and precedence
    {"FoldsByPrecedence", "2 + 3 * 4", {LDLITBYTE, 14}, kTypeInteger, true},
    {"FoldsParentheses", "(2 + 3) * 4", {LDLITBYTE, 20}, kTypeInteger, true},
    {"ModuloTakesTheLeftSign", "7 mod -2", {LDLIT1}, kTypeInteger, true},
    {"DivisionTruncates", "7 / -2", {LDLITBYTE, 0xFD}, kTypeInteger, true},
    {"SumWraps", "0x7FFFFFFF + 1", {LDLITLONG, 0, 0, 0, 0x80}, kTypeInteger, true},
    {"MinIntDividedByMinusOne", "0x80000000 / -1", {LDLITLONG, 0, 0, 0, 0x80}, kTypeInteger, true},
    {"MinIntModuloMinusOne", "0x80000000 mod -1", {LDLIT0}, kTypeInteger, true},
    {"ShiftBy31", "1 shl 31", {LDLITLONG, 0, 0, 0, 0x80}, kTypeInteger, true},
    {"ShiftLeftBy32", "1 shl 32", {LDLIT0}, kTypeInteger, true},
    {"ShiftRightBy32FillsSign", "-8 shr 32", {LDLITBYTE, 0xFF}, kTypeInteger, true},
    {"BitwisePrecedence", "6 & 3 | 8 ^ 1", {LDLITBYTE, 11}, kTypeInteger, true},
    {"ComparisonIsATruthValue", "5 == 5", {LDLIT1}, kTypeTruth, true},
    {"AndFolds", "1 and 0", {LDLIT0}, kTypeTruth, true},
    {"OrFolds", "2 or 0", {LDLIT1}, kTypeTruth, true},
    {"ComplementFolds", "~0", {LDLITBYTE, 0xFF}, kTypeInteger, true},
    {"NotFolds", "not 7", {LDLIT0}, kTypeTruth, true},
    {"NegationFolds", "-(3)", {LDLITBYTE, 0xFD}, kTypeInteger, true},
    {"NumberOneIsATruthValue", "1", {LDLIT1}, kTypeTruth, true},
    {"NamedConstant", "K + 1", {LDLITBYTE, 43}, kTypeInteger, true},
    // Operators on variables
    {"AddingZeroLeavesTheLoad", "i + 0", {LDLOCALB, 0xFE}, kTypeInteger, false},
    {"AddingOneEndsInInc", "i + 1", {LDLOCALB, 0xFE, INC}, kTypeInteger, false},
    {"SubtractingOneEndsInDec", "i - 1", {LDLOCALB, 0xFE, DEC}, kTypeInteger, false},
    {"AddingTwo", "i + 2", {LDLOCALB, 0xFE, PUSH, LDLITBYTE, 2, ADD}, kTypeInteger, false},
    {"EqualToZeroIsNot", "i == 0", {LDLOCALB, 0xFE, NOT}, kTypeInteger, false},
    {"UnequalToZeroIsNothing", "i <> 0", {LDLOCALB, 0xFE}, kTypeInteger, false},
    {"EqualToOne", "i == 1", {LDLOCALB, 0xFE, PUSH, LDLIT1, EQ}, kTypeTruth, false},
    {"TighterOperatorOnTheRight", "1 + i * 2", {PUSHLIT1, LDLOCALB, 0xFE, PUSH, LDLITBYTE, 2, MUL, ADD},
     kTypeInteger, false},
    {"EqualPrecedenceGoesLeft", "i - j - 1", {LDLOCALB, 0xFE, PUSH, LDLOCALB, 0xFC, SUB, DEC}, kTypeInteger, false},
    {"AndJumpsOverTheRight", "i and j", {LDLOCALB, 0xFE, JMPF, 2, 0, LDLOCALB, 0xFC}, kTypeInteger, false},
    {"OrResultIsMadeBooleanBeforeAdding", "(i or j) + 1", {LDLOCALB, 0xFE, JMPT, 2, 0, LDLOCALB, 0xFC, TOBOOL, INC},
     kTypeInteger, false},
    {"TrailingLiteralOfAnAndIsNoConstant", "i + (i < j and 1)",
     {LDLOCALB, 0xFE, PUSH, LDLOCALB, 0xFE, PUSH, LDLOCALB, 0xFC, LT, JMPF, 2, 0, LDLIT1, ADD}, kTypeInteger, false},
    {"DoubledComplementCancels", "~~i", {LDLOCALB, 0xFE}, kTypeInteger, false},
    {"DoubledMinusCancels", "--i", {LDLOCALB, 0xFE}, kTypeInteger, false},
    {"DoubledNotStays", "not not i", {LDLOCALB, 0xFE, NOT, NOT}, kTypeInteger, false},
    {"ComplementOfAndIsMadeBoolean", "~(i and j)", {LDLOCALB, 0xFE, JMPF, 2, 0, LDLOCALB, 0xFC, TOBOOL, BITNOT},
     kTypeInteger, false},
    {"ByReferenceInteger", "r + 1", {LDLOCALB, 8, LDIND, INC}, kTypeInteger, false},
    {"RegisterMember", "Regs.X", {LDGLOBALB, 0x20}, kTypeInteger, false},
    {"ArrayElement", "a[3]", {LDGLOBALADDR, 0, 2, PUSH, LDLITBYTE, 3, INDEX, 10, 0, LDIND}, 0xE12, false, true},
    // Built-in operands
    {"AbsOfNegativeConstant", "abs(-5)", {LDLITBYTE, 5}, kTypeInteger, true},
    {"AbsOfPositiveConstantKeepsAbs", "abs(5)", {LDLITBYTE, 5, ABS}, kTypeInteger, true},
    {"AbsOfVariable", "abs(i)", {LDLOCALB, 0xFE, ABS}, kTypeInteger, false},
    {"LengthOfVariable", "length(s)", {LDGLOBALADDR, 0, 1, STRLEN}, kTypeInteger, false},
    {"LengthOfConstant", "length(\"abc\")", {LDLITBYTE, 3}, kTypeInteger, true},
    {"LengthOfCharacter", "length(\"a\")", {LDLIT1}, kTypeInteger, true},
    {"AscOfVariable", "asc(s)", {LDGLOBALADDR, 0, 1, INC, INC, LDBYTEIND}, kTypeInteger, false},
    {"AscOfConstant", "asc(\"AB\")", {LDLITBYTE, 65}, kTypeInteger, true},
    {"ChrAddsNoCode", "chr(65)", {LDLITBYTE, 65}, kTypeChar, true},
    {"SizeofString", "sizeof(s)", {LDLITBYTE, 80}, kTypeInteger, true},
    {"SizeofByReferenceString", "sizeof(q)", {LDLOCALB, 6}, kTypeInteger, false},
    {"SizeofArray", "sizeof(a)", {LDLITBYTE, 10}, kTypeInteger, true},
    {"SizeofMenu", "sizeof(M)", {LDLITBYTE, 5}, kTypeInteger, true},
    {"Min", "min(i, 3)", {LDLOCALB, 0xFE, PUSH, LDLITBYTE, 3, MIN}, kTypeInteger, false},
    {"MaxIsNeverFolded", "max(1, 2)", {PUSHLIT1, LDLITBYTE, 2, MAX}, kTypeInteger, false},
    {"ColorBrightWhiteOnBlue", "color(bright white on blue)", {LDLITBYTE, 31}, kTypeInteger, true},
    {"ColorWordsIgnoreCase", "color(Intense BLACK On White)", {LDLITINT, 240, 0}, kTypeInteger, true},
    {"StrFoldsInSiMode", "str(255, 16)", literal("ff"), kTypeString, true, true},
    {"StrOfNegativeInSiMode", "str(-5)", literal("-5"), kTypeString, true, true},
    {"StrCallsStrElsewhere", "str(255, 16)",
     {LDLOCALADDR, 0xFF, 0xFE, PUSH, LDLITINT, 0xFF, 0, PUSHLONG, LDLITBYTE, 16, PUSHINT, 250, 12}, kTypeString,
     false},
    {"KeynameOfZeroIsEmpty", "keyname(0)", literal(""), kTypeString, true},
    {"KeynameAtRunTime", "keyname(i)", {LDLOCALB, 0xFE, PUSHINT, LDLOCALADDR, 0xFF, 0xFE, PUSH, 250, 65},
     kTypeString, false},
    {"ChrsetRange", "chrset(\"a-c\")", setLiteral({97, 98, 99}), kTypeString, true},
    {"ChrsetHexEscape", "chrset(\"\\x41\")", setLiteral({65}), kTypeString, true},
    {"TabsetNumbers", "tabset(\"1 9 17\")", setLiteral({1, 9, 17}), kTypeString, true},
    {"ChrsetAtRunTime", "chrset(s)", {LDGLOBALADDR, 0, 1, PUSH, LDLOCALADDR, 0xDE, 0xFF, SWAP, PUSHSTRVAL, 250, 86},
     kTypeString, false},
    {"BuiltinWithoutArguments", "CurrLine() + 1", {251, 22, INC}, kTypeInteger, false},
    {"BuiltinWithStringResult", "CurrFilename()", {LDLOCALADDR, 0xFF, 0xFE, PUSH, 252, 2, STRCOPY, 255},
     kTypeString, false},
    // Strings and characters
    {"OneCharacterLiteralIsACharacter", "\"a\"", {LDLITBYTE, 97}, kTypeChar, true},
    {"ConstantStringsJoin", "\"ab\" + \"cd\"", literal("abcd"), kTypeString, true},
    {"StringConstantJoins", "T + \"!\"", literal("hey!"), kTypeString, true},
    {"ConstantStringsCompare", "\"ab\" < \"abc\"", {LDLIT1}, kTypeTruth, false},
    {"CharacterComparesWithLongerConstant", "\"b\" > \"abc\"", {LDLIT1}, kTypeTruth, false},
    {"CharacterJoinsVariable", "\"a\" + s",
     {LDLITBYTE, 97, PUSH, LDLOCALADDR, 0xFF, 0xFE, SWAP, STRSETCHR, 255, PUSH, LDGLOBALADDR, 0, 1, STRAPPEND, 255},
     kTypeString, false},
    {"JoinGoesOnInTheSameTemporary", "s + \"xy\" + \"z\"",
     join({{LDGLOBALADDR, 0, 1, PUSH, LDLOCALADDR, 0xFF, 0xFE, SWAP, STRCOPY, 255, PUSH},
           literal("xy"),
           {STRAPPEND, 255, PUSH, LDLITBYTE, 'z', STRAPPENDCHR, 255}}),
     kTypeString, false},
    {"StringEqualsCharacter", "s == \"a\"", join({{LDGLOBALADDR, 0, 1, PUSH}, literal("a"), {SEQ}}), kTypeTruth,
     false},
    {"CharacterEqualsString", "\"a\" == s",
     join({{LDLITBYTE, 97, PUSH, LDGLOBALADDR, 0, 1, SWAP}, literal("a"), {SWAP, SEQ}}), kTypeTruth, false},
    {"RunTimeCharacterEqualsString", "chr(i) == s",
     {LDLOCALB, 0xFE, PUSH, LDGLOBALADDR, 0, 1, SWAP, PUSH, LDLOCALADDR, 0xFD, 0xFF, SWAP, STRSETCHR, 1, SWAP, SEQ},
     kTypeTruth, false},
    {"CharactersCompareAsIntegers", "chr(i) < \"b\"", {LDLOCALB, 0xFE, PUSH, LDLITBYTE, 98, LT}, kTypeTruth, false},
    {"StringParameterComparison", "s < p", {LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 6, SLT}, kTypeTruth, false},
    {"ByReferenceString", "q == s", {LDLOCALB, 10, PUSH, LDGLOBALADDR, 0, 1, SEQ}, kTypeTruth, false},
    // Slices
    {"SliceWithConstantBounds", "s[2..5]",
     {LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 2, PUSH, LDLITBYTE, 5, PUSH, LDLOCALADDR, 0xFA, 0xFF, SUBSTR, 4},
     kTypeString, false},
    {"SliceWithBoundsReversed", "s[5..3]",
     {LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 5, PUSH, LDLITBYTE, 3, PUSH, LDLOCALADDR, 0xFE, 0xFF, SUBSTR, 0},
     kTypeString, false},
    {"SingleIndexIsAOneCharacterString", "s[2]",
     {LDGLOBALADDR, 0, 1, PUSH, LDLITBYTE, 2, PUSH, PUSHLIT1, LDLOCALADDR, 0xFD, 0xFF, SUBSTR, 1}, kTypeString, false},
    {"SliceWithCount", "s[i:3]",
     {LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 0xFE, PUSH, LDLITBYTE, 3, PUSH, LDLOCALADDR, 0xAE, 0xFF, SUBSTR, 80},
     kTypeString, false},
    {"SliceWithVariableBounds", "s[i..j]",
     {LDGLOBALADDR, 0, 1, PUSH, LDLOCALB, 0xFE, PUSH, PUSH, LDLOCALB, 0xFC, SUB, NEG, INC, PUSH, LDLOCALADDR, 0xAE,
      0xFF, SUBSTR, 80},
     kTypeString, false},
    {"SliceCountCappedAt255", "p[1:300]",
     {LDLOCALB, 6, PUSH, PUSHLIT1, LDLITINT, 0x2C, 1, PUSH, LDLOCALADDR, 0xFF, 0xFE, SUBSTR, 255}, kTypeString,
     false},
};

class ExpressionCodeTest : public ExpressionTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ExpressionCodeTest, EmitsTheCode) {
  const CodeCase& test = GetParam();
  // Has to be set before compiling, since it decides whether str folds: str(255, 16) becomes the
  // literal "ff" with it and a run-time call without it.
  c.options.siMode = test.siMode;
  Operand op;
  compile(test.source, op);
  // An unexpected warning fails the case as well, not just an error. The ASSERT after it stops a
  // case whose run ended before its half-made code is compared.
  EXPECT_EQ(messages(), "");
  ASSERT_FALSE(ended);
  EXPECT_EQ(hex(code()), hex(test.code));
  EXPECT_EQ(op.type, test.type);
  EXPECT_EQ(op.isConstant, test.constant);
  EXPECT_EQ(c.token.code, TK_EOF) << "the whole expression is read";
}

// The case names become test names, so they must be unique within the table and consist of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });


struct MessageCase {
  const char* name;
  std::string source;
  std::string messages;  // the message lines printed
  // In this table the errors numbered 22xx and the warnings let compiling go on, while those
  // numbered 23xx end the run.
  bool ends;             // the message ends the run
};

void PrintTo(const MessageCase& test, std::ostream* out) { *out << test.name; }

// The numbers in the header's comments are printed with 2000 added for an error, so the fatal 336
// appears as 2336. A single '=' is not a comparison, which is '=='; its message depends on the
// left operand: 2302 for the string s, 2333 for (i) and 2347 for the constant 1. The second number
// in parentheses is the column of the offending token, which for a missing ')' is the place just
// past the source's end.
const MessageCase kMessageCases[] = {
    {"DivisionByZero", "10 / 0", "Warning 1103  (1,4)      Division by zero\n", false},
    {"UsedBeforeInitialization", "u + 1", "Warning 1101  (1,1)      Variable 'u' possibly used before initialization\n",
     false},
    {"StringsJoinedByAssign", "s = \"cd\"", "Error   2302  (1,3)      type mismatch error\n", true},
    {"NonVariableAssigned", "(i) = 2", "Error   2333  (1,5)      invalid operation\n", true},
    {"ConstantsJoinedByAssign", "1 = 2", "Error   2347  (1,3)      Invalid constant operator\n", true},
    {"StringPlusNumber", "s + 1", "Error   2302  (1,5)      type mismatch error\n", true},
    {"NumberPlusString", "1 + s", "Error   2302  (1,5)      type mismatch error\n", true},
    {"UnaryMinusOfString", "-s", "Error   2302  (1,1)      type mismatch error\n", true},
    {"UndefinedName", "zz", "Error   2335  (1,1)      Undefined symbol 'zz' encountered\n", true},
    {"LabelAsOperand", "L1", "Error   2328  (1,1)      Invalid use of identifier 'L1'\n", true},
    {"ChrOutOfRange", "chr(300)", "Error   2340  (1,1)      constant out of range\n", true},
    {"AscOfEmptyString", "asc(\"\")", "Error   2333  (1,1)      syntax error\n", true},
    {"LengthOfNumber", "length(5)", "Error   2302  (1,1)      type mismatch error\n", true},
    {"SizeofUnknownName", "sizeof(zz)", "Error   2221  (1,8)      'zz' not yet declared\n", false},
    {"SizeofInteger", "sizeof(i)", "Error   2222  (1,8)      Size of 'i' not known\n", false},
    {"SizeofNumber", "sizeof(5)", "Error   2336  (1,8)      Variable or Menu identifier expected\n", true},
    {"MissingParenthesis", "(1", "Error   2336  (1,3)      ')' expected\n", true},
    {"UnknownOperand", ")", "Error   2204  (1,1)      Unknown operand ')'\n", false},
    {"UnknownColour", "color(pink)", "Error   2335  (1,7)      Undefined symbol 'pink' encountered\n", true},
    {"HexEscapeWithOneDigit", "chrset(\"\\x4\")", "Error   2206  (1,1)      Invalid Character Set\n", false},
    {"TabStopZero", "tabset(\"0\")", "Error   2206  (1,1)      Invalid Tab Set\n", false},
    {"TabsetOfVariable", "tabset(s)", "Error   2212  (1,1)      constant string required\n", false},
    {"UnknownMember", "Regs.Y", "Error   2318  (1,6)      Variable 'Y' not found\n", true},
    {"MemberWithoutDot", "Regs X", "Error   2336  (1,6)      '.' expected\n", true},
    {"SliceWithoutBracket", "s[1 x", "Error   2336  (1,5)      ']' expected\n", true},
    {"SliceOfNumber", "s[\"a\"]", "Error   2336  (1,3)      numeric expression expected\n", true},
    {"MinOfString", "min(s, 1)", "Error   2336  (1,5)      numeric expression expected\n", true},
    {"IifWithoutParenthesis", "iif i, 1, 2)", "Error   2336  (1,5)      '(' expected\n", true},
};

class ExpressionMessageTest : public ExpressionTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ExpressionMessageTest, ReportsTheMessage) {
  const MessageCase& test = GetParam();
  // Declared before compiling so that the name is found: a label used as an operand gives 2328,
  // whereas a name that isn't found gives 2335.
  Symbol& label = declare("L1", 0, 7, 0);
  label.kind = kKindLabel;
  declare("Proc1", 0, -1, 0, true).kind = kKindProcedure;
  Operand op;
  compile(test.source, op);
  EXPECT_EQ(messages(), test.messages);
  EXPECT_EQ(ended, test.ends);
}

INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folded division by zero yields 0, and folding goes on with it.
TEST_F(ExpressionTest, DivisionByZeroYieldsZero) {
  Operand op;
  compile("10 / 0 + 1", op);
  EXPECT_EQ(hex(code()), hex({LDLIT1}));
  EXPECT_EQ(op.value, 1);
}

TEST_F(ExpressionTest, FoldedAndLeavesNoJumpAndNoRecord) {
  Operand op;
  compile("1 and 0", op);
  EXPECT_EQ(hex(code()), hex({LDLIT0}));
  // An "and" normally leaves a jump after its left operand. Once folding has cut that code off, a
  // record left behind would refer to bytes that are gone or belong to later code, so both the
  // count and the list must be empty.
  EXPECT_EQ(c.body.localFixups.count, 0);
  EXPECT_TRUE(c.body.localFixups.records.empty());
}

TEST_F(ExpressionTest, AndOfVariablesJumpsToTheEndOfTheRightOperand) {
  Operand op;
  compile("i and j", op);
  ASSERT_EQ(c.body.localFixups.records.size(), 1u);
  const FixupRecord& jump = settledLocalFixups(c)[0];
  EXPECT_EQ(jump.kind, JMPF);
  // LDLOCALB and its byte take offsets 0 and 1 and JMPF offset 2, so the jump's operand is at 3.
  // The target is the end at offset 7, past the load of j: when i is 0, that 0 stays as the
  // result.
  EXPECT_EQ(jump.origin, exprStart + 3);  // the operand after LDLOCALB -2, JMPF
  EXPECT_EQ(jump.target, c.code.codeLength);
  // The result is i's 0 or j's own value, so j = 5 gives 5 and not 1. The operand has to carry
  // this mark because such a result needs TOBOOL before it is used as a number, as in (i or j) +
  // 1.
  EXPECT_TRUE(op.truthValue);
}

TEST_F(ExpressionTest, OneCharacterLiteralIsAStringAtTheTopLevel) {
  Operand op;
  compile("\"a\"", op, kTopLevel);
  // Inside a procedure body the same source gives LDLITBYTE, 97 and kTypeChar.
  EXPECT_EQ(hex(code()), hex(literal("a", false)));
  EXPECT_EQ(op.type, kTypeString);
  EXPECT_EQ(op.text(), "a");
}

// Folding gives back the temporary that the join or Str took.
TEST_F(ExpressionTest, FoldedJoinReleasesItsTemporary) {
  Operand op;
  compile("\"ab\" + \"cd\"", op);
  EXPECT_EQ(c.body.temps.tempTop, 0);
  // The largest use must be taken back too, not just the current top; otherwise a temporary that
  // no code uses would still be counted.
  EXPECT_EQ(c.body.temps.maxTemp, 0);
}

TEST_F(ExpressionTest, FoldedStrReleasesItsTemporary) {
  c.options.siMode = true;
  Operand op;
  // Two folds in a row: str gives "ff", which then joins with "!", and each has to return the
  // temporary it took.
  compile("str(255, 16) + \"!\"", op);
  EXPECT_EQ(hex(code()), hex(literal("ff!")));
  EXPECT_EQ(c.body.temps.tempTop, 0);
  EXPECT_EQ(c.body.temps.maxTemp, 0);
}

// A comparison of constant strings is folded but leaves no constant; its
// literal stays the left operand of what follows.
TEST_F(ExpressionTest, FoldedStringComparisonIsNoConstant) {
  struct Case {
    const char* source;
    Bytes code;
  };
  // Since the result is no constant, + 1 is not folded. It doesn't become INC either, nor does ==
  // 0 become NOT, as they would after a variable: the literal 1 is pushed as PUSHLIT1 and the full
  // operator follows.
  const Case cases[] = {{"\"ab\" == \"ab\"", {LDLIT1}},
                        {"(\"ab\" == \"ab\") + 1", {PUSHLIT1, LDLIT1, ADD}},
                        {"(\"ab\" == \"ab\") == 0", {PUSHLIT1, LDLIT0, EQ}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.source);
    Bench fresh;
    Operand op;
    fresh.compile(test.source, op);
    EXPECT_EQ(hex(fresh.code()), hex(test.code));
    EXPECT_FALSE(op.isConstant);
  }
}

// A nested expression decides on its own whether a join needs a temporary.
TEST_F(ExpressionTest, NestedExpressionKeepsTheCallersTemporaryState) {
  open("length(s + s) + length(s)");
  // Stands for a surrounding join that already uses a temporary. If the nested s + s took over
  // that state, it would append to the caller's string instead of taking its own 255 + 2 = 257
  // bytes. Set after open, because open begins the body.
  c.body.temps.tempActive = 1;
  Operand op;
  run([&] { compileExpression(c, op); });
  EXPECT_EQ(c.body.temps.tempActive, 1);
  EXPECT_EQ(c.body.temps.maxTemp, 257) << "one join, one temporary";
}

TEST_F(ExpressionTest, DefinedTellsWhetherANameIsDeclared) {
  addKeyword(c, kDefinedWord, TK_DEFINED);
  Operand op;
  // An undeclared name counts as 0 here instead of ending the run with 2335. The factor 2 keeps
  // the two answers apart: 1 + 0 * 2 is 1, while 3 would mean that zz was taken as declared.
  compile("defined(i) + defined(zz) * 2", op);
  EXPECT_EQ(hex(code()), hex({LDLIT1}));
}

TEST_F(ExpressionTest, KeyLiteralIsItsKeyCode) {
  uint16_t expected = 0;
  // The expected code comes from the compiler's own lookup, so this test checks that the literal
  // is loaded as that number, low byte first, and not which number it is.
  ASSERT_TRUE(keyLiteralCode(c, "Ctrl A", expected));
  Operand op;
  compile("i == <Ctrl A>", op);
  EXPECT_EQ(hex(code()), hex({LDLOCALB, 0xFE, PUSH, LDLITINT, static_cast<uint8_t>(expected),
                              static_cast<uint8_t>(expected >> 8), EQ}));
}

TEST_F(ExpressionTest, KeynameOfAConstantKeyIsItsNameAsLiteral) {
  std::string name;
  ASSERT_TRUE(keyName(0x0241, name));
  Operand op;
  compile("keyname(0x0241)", op);
  EXPECT_EQ(hex(code()), hex(literal(name)));
  EXPECT_EQ(op.text(), name);
}

// Conditions test the flag: every expression and every operator sets it.
TEST_F(ExpressionTest, ExpressionsSetValueExpression) {
  open("i + 1");
  // Cleared by hand so that the later checks show who sets it. compilePrimary reads i and stops at
  // '+', which is where applyOperator has to start, with op already filled as its left operand.
  c.expressions.valueExpression = false;
  Operand op;
  run([&] { compilePrimary(c, op); });
  EXPECT_FALSE(c.expressions.valueExpression) << "a primary alone leaves it";
  run([&] { applyOperator(c, op); });
  EXPECT_TRUE(c.expressions.valueExpression);
}

TEST_F(ExpressionTest, ConstantIntDiscardsItsCode) {
  // The ')' has no partner on purpose: it shows that the expression stops at the first token that
  // is no operator and leaves it for the caller.
  open("2 + 3)");
  int32_t value = 0;
  run([&] { value = compileConstantInt(c); });
  EXPECT_EQ(value, 5);
  EXPECT_EQ(c.code.codeLength, exprStart);
  EXPECT_EQ(c.token.code, TK_RPAREN);
}

TEST_F(ExpressionTest, ConstantIntOfAVariable) {
  open("i");
  // Starts at -1 so that the 0 checked below must have come from the function, which returns after
  // reporting the error.
  int32_t value = -1;
  run([&] { value = compileConstantInt(c); });
  EXPECT_EQ(messages(), "Error   2211  (1,1)      constant expression expected\n");
  EXPECT_FALSE(ended);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(c.code.codeLength, exprStart);
}

TEST_F(ExpressionTest, ConstantIntOfAnAndDropsTheJumpOfItsDiscardedCode) {
  open("i and 1)");
  run([&] { compileConstantInt(c); });
  EXPECT_EQ(messages(), "Error   2211  (1,1)      constant expression expected\n");
  EXPECT_EQ(c.code.codeLength, exprStart);
  // The discarded code contained a JMPF, so its fixup record has to go with it. The constant on
  // the right doesn't make the whole constant, as i is known only at run time.
  EXPECT_TRUE(c.body.localFixups.records.empty());
  EXPECT_EQ(c.body.localFixups.count, 0);
}

TEST_F(ExpressionTest, ReadConstantStringCopiesTheTextAndDiscardsTheCode) {
  open("\"ab\" + \"cd\"");
  std::string text;
  int32_t length = 0;
  run([&] { length = readConstantString(c, text); });
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(length, 4);
  // This is the difference from constantStringLength, tested next, which leaves the literal in the
  // code.
  EXPECT_EQ(c.code.codeLength, exprStart);
}

TEST_F(ExpressionTest, ConstantStringLengthKeepsTheCode) {
  open("\"abc\"");
  int32_t length = 0;
  run([&] { length = constantStringLength(c); });
  EXPECT_EQ(length, 3);
  EXPECT_EQ(hex(code()), hex(literal("abc")));
}

TEST_F(ExpressionTest, StringExpressionMakesACharacterAString) {
  open("\"a\"");
  Operand op;
  int32_t length = 0;
  run([&] { length = compileStringExpression(c, op); });
  EXPECT_EQ(length, 1);
  EXPECT_EQ(op.type, kTypeString);
  // The literal was first emitted as the character code 97; that load is replaced by the string
  // and not followed by a conversion.
  EXPECT_EQ(hex(code()), hex(literal("a")));
}

TEST_F(ExpressionTest, CharArgumentTakesTheFirstCharacter) {
  struct Case {
    const char* source;
    Bytes code;
  };
  // Three routes to a character: a constant string's literal is replaced by its first character's
  // code, a string variable's address is moved past the two bytes before its text by INC, INC and
  // read with LDBYTEIND, and a value that is already a character keeps its code unchanged.
  const Case cases[] = {{"\"xyz\"", {LDLITBYTE, 'x'}},
                        {"s", {LDGLOBALADDR, 0, 1, INC, INC, LDBYTEIND}},
                        {"chr(i)", {LDLOCALB, 0xFE}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.source);
    Bench fresh;
    Operand op;
    fresh.open(test.source);
    fresh.run([&] { compileCharArgument(fresh.c, op); });
    EXPECT_EQ(op.type, kTypeChar);
    EXPECT_EQ(hex(fresh.code()), hex(test.code));
  }
}

struct EntryCase {
  const char* name;
  std::string source;
  // Entry points that need an Operand as well don't fit this signature and are wrapped in a lambda
  // without captures, which converts to a plain function pointer. The returned value is ignored.
  int32_t (*entry)(Compiler&);
  std::string messages;
};

void PrintTo(const EntryCase& test, std::ostream* out) { *out << test.name; }

const EntryCase kEntryCases[] = {
    {"NumericOfString", "\"ab\"", compileNumericExpression, "Error   2336  (1,1)      numeric expression expected\n"},
    {"StringValueOfNumber", "1 + 2", compileStringValue, "Error   2302  (1,1)      type mismatch error\n"},
    {"ConstantStringOfVariable", "s", constantStringLength, "Error   2212  (1,1)      constant string required\n"},
    {"CharValueOfNumber", "3", compileCharValue, "Error   2302  (1,1)      type mismatch error\n"},
    {"AnyOfNoValue", "About()",
     [](Compiler& c) {
       Operand op;
       return compileAnyExpression(c, op);
     },
     "Error   2345  (1,1)      String or Numeric expression expected\n"},
};

class ExpressionEntryTest : public ExpressionTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ExpressionEntryTest, ReportsAWrongKind) {
  const EntryCase& test = GetParam();
  open(test.source);
  run([&] { test.entry(c); });
  EXPECT_EQ(messages(), test.messages);
}

INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExpressionHelpers, ExpectHelpersNameWhatIsMissing) {
  struct Case {
    void (*expect)(Compiler&);
    const char* message;
  };
  // The source x is an identifier, which none of these accept. No keyword has the code TK_STRING,
  // so there is no spelling to name and 347 is reported in place of 336.
  const Case cases[] = {
      {expectComma, "Error   2336  (1,1)      ',' expected\n"},
      {expectAssign, "Error   2336  (1,1)      '=' expected\n"},
      {expectRBracket, "Error   2336  (1,1)      ']' expected\n"},
      {[](Compiler& c) { expectKeyword(c, TK_ENDIF); }, "Error   2336  (1,1)      'endif' keyword expected\n"},
      {[](Compiler& c) { expectKeyword(c, TK_STRING); }, "Error   2347  (1,1)      Unknown keyword\n"},
  };
  for (const Case& test : cases) {
    Bench bench;
    bench.open("x");
    bench.run([&] { test.expect(bench.c); });
    EXPECT_EQ(bench.messages(), test.message);
    EXPECT_TRUE(bench.ended);
  }
}

TEST(ExpressionHelpers, ExpectReadsPastTheToken) {
  Bench bench;
  // Each helper must read past exactly one token: one that read too few or too many would make the
  // next helper fail or leave the last token other than TK_EOF.
  bench.open("( endif x");
  bench.run([&] {
    expectLParen(bench.c);
    expectKeyword(bench.c, TK_ENDIF);
    expectToken(bench.c, TK_IDENT);
  });
  EXPECT_EQ(bench.messages(), "");
  EXPECT_EQ(bench.c.token.code, TK_EOF);
}

}  // namespace
}  // namespace orc
