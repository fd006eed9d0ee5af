/*
 * Checks directive handling from the outside: small sources go in, and the surviving tokens, the
 * console text, the end of the run and the count of open conditionals come out. Three tables feed
 * parameterized tests, for sources that run to their end, for errors that end the run and for
 * constant expressions. The single tests after them set up symbols, files or a compile context
 * first. Messages are compared as exact text, so a changed number, position or wording fails. A
 * test that needs a second source on the same compiler opens it itself and calls handleDirective
 * with the '#' current.
 */
#include "parse/preprocessor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "compiler.h"
#include "driver/startup.h"
#include "support/fresh_compiler.h"

namespace orc {
namespace {

// What a source made of directives and plain tokens comes to: the plain
// tokens that were compiled (not skipped), the messages printed, whether the
// run ended, and the conditionals left open.
struct Outcome {
  std::vector<std::string> tokens;
  std::string messages;
  bool ended = false;
  int ifDepth = 0;
};

// A fresh compiler with the start-up names and a code buffer (directive
// constants are compiled there and cut off again), reading /work/main.s (or
// the main file named) as the top-level loop would: every `#` goes to
// handleDirective, every other token is taken as compiled text.
class PreprocessorTest : public ::testing::Test, protected FreshCompiler {
 protected:
  // The start-up names must exist before a source is read: ORC_INVOKED and WIN32 are tested by
  // #ifdef, and the DefineTwice case collides with one of them.
  void SetUp() override { startRun(c); }

  Outcome run(const std::string& source, const std::string& mainName = "/work/main.s") {
    platform.addFile(mainName, source);
    // The bracket form of a file name takes its directory from here, so it has to be set before
    // the first directive runs.
    c.names.sourceName = mainName;
    Outcome out;
    try {
      // ADD_FAILURE rather than an ASSERT macro, because those return without a value and this
      // function returns an Outcome.
      if (openSource(c, mainName, 0, 0, 0) < 0) ADD_FAILURE() << "cannot open " << mainName;
      nextToken(c);
      while (c.token.code != TK_EOF) {
        if (c.token.code == TK_HASH) {
          handleDirective(c);
          // handleDirective has already made the following token current; reading another one here
          // would lose it.
          continue;
        }
        // Copies up to the terminating NUL instead of using the token's length, which is 0 for
        // number tokens.
        out.tokens.emplace_back(c.token.text.data());
        nextToken(c);
      }
    } catch (const RunEnded&) {
      // The outcome is still filled in below, so tokens and messages from before the end of the
      // run can be checked.
      out.ended = true;
    }
    out.messages = platform.console();
    out.ifDepth = c.preprocessor.ifDepth;
    return out;
  }

