/*
 * Checks the compile-time arithmetic, text and set helpers against literal expected results.
 * Binary folding, character sets and tab sets are table-driven: each row becomes a separately
 * named test whose body calls the helper once and compares both the result and the success
 * indication. Sets are first turned into sorted member lists, so the tables can state them as
 * plain numbers. Unary operators, operator records, text order and number texts are checked
 * directly in single tests.
 */
#include "codegen/constant_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <vector>

namespace orc {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Rows that leave out the last field expect FoldStatus::ok; a failing fold must name its status
// and still give the value returned with it.
struct FoldCase {
  const char* name;
  int token;
  int32_t left;
  int32_t right;
  int32_t value;
  FoldStatus status = FoldStatus::ok;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FoldCase; a failure then shows the row's name instead of a dump of its bytes.
void PrintTo(const FoldCase& test, std::ostream* out) { *out << test.name; }

// The values pin down 32-bit wrapping: 0x10000 * 0x10000 is 2^32, which leaves 0. Shift counts are
// taken as unsigned, so -1 counts as 4294967295 and shifts every bit out. An operator that can't
// be folded returns its left operand, here 4.
const FoldCase kFoldCases[] = {
    {"ModuloTakesTheLeftSign", TK_MOD, 7, -2, 1},
    {"ModuloOfNegativeLeft", TK_MOD, -7, 2, -1},
    {"DivisionTruncatesTowardZero", TK_SLASH, -7, 2, -3},
    {"DivisionByZero", TK_SLASH, 10, 0, 0, FoldStatus::divisionByZero},
    {"ModuloByZero", TK_MOD, 10, 0, 0, FoldStatus::divisionByZero},
    {"MinIntDividedByMinusOneWraps", TK_SLASH, kMin, -1, kMin},
    {"MinIntModuloMinusOneIsZero", TK_MOD, kMin, -1, 0},
    {"SumWraps", TK_PLUS, kMax, 1, kMin},
    {"DifferenceWraps", TK_MINUS, kMin, 1, kMax},
    {"ProductWraps", TK_STAR, 0x10000, 0x10000, 0},
    {"ShiftLeftBy31", TK_SHL, 1, 31, kMin},
    {"ShiftLeftBy32IsZero", TK_SHL, 1, 32, 0},
    {"ShiftLeftByNegativeCountIsZero", TK_SHL, 1, -1, 0},
    {"ShiftRightIsArithmetic", TK_SHR, -8, 1, -4},
    {"ShiftRightNegativeBy32FillsSign", TK_SHR, -8, 32, -1},
    {"ShiftRightPositiveBy40IsZero", TK_SHR, 8, 40, 0},
    {"ShiftRightByNegativeCountFillsSign", TK_SHR, kMin, -5, -1},
    {"ShiftByZero", TK_SHL, -3, 0, -3},
    {"ComparisonIsSigned", TK_LT, -1, 1, 1},
    {"GreaterOrEqual", TK_GE, 2, 2, 1},
    {"NotEqual", TK_NE, 2, 2, 0},
    {"BitwiseAnd", TK_AMP, 6, 3, 2},
    {"BitwiseXor", TK_CARET, 6, 3, 5},
    {"BitwiseOr", TK_BAR, 6, 3, 7},
    {"LogicalAnd", TK_AND, 5, 0, 0},
    {"LogicalOrOfNonZero", TK_OR, 0, -9, 1},
    {"AssignmentIsNoConstantOperator", TK_ASSIGN, 4, 5, 4, FoldStatus::invalidOperator},
};

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, GivesTheWrappedResult) {
  const FoldCase& test = GetParam();
  FoldResult result = foldBinary(test.token, test.left, test.right);
  EXPECT_EQ(result.value, test.value);
  EXPECT_EQ(result.status, test.status);
}

// The row name becomes the last part of the test name, as in
// ConstantFolding/FoldTest.GivesTheWrappedResult/SumWraps, so names must be unique within a table
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ConstantFolding, FoldTest, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConstantFolding, UnaryOperators) {
  EXPECT_EQ(foldUnary(TK_TILDE, 0), -1);
  EXPECT_EQ(foldUnary(TK_NOT, 0), 1);
  EXPECT_EQ(foldUnary(TK_NOT, -4), 0);
  // The negation runs on unsigned values: 0 - 0x80000000 is 0x80000000 again, so the minimum maps
  // to itself.
  EXPECT_EQ(foldUnary(TK_MINUS, kMin), kMin);
  EXPECT_EQ(foldUnary(TK_MINUS, 5), -5);
  EXPECT_EQ(foldUnary(TK_PLUS, 5), 5);
}

