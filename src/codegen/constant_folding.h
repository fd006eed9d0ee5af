#pragma once
// The operator table and everything the expression compiler computes at
// compile time: folded operators, text comparisons, the text of a number in a
// base, and the 256-member character and tab sets. The language's integers
// are 32-bit and wrap; everything here computes on uint32_t.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/opcodes.h"
#include "lex/token.h"

namespace orc {

struct OperatorInfo {
  int token = 0;
  bool unary = false;
  bool binary = false;
  bool truth = false;     // the result is a truth value
  int precedence = 0;     // smaller binds tighter
  uint8_t opcode = 0;     // 0: compiled without an instruction of its own
};

inline constexpr OperatorInfo kOperatorRecords[] = {
#define ORC_OPERATOR(token, unary, binary, truth, precedence, opcode) \
  {token, unary != 0, binary != 0, truth != 0, precedence, opcode},
#include "codegen/operators.def"
#undef ORC_OPERATOR
};

namespace detail {

constexpr bool operatorRecordsAscend() {
  int previous = -1;
  for (const OperatorInfo& info : kOperatorRecords) {
    if (info.token <= previous || info.token >= kOperatorCodeEnd) return false;
    if (!info.unary && !info.binary) return false;
    previous = info.token;
  }
  return true;
}

// The table indexed by token code; codes without an operator get a record
// with no bits.
constexpr std::array<OperatorInfo, kOperatorCodeEnd> buildOperatorTable() {
  std::array<OperatorInfo, kOperatorCodeEnd> table{};
  for (const OperatorInfo& info : kOperatorRecords) table[static_cast<size_t>(info.token)] = info;
  return table;
}

}  // namespace detail

static_assert(detail::operatorRecordsAscend(), "operators.def: records ascend by token code below 27");
static_assert(std::size(kOperatorRecords) == 22, "operators.def: 22 operators");

inline constexpr std::array<OperatorInfo, kOperatorCodeEnd> kOperatorTable = detail::buildOperatorTable();

// The record of every token that is no operator.
inline constexpr OperatorInfo kNoOperator{};

// The operator record of a token code.
constexpr const OperatorInfo& operatorInfo(int code) {
  return code >= 0 && code < kOperatorCodeEnd ? kOperatorTable[static_cast<size_t>(code)] : kNoOperator;
}
constexpr bool isBinaryOperator(int code) { return operatorInfo(code).binary; }
constexpr bool isUnaryOperator(int code) { return operatorInfo(code).unary; }

// The string form of an integer comparison opcode (GT gives SGT ...), or 0.
uint8_t stringComparisonOpcode(uint8_t integerOpcode);

enum class FoldStatus { ok, divisionByZero, invalidOperator };

struct FoldResult {
  int32_t value = 0;
  FoldStatus status = FoldStatus::ok;
};

// Folds the binary operator of `token` over two constants. A division or
// remainder by 0 gives 0 and divisionByZero; an operator that cannot be
// folded gives the left value and invalidOperator.
FoldResult foldBinary(int token, int32_t left, int32_t right);
// Folds `~`, `not`, `-` or `+` over a constant.
int32_t foldUnary(int token, int32_t value);

// Compares two texts as unsigned bytes over the shorter length; when they are
// equal there, the shorter text is the smaller. Negative, zero or positive.
int compareTexts(std::string_view left, std::string_view right);
// 1 or 0: the comparison operator of `token` applied to two constant texts.
int32_t foldTextComparison(int token, std::string_view left, std::string_view right);

// The text `Str` gives for `value` in `base`: decimal with a minus sign for
// base 10 (and for 0, which the editor reads as 10); for bases 2..36 the
// unsigned 32-bit value, digits above 9 as lower-case letters. False for any
// other base, which is left to the editor.
bool numberText(int32_t value, int32_t base, std::string& out);

// A 256-member set: member n is bit n mod 8 of byte n div 8.
using CharSet = std::array<uint8_t, 32>;

// Builds a `chrset` text: members and ranges `a-z`, a leading `~` for the
// complement, backslash escapes. False at the first malformed part, with
// the set as built up to there.
bool buildCharSet(std::string_view text, CharSet& set);
// Builds a `tabset` text: decimal numbers 1..255 (modulo 65536) separated by
// blanks. False at the first malformed part, with the set as built so far.
bool buildTabSet(std::string_view text, CharSet& set);

}  // namespace orc