  // The value a `#define` gives the name V.
  int32_t definedValue(const std::string& expression) {
    // V is declared before its expression is evaluated, so the symbol exists even if the
    // evaluation ends the run. A caller therefore has to check the console as well as the value.
    run("#define V " + expression + "\n");
    Symbol* symbol = findSymbol(c, "V");
    // -12345 marks a missing symbol; no row of the value table expects it.
    return symbol != nullptr ? symbol->aux : -12345;
  }
};

using Tokens = std::vector<std::string>;

struct BranchCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and must be unique in the table.
  const char* name;
  std::string source;
  Tokens tokens;     // the text compiled
  // The exact console text; an empty string demands that nothing was printed.
  std::string messages;
};

// GoogleTest finds this overload through the namespace of the parameter type; without it a failing
// case would be shown as raw bytes.
void PrintTo(const BranchCase& test, std::ostream* out) { *out << test.name; }

const BranchCase kBranchCases[] = {
    {"IfdefPredefined", "#ifdef ORC_INVOKED\na\n#endif\n#ifdef WIN32\nb\n#endif\n", {"a", "b"}, ""},
    {"IfdefUiMacroUnreported", "#ifdef _UI_MACRO_\na\n#endif\n#ifndef _UI_MACRO_\nb\n#endif\n", {"a"}, ""},
    {"IfndefUndeclared", "#ifndef Nope\na\n#else\nb\n#endif\nc\n", {"a", "c"}, ""},
    {"IfdefUndeclared", "#IFDEF Nope\na\n#Else\nb\n#endif\nc\n", {"b", "c"}, ""},
    {"IfZeroTakesElse", "#if 0\na\n#else\nb\n#endif\nc\n", {"b", "c"}, ""},
    {"IfOneTakesFirst", "#if 1\na\n#else\nb\n#endif\nc\n", {"a", "c"}, ""},
    {"IfFirstTokenOnSameLine", "#if 2 > 1 a b\n#endif\n", {"a", "b"}, ""},
    {"NestedInsideSkippedAreSkippedWhole",
     "#if 0\n#if 1\na\n#else\nb\n#endif\n#ifndef Nope\nc\n#endif\nd\n#else\ne\n#endif\n",
     {"e"},
     ""},
    {"NestedFalseInsideTrue", "#if 1\n#if 0\na\n#else\nb\n#endif\n#else\nc\n#endif\nd\n", {"b", "d"}, ""},
    {"NothingReportedInSkippedText",
     "#if 0\n@ \"open\n12ab _BOGUS_ <Ctrl\n#include \"none.s\"\n#error \"no\"\n#define ORC_INVOKED 2\n#endif\nx\n",
     {"x"},
     ""},
    {"BlanksAllowedInSkippedText", "#if 0\n# if 1\na\n#  endif\nb\n# else\nc\n#endif\n", {"c"}, ""},
    {"DefinedInIf", "#if defined(ORC_INVOKED) and not defined(Nope)\na\n#endif\n", {"a"}, ""},
    {"DefinedSeesUiMacro", "#if defined(_UI_MACRO_)\na\n#endif\n", {"a"}, ""},
    {"DefinedIsAWordOnlyInIf", "#if defined(WIN32)\n#endif\ndefined\n", {"defined"}, ""},
    {"IfValueOfUiMacro", "#if 0 + _UI_MACRO_\na\n#else\nb\n#endif\n", {"b"}, ""},
    {"IfUiMacroAloneIsItsValue", "#if _UI_MACRO_\na\n#else\nb\n#endif\n", {"b"}, ""},
    {"IfFirstTokenStillReported", "#if _BOGUS_\na\n#endif\n", {},
     "Error   2203  (1,5)      Unknown keyword '_BOGUS_'\n"},
    {"DefineThenTest", "#define Big 300\n#if Big >= 256\na\n#endif\n", {"a"}, ""},
    {"CommandLineStyleConstant", "#ifdef WIN32GUI\n#if WIN32GUI == 1 and EDITOR_VERSION\na\n#endif\n#endif\n",
     {"a"}, ""},
    {"MessageText", "#message \"hello there\"\nx\n", {"x"},
     "Note    0007  (1,10)     Message directive: hello there\n"},
    {"WarnText", "#warn 'careful'\n", {}, "Warning 1109  (1,7)      Warn directive: careful\n"},
    {"MessageOfANumber", "#message 42\n", {}, "Note    0007  (1,10)     Message directive: 42\n"},
    {"UnknownDirectiveReadsNoToken", "#pragma once\n", {"pragma", "once"},
     "Note    0007  (1,1)      Unknown compiler directive '#pragma'\n"},
    {"BlankAfterHash", "# if 1\n", {"", "if", "1"}, "Note    0007  (1,1)      Unknown compiler directive '#'\n"},
    {"WarningSwitchesMessageOffAndOn",
     "#warning MessageDirective 0\n#message \"hidden\"\n#warning messagedirective 1\n#message \"shown\"\n",
     {},
     "Note    0007  (4,10)     Message directive: shown\n"},
    {"WarningSwitchByExpression", "#warning WarnDirective 2 - 2\n#warn \"hidden\"\n#warning WarnDirective WIN32\n"
     "#warn \"shown\"\n", {}, "Warning 1109  (4,7)      Warn directive: shown\n"},
    {"UnknownWarningReadsItsValue", "#warning Bogus 0\nx\n", {"x"},
     "Error   2229  (1,10)     Unknown warning parameter 'Bogus'\n"},
    {"DivisionByZero", "#define Q 10 / 0\n#if Q == 0\na\n#endif\n", {"a"},
     "Warning 1103  (1,14)     Division by zero\n"},
};

// Adds only the parameter interface: the fixture already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class PreprocessorBranches : public PreprocessorTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(PreprocessorBranches, CompileTheRightText) {
  const BranchCase& test = GetParam();
  Outcome out = run(test.source);
  EXPECT_FALSE(out.ended);
  EXPECT_EQ(out.tokens, test.tokens);
  EXPECT_EQ(out.messages, test.messages);
  // Catches an unbalanced count, which tokens alone would not show: skipBranch adds one on entry
  // and takes it back only when it stops at #endif.
  EXPECT_EQ(out.ifDepth, 0);
}