TEST(ConstantFolding, OperatorTableHoldsPrecedencesAndFlags) {
  EXPECT_TRUE(isUnaryOperator(TK_MINUS) && isBinaryOperator(TK_MINUS));
  EXPECT_FALSE(isBinaryOperator(TK_NOT));
  EXPECT_FALSE(isUnaryOperator(TK_LT));
  // A token without an operator record yields one with both flags false, so neither query needs a
  // separate range check by its caller.
  EXPECT_FALSE(isBinaryOperator(TK_COMMA));
  EXPECT_FALSE(isBinaryOperator(TK_RPAREN));
  EXPECT_LT(operatorInfo(TK_STAR).precedence, operatorInfo(TK_PLUS).precedence);
  EXPECT_LT(operatorInfo(TK_AND).precedence, operatorInfo(TK_OR).precedence);
  EXPECT_EQ(operatorInfo(TK_MOD).precedence, operatorInfo(TK_SLASH).precedence);
  EXPECT_TRUE(operatorInfo(TK_EQEQ).truth);
  EXPECT_FALSE(operatorInfo(TK_BAR).truth);
  EXPECT_EQ(operatorInfo(TK_SHL).opcode, SHL);
  EXPECT_EQ(stringComparisonOpcode(operatorInfo(TK_LE).opcode), SLE);
}

TEST(ConstantFolding, TextsCompareAsUnsignedBytesThenByLength) {
  EXPECT_LT(compareTexts("ab", "abc"), 0);
  EXPECT_GT(compareTexts("b", "abc"), 0);
  EXPECT_EQ(compareTexts("ab", "ab"), 0);
  // Byte 0x80 counts as 128 and sorts after 'a' (97); compared as a signed char it would be -128
  // and sort before it.
  EXPECT_GT(compareTexts("\x80", "a"), 0);
  EXPECT_LT(compareTexts("", "a"), 0);
  EXPECT_EQ(foldTextComparison(TK_GE, "ab", "ab"), 1);
  EXPECT_EQ(foldTextComparison(TK_NE, "ab", "ab"), 0);
}

TEST(ConstantFolding, NumberTexts) {
  struct Case {
    int32_t value, base;
    const char* text;
  };
  // Only decimal output carries a sign: -1 in base 16 is the text of 4294967295. Zero must still
  // produce one digit.
  const Case cases[] = {{255, 16, "ff"}, {-1, 16, "ffffffff"}, {-5, 10, "-5"}, {kMin, 10, "-2147483648"},
                        {42, 0, "42"},   {5, 2, "101"},        {35, 36, "z"},  {0, 8, "0"}};
  for (const Case& test : cases) {
    std::string out;
    // ASSERT leaves the whole test at the first refused base, so the text is compared only after a
    // successful conversion.
    ASSERT_TRUE(numberText(test.value, test.base, out)) << test.text;
    EXPECT_EQ(out, test.text);
  }
  std::string out;
  EXPECT_FALSE(numberText(5, 1, out));
  EXPECT_FALSE(numberText(5, 37, out));
  // A negative base has to be refused before it is converted to unsigned for the division.
  EXPECT_FALSE(numberText(5, -16, out));
}

// Lists the members in ascending order, so expected lists must be sorted whatever the order in the
// source text. Member 97, for example, is bit 1 of byte 12.
std::vector<int> members(const CharSet& set) {
  std::vector<int> out;
  for (int n = 0; n < 256; ++n)
    if ((set[static_cast<size_t>(n / 8)] >> (n % 8)) & 1) out.push_back(n);
  return out;
}