// Names each test after its row, so a failure shows the case and not just an index.
INSTANTIATE_TEST_SUITE_P(Preprocessor, PreprocessorBranches, ::testing::ValuesIn(kBranchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no tokens or depth to compare: once the run has ended, only the message that ended it is
// checked.
struct FatalCase {
  const char* name;
  std::string source;
  std::string messages;
};

void PrintTo(const FatalCase& test, std::ostream* out) { *out << test.name; }

// Each source yields exactly one message, the one that ends the run; in ErrorDirective the
// #message on the next line must stay silent. Positions can lie past the directive:
// IfexistWithoutName is reported at (2,1), where the next token, the end of the file, was met.
// EndOfFileInSkippedElse names (2,1) as the start, the position of the #else, because elseBranch
// hands its own '#' to skipBranch and not that of the #if.
const FatalCase kFatalCases[] = {
    {"ErrorDirective", "#error \"stop here\"\n#message \"never\"\n",
     "Error   2350  (1,8)      Error directive: stop here\n"},
    {"ElseWithoutIf", "#else\na\n#endif\n", "Error   2323  (1,1)      No #if directive\n"},
    {"EndifWithoutIf", "a\n#endif\n", "Error   2323  (2,1)      Unmatched #if/#endif directives\n"},
    {"EndOfFileInSkippedBranch", "x\n  #if 0\na\n",
     "Error   2326  (4,1)      Unexpected end of file in '#if' started at (2,3)\n"},
    {"EndOfFileInSkippedElse", "#if 1\n#else\na",
     "Error   2326  (3,2)      Unexpected end of file in '#if' started at (2,1)\n"},
    {"UnknownDirectiveInSkippedText", "#if 0\n  # pragma\n#endif\n",
     "Error   2323  (2,5)      Unknown compiler directive '#pragma'\n"},
    {"DefineKeyword", "#define if 1\n", "Error   2342  (1,9)      Reserved keyword 'if'\n"},
    {"DefineBuiltinCommand", "#define Up 1\n", "Error   2342  (1,9)      Reserved keyword 'Up'\n"},
    {"DefineTwice", "#define ORC_INVOKED 2\n", "Error   2327  (1,9)      duplicate identifier 'ORC_INVOKED'\n"},
    {"DefineLongString", "#define S 'ab'\n", "Error   2336  (1,11)     numeric expression expected\n"},
    {"UndefinedNameInIf", "#if Nope\n#endif\n", "Error   2335  (1,5)      Undefined symbol 'Nope' encountered\n"},
    {"AssignInConstant", "#define V 1 = 1\n", "Error   2347  (1,13)     Invalid constant operator\n"},
    {"DefinedWithoutParen", "#if defined Nope\n#endif\n", "Error   2336  (1,13)     '(' expected\n"},
    {"UnclosedParen", "#if (1 + 2\n#endif\n", "Error   2336  (2,1)      ')' expected\n"},
    {"IncludeWithoutName", "#include main\n", "Error   2322  (1,10)     filename expected\n"},
    {"IfexistWithoutName", "#ifexist\n", "Error   2322  (2,1)      filename expected\n"},
    {"IncludeBracketUnclosed", "#include [\"main.s\"\nx\n", "Error   2336  (2,1)      ']' expected\n"},
    {"IncludeMissingFile", "#include \"gone.s\"\n", "Error   2305  (1,10)     Error opening file 'gone.s'\n"},
};

class PreprocessorFatal : public PreprocessorTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(PreprocessorFatal, EndTheRun) {
  const FatalCase& test = GetParam();
  Outcome out = run(test.source);
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.messages, test.messages);
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, PreprocessorFatal, ::testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
  const char* expression;
  int32_t value;
};

void PrintTo(const ValueCase& test, std::ostream* out) { *out << test.expression; }

// The rows pin precedence, rounding and overflow. '1 shl 4 + 1' is 1 shl 5, or 32, as '+' binds
// tighter. '6 & 3 ^ 1 | 8' goes 2, 3, 11. Division drops the fraction towards zero, so -7 / 2 is
// -3, and mod takes the sign of the left operand. Shifts by 32 or more, or by a negative count,
// have defined results: 0 for shl, and the sign fill for shr. The smallest value is written as
// -2147483647 - 1 because 2147483648 does not fit an int literal.
const ValueCase kValueCases[] = {
    {"'a'", 97},
    {"'\xE9'", 0xE9},
    {"2 + 3 * 4", 14},
    {"(2 + 3) * 4", 20},
    {"2 - 3 - 4", -5},
    {"7 mod -2", 1},
    {"-7 mod 2", -1},
    {"-7 / 2", -3},
    {"-2 * 3", -6},
    {"- - 5", 5},
    {"+5", 5},
    {"~0", -1},
    {"not 5", 0},
    {"not 0", 1},
    {"1 shl 4 + 1", 32},
    {"-16 shr 2", -4},
    {"1 shl 31", -2147483647 - 1},
    {"1 shl 32", 0},
    {"1 shl -1", 0},
    {"-1 shr 40", -1},
    {"8 shr 32", 0},
    {"1 < 2 == 1", 1},
    {"3 >= 3", 1},
    {"-1 <= -2", 0},
    {"1 <> 1", 0},
    {"6 & 3 ^ 1 | 8", 11},
    {"1 or 0 and 0", 1},
    {"1 and 0", 0},
    {"2 or 0", 1},
    {"MaxInt + 1", -2147483647 - 1},
    {"MinInt / -1", -2147483647 - 1},
    {"MinInt mod -1", 0},
    {"0x1F + 1Fh + 11111b", 93},
    {"ORC_INVOKED + WIN32 + INTERNAL_VERSION", 12461},
    {"_INCLUSIVE_ + _NON_INCLUSIVE_", 3},
    {"True + On", 2},
    {"<Ctrl A>", 0x0261},
    {"<Ctrl A> + 1", 0x0262},
    {"length(\"abc\") * 2", 6},
    {"abs(-5) + asc(\"A\")", 70},
    {"color(bright white on blue)", 31},
};

// The directives' constants are the expression compiler's: its operators,
// folding and built-in functions.
class PreprocessorValues : public PreprocessorTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PreprocessorValues, FoldLikeTheExpressionCompiler) {
  EXPECT_EQ(definedValue(GetParam().expression), GetParam().value);
  // Needed beside the value: a row that ended the run or drew a warning could still leave a
  // plausible number in the symbol.
  EXPECT_EQ(platform.console(), "");
}

// No name generator here, since expressions are not valid test names; PrintTo shows the expression
// instead.
INSTANTIATE_TEST_SUITE_P(Preprocessor, PreprocessorValues, ::testing::ValuesIn(kValueCases));

TEST_F(PreprocessorTest, DefineDeclaresAnIntegerConstant) {
  // A string of one character is taken by its code, 97 for 'a', without the expression compiler,
  // and the x after it must remain to be compiled.
  Outcome out = run("#define A 'a' x\n");
  EXPECT_EQ(out.tokens, Tokens{"x"});
  Symbol* symbol = findSymbol(c, "a");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->kind, kKindVariable);
  EXPECT_EQ(symbol->dataType, 0x12);
  EXPECT_EQ(symbol->flags, kFlagsConstant);
  EXPECT_EQ(symbol->aux, 97);
  EXPECT_TRUE(symbol->isGlobal);
  EXPECT_EQ(symbol->declLine, 1);
  EXPECT_EQ(symbol->declColumn, 9);
}

// Inside a procedure body a #define is local; in a key assignment, global.
TEST_F(PreprocessorTest, DefineScopeFollowsTheCompileContext) {
  // Set before the source is read, since the scope is chosen when the #define is processed.
  c.symbols.compileContext = CompileContext::procedure;
  run("#define InBody 1\n");
  ASSERT_NE(findInScope(c, "InBody", c.symbols.local), nullptr);
  EXPECT_FALSE(findInScope(c, "InBody", c.symbols.local)->isGlobal);
  EXPECT_EQ(findInScope(c, "InBody", c.symbols.global), nullptr);

  c.symbols.compileContext = CompileContext::key;
  platform.addFile("/work/keys.s", "#define InKeys 2\n");
  ASSERT_GE(openSource(c, "/work/keys.s", 0, 0, 0), 1);
  // handleDirective expects the '#' to be current and the character after it unread.
  nextToken(c);
  handleDirective(c);
  ASSERT_NE(findInScope(c, "InKeys", c.symbols.global), nullptr);
  EXPECT_EQ(findInScope(c, "InKeys", c.symbols.global)->aux, 2);
}