// For a malformed text, the expected members are those stored before the faulty part, since the
// builders return without clearing the set.
struct SetCase {
  const char* name;
  const char* text;
  bool valid;
  std::vector<int> members;
};

void PrintTo(const SetCase& test, std::ostream* out) { *out << test.name; }

// In "ab-a" the 'a' is stored first, then the range b-a is rejected before any of it is added,
// leaving 97. A minus starts a range only after a member and with another character behind it;
// elsewhere it is member 45.
const SetCase kCharSetCases[] = {
    {"Range", "a-c", true, {97, 98, 99}},
    {"SingleMembers", "xa", true, {97, 120}},
    {"TrailingMinusIsAMember", "a-", true, {45, 97}},
    {"LeadingMinusIsAMember", "-a", true, {45, 97}},
    {"HexEscape", "\\x41", true, {65}},
    {"HexEscapeUpperCase", "\\X4a", true, {74}},
    {"DecimalEscape", "\\d065", true, {65}},
    {"OctalEscape", "\\o101", true, {65}},
    {"LetterEscapes", "\\a\\b\\t\\N\\v\\f\\r", true, {7, 8, 9, 10, 11, 12, 13}},
    {"OtherEscapedCharacter", "\\-\\\\", true, {45, 92}},
    {"EscapedRange", "\\x30-\\d057", true, {48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
    {"HighBytes", "\xfe-\xff", true, {254, 255}},
    {"HexEscapeWithOneDigit", "\\x4", false, {}},
    {"HexEscapeWithBadDigit", "b\\x4g", false, {98}},
    {"BackslashAtTheEnd", "a\\", false, {97}},
    {"DescendingRange", "ab-a", false, {97}},
    {"DecimalEscapeAbove255", "\\d256", false, {}},
    {"OctalEscapeAbove255", "\\o777", false, {}},
};

class CharSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(CharSetTest, BuildsTheMembers) {
  const SetCase& test = GetParam();
  CharSet set{};
  EXPECT_EQ(buildCharSet(test.text, set), test.valid);
  EXPECT_EQ(members(set), test.members);
}

INSTANTIATE_TEST_SUITE_P(ConstantFolding, CharSetTest, ::testing::ValuesIn(kCharSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A leading '~' starts from a full set and removes what follows: "~a" leaves 255 members, and "~"
// alone keeps all 256. Reusing the set also shows that each build resets it.
TEST(ConstantFolding, ComplementedCharSet) {
  CharSet set{};
  ASSERT_TRUE(buildCharSet("~a", set));
  std::vector<int> all = members(set);
  EXPECT_EQ(all.size(), 255u);
  EXPECT_EQ(std::count(all.begin(), all.end(), 97), 0);
  ASSERT_TRUE(buildCharSet("~", set));
  EXPECT_EQ(members(set).size(), 256u);
}

// Numbers are reduced modulo 65536 before the range check, so 65537 passes as 1 while 256 fails.
// In "1,2" the 1 is stored once its digits end, and the comma then stops the build.
const SetCase kTabSetCases[] = {
    {"Numbers", "1 9 17", true, {1, 9, 17}},
    {"BlanksAround", "  255\t4 ", true, {4, 255}},
    {"TakenModulo65536", "65537", true, {1}},
    {"Empty", "", true, {}},
    {"Zero", "0", false, {}},
    {"Above255", "3 256", false, {3}},
    {"Comma", "1,2", false, {1}},
};

class TabSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(TabSetTest, BuildsTheMembers) {
  const SetCase& test = GetParam();
  CharSet set{};
  EXPECT_EQ(buildTabSet(test.text, set), test.valid);
  EXPECT_EQ(members(set), test.members);
}

INSTANTIATE_TEST_SUITE_P(ConstantFolding, TabSetTest, ::testing::ValuesIn(kTabSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orc