// A variable is no constant: #if reads it as any expression does (it has no
// value yet, which is warning 101), reports it (an error, the compile goes
// on) and takes the condition as false. Testing a variable with #ifdef counts
// as a use.
TEST_F(PreprocessorTest, VariablesAreNoConstants) {
  auto declareVariable = [&](const char* name, int32_t address) -> Symbol& {
    bool existed = false;
    Symbol& variable = declareSymbol(c, name, c.symbols.global, kDeclGlobal, 0, 1, 1, existed);
    variable.kind = kKindVariable;
    variable.dataType = 0x12;
    variable.address = address;
    return variable;
  };
  declareVariable("Count", 8);
  Symbol& tested = declareVariable("Tested", 12);
  Outcome out = run("#if 1 + Count\na\n#endif\n#ifdef Tested\nb\n#endif\n");
  EXPECT_EQ(out.tokens, Tokens{"b"});
  // The two columns differ on purpose: the warning points at Count in column 9, the error at the
  // start of the expression in column 5.
  EXPECT_EQ(out.messages,
            "Warning 1101  (1,9)      Variable 'Count' possibly used before initialization\n"
            "Error   2211  (1,5)      constant expression expected\n");
  EXPECT_NE(tested.flags & kFlagReferenced, 0u);
}

// Note 1 comes from the end of the global scope: `#warning` switches it for
// every later report.
TEST_F(PreprocessorTest, WarningSwitchesDeclaredButNeverUsed) {
  bool existed = false;
  Symbol& unused = declareSymbol(c, "Unused", c.symbols.global, kDeclGlobal, 0, 3, 9, existed);
  unused.kind = kKindVariable;
  unused.dataType = 0x12;
  run("#warning DeclaredButNeverUsed 0\n");
  // Closing the global scope is what would report Unused; the switch set just before keeps it
  // silent.
  closeScope(c, true);
  EXPECT_EQ(platform.console(), "");

  platform.addFile("/work/on.s", "#warning declaredbutneverused 1\n");
  ASSERT_EQ(openSource(c, "/work/on.s", 0, 0, 0), 1);
  nextToken(c);
  handleDirective(c);
  // The same symbol is reported now, so the first close must have left it in place and its note
  // unmarked as given. The name in on.s is in lower case to show that warning names ignore case.
  closeScope(c, true);
  EXPECT_EQ(platform.console(), "Note    0001  (3,9)      'Unused' declared but never used\n");
}

TEST_F(PreprocessorTest, RegisterMemberInIfdef) {
  bool existed = false;
  Symbol& set = declareSymbol(c, "Regs", c.symbols.global, kDeclGlobal, 0, 1, 1, existed);
  set.kind = kKindVariable;
  set.dataType = kRegisterSetType;
  // Members live in a scope of their own, which the lookup of 'Regs.ax' enters through the set.
  set.members = &newMemberScope(c, true);
  declareSymbol(c, "AX", *set.members, kDeclGlobal, 0, 1, 1, existed).kind = kKindVariable;
  Outcome out = run("#ifdef Regs.ax\na\n#endif\n#ifdef Regs.bx\nb\n#endif\n");
  EXPECT_EQ(out.tokens, Tokens{"a"});
  // A missing member such as 'bx' makes #ifdef false without a message; an #if on an undefined
  // name would end the run.
  EXPECT_EQ(out.messages, "");
  EXPECT_NE(set.flags & kFlagReferenced, 0u);
}

TEST_F(PreprocessorTest, IncludedTextComesBeforeTheRestOfTheLine) {
  platform.addFile("/work/inc/a.s", "x\ny\n");
  // The file name is still the current token when the new file is opened, so 'b' is unread and
  // waits until a.s has ended.
  Outcome out = run("#include \"inc/a.s\" b\nc\n");
  EXPECT_EQ(out.tokens, (Tokens{"x", "y", "b", "c"}));
  EXPECT_EQ(out.messages, "");
}

TEST_F(PreprocessorTest, IncludedFileLeavesAConditionalOpen) {
  platform.addFile("/work/open_true.s", "#if 1\nx\n");
  platform.addFile("/work/open_false.s", "#if 0\nx\n");
  // The count of open conditionals outlives open_true.s, and the #endif in the main file closes
  // it. For open_false.s the skip itself runs over the end of the file: it drops x, then z, and
  // stops at the main file's #else.
  Outcome out = run("#include \"open_true.s\"\ny\n#endif\n#include \"open_false.s\"\nz\n#else\nw\n#endif\n");
  EXPECT_EQ(out.tokens, (Tokens{"x", "y", "w"}));
  EXPECT_EQ(out.ifDepth, 0);
}

TEST_F(PreprocessorTest, ConditionalStillOpenAtTheEnd) {
  // Running out of text in a compiled branch does not end the token loop; the open conditional
  // shows only in the count.
  EXPECT_EQ(run("#if 1\na\n").ifDepth, 1);
}

TEST_F(PreprocessorTest, ElseBranchStaysOpen) {
  Outcome out = run("#if 0\na\n#else\nb\n");
  EXPECT_EQ(out.tokens, Tokens{"b"});
  // A skip that stops at #else keeps the one it added on entry, so the branch after it counts as
  // open until an #endif.
  EXPECT_EQ(out.ifDepth, 1);
}

// A plain name is taken from the working directory, the bracket form from the
// main source file's directory.
TEST_F(PreprocessorTest, BracketFormIsRelativeToTheMainFile) {
  platform.addDirectory("/work/sub");
  platform.addFile("/work/part.s", "work\n");
  platform.addFile("/work/sub/part.s", "sub\n");
  // Only /work/sub holds a main.s, so 'found' proves that #ifexist resolves brackets the same way
  // as #include.
  Outcome out = run("#include \"part.s\"\n#include [\"part.s\"]\n#ifexist [\"main.s\"]\nfound\n#endif\n",
                    "/work/sub/main.s");
  EXPECT_EQ(out.tokens, (Tokens{"work", "sub", "found"}));
  EXPECT_EQ(out.messages, "");
}

TEST_F(PreprocessorTest, IfexistWithWildcards) {
  platform.addFile("/work/old.bak", "");
  platform.addFile("/work/.hidden.tmp", "");
  platform.addDirectory("/work/folder.zz");
  // Only plain files count: '*.BAK' finds old.bak despite the case, but the hidden .hidden.tmp and
  // the directory folder.zz do not match. 'o?d.bak' does match, so #ifnexist is false and its
  // #else gives 'f'.
  Outcome out = run(
      "#ifexist \"*.BAK\"\na\n#endif\n#ifexist \"*.tmp\"\nb\n#endif\n#ifexist \"folder.*\"\nc\n#endif\n"
      "#ifnexist \"*.zzz\"\nd\n#endif\n#ifnexist \"o?d.bak\"\ne\n#else\nf\n#endif\n");
  EXPECT_EQ(out.tokens, (Tokens{"a", "d", "f"}));
}

// Nine files fit on the include stack (slot 0 belongs to the map file); the
// tenth is refused.
TEST_F(PreprocessorTest, NineFilesOnTheIncludeStack) {
  for (int i = 1; i <= 9; ++i)
    platform.addFile("/work/n" + std::to_string(i) + ".s",
                     i < 9 ? "#include \"n" + std::to_string(i + 1) + ".s\"\n" : std::string("deep\n"));
  // Starting at n2 makes nine files with the main one, n2 to n9. 'back' shows that the whole stack
  // unwinds to the line after the #include.
  Outcome nine = run("#include \"n2.s\"\nback\n");
  EXPECT_EQ(nine.tokens, (Tokens{"deep", "back"}));
  EXPECT_FALSE(nine.ended);
}

TEST_F(PreprocessorTest, TenthFileIsTooMany) {
  for (int i = 1; i <= 9; ++i)
    platform.addFile("/work/n" + std::to_string(i) + ".s",
                     i < 9 ? "#include \"n" + std::to_string(i + 1) + ".s\"\n" : std::string("deep\n"));
  // Starting at n1 adds one more level, so n9 would be the tenth file. No token is expected
  // because each file on the way begins with its #include.
  Outcome ten = run("#include \"n1.s\"\n");
  EXPECT_TRUE(ten.ended);
  EXPECT_EQ(ten.tokens, Tokens{});
  EXPECT_EQ(ten.messages, "Error   2317  (0,0)      Too many files open\n");
}

TEST_F(PreprocessorTest, CommentOpenAtTheEndOfAnIncludedFile) {
  platform.addFile("/work/open.s", "x /* still a comment");
  Outcome out = run("#include \"open.s\" and here\nstill */ y\n");
  EXPECT_EQ(out.tokens, (Tokens{"x", "y"}));
  EXPECT_EQ(out.messages, "");
}

TEST_F(PreprocessorTest, LinesOfTheIncluderKeepTheirNumbers) {
  platform.addFile("/work/two.s", "\n\n#message \"in\"\n");
  Outcome out = run("\n#include \"two.s\"\n#message \"after\"\n");
  EXPECT_EQ(out.messages,
            "File: two.s\nNote    0007  (3,10)     Message directive: in\n"
            "File: /work/main.s\nNote    0007  (3,10)     Message directive: after\n");
}

}  // namespace
}  // namespace orc
