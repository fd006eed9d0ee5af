#include "codegen/constant_folding.h"

#include <limits>

namespace orc {
namespace {

constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

uint32_t bits(int32_t value) { return static_cast<uint32_t>(value); }
int32_t signedOf(uint32_t value) { return static_cast<int32_t>(value); }

// Quotient truncated toward zero, remainder with the sign of the left value.
// The most negative number divided by -1 wraps to itself, its remainder is 0.
FoldResult foldDivision(int token, int32_t left, int32_t right) {
  if (right == 0) return {0, FoldStatus::divisionByZero};
  if (left == kMinInt && right == -1) return {token == TK_MOD ? 0 : kMinInt, FoldStatus::ok};
  return {token == TK_MOD ? left % right : left / right, FoldStatus::ok};
}

// Shifts by a count taken as unsigned: a count of 32 or more (a negative
// count included) shifts every bit out, leaving 0, or -1 when an arithmetic
// right shift fills with the sign of a negative value.
int32_t shiftLeft(int32_t value, int32_t count) {
  uint32_t n = bits(count);
  return n >= 32 ? 0 : signedOf(bits(value) << n);
}

int32_t shiftRight(int32_t value, int32_t count) {
  uint32_t n = bits(count);
  bool negative = value < 0;
  if (n >= 32) return negative ? -1 : 0;
  return negative ? signedOf(~(~bits(value) >> n)) : signedOf(bits(value) >> n);
}

// 1 or 0 for the comparison of `token` given the sign of left - right.
int32_t comparisonResult(int token, int order) {
  switch (token) {
    case TK_GT: return order > 0;
    case TK_GE: return order >= 0;
    case TK_LE: return order <= 0;
    case TK_LT: return order < 0;
    case TK_NE: return order != 0;
    case TK_EQEQ: return order == 0;
    default: return 0;
  }
}

bool isComparison(int token) { return token >= TK_GT && token <= TK_EQEQ; }

void addMember(CharSet& set, uint32_t member, bool remove) {
  uint8_t bit = static_cast<uint8_t>(1u << (member % 8));
  uint8_t& byte = set[member / 8];
  byte = remove ? static_cast<uint8_t>(byte & ~bit) : static_cast<uint8_t>(byte | bit);
}

int digitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  return 99;
}

// Exactly `count` digits of `base` at `pos`; a value above 255 has no member
// in the set and counts as malformed too.
bool readEscapeDigits(std::string_view text, size_t& pos, int base, int count, uint32_t& member) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || digitValue(text[pos]) >= base) return false;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digitValue(text[pos]));
  }
  member = value;
  return value <= 255;
}

// The escape letters: a letter's position in this list is its code (a 7 ...
// r 13); d, x and o introduce 3 decimal, 2 hexadecimal and 3 octal digits.
// The repeated x only fill positions.
constexpr std::string_view kEscapeLetters = "dxoxxxxabtnvfr";

// escape -> '\' (letter | digits | any character), the backslash consumed.
bool readEscape(std::string_view text, size_t& pos, uint32_t& member) {
  if (pos >= text.size()) return false;
  char ch = text[pos++];
  char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  size_t index = kEscapeLetters.find(lower);
  if (index == 0) return readEscapeDigits(text, pos, 10, 3, member);
  if (index == 1) return readEscapeDigits(text, pos, 16, 2, member);
  if (index == 2) return readEscapeDigits(text, pos, 8, 3, member);
  member = index != std::string_view::npos ? static_cast<uint32_t>(index) : static_cast<unsigned char>(ch);
  return true;
}

// member -> character | escape
bool readMember(std::string_view text, size_t& pos, uint32_t& member) {
  char ch = text[pos++];
  if (ch == '\\') return readEscape(text, pos, member);
  member = static_cast<unsigned char>(ch);
  return true;
}

}  // namespace

uint8_t stringComparisonOpcode(uint8_t integerOpcode) {
  switch (integerOpcode) {
    case GT: return SGT;
    case GE: return SGE;
    case LE: return SLE;
    case LT: return SLT;
    case NE: return SNE;
    case EQ: return SEQ;
    default: return 0;
  }
}

FoldResult foldBinary(int token, int32_t left, int32_t right) {
  uint32_t a = bits(left);
  uint32_t b = bits(right);
  if (isComparison(token)) return {comparisonResult(token, left < right ? -1 : left > right ? 1 : 0)};
  switch (token) {
    case TK_MOD:
    case TK_SLASH: return foldDivision(token, left, right);
    case TK_STAR: return {signedOf(a * b)};
    case TK_MINUS: return {signedOf(a - b)};
    case TK_PLUS: return {signedOf(a + b)};
    case TK_SHR: return {shiftRight(left, right)};
    case TK_SHL: return {shiftLeft(left, right)};
    case TK_AMP: return {signedOf(a & b)};
    case TK_CARET: return {signedOf(a ^ b)};
    case TK_BAR: return {signedOf(a | b)};
    case TK_AND: return {left != 0 && right != 0};
    case TK_OR: return {left != 0 || right != 0};
    default: return {left, FoldStatus::invalidOperator};
  }
}

int32_t foldUnary(int token, int32_t value) {
  switch (token) {
    case TK_TILDE: return signedOf(~bits(value));
    case TK_NOT: return value == 0;
    case TK_MINUS: return signedOf(0u - bits(value));
    default: return value;
  }
}

int compareTexts(std::string_view left, std::string_view right) {
  size_t shorter = left.size() < right.size() ? left.size() : right.size();
  for (size_t i = 0; i < shorter; ++i) {
    int l = static_cast<unsigned char>(left[i]);
    int r = static_cast<unsigned char>(right[i]);
    if (l != r) return l - r;
  }
  return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

int32_t foldTextComparison(int token, std::string_view left, std::string_view right) {
  return comparisonResult(token, compareTexts(left, right));
}

bool numberText(int32_t value, int32_t base, std::string& out) {
  out.clear();
  if (base == 0 || base == 10) {
    out = std::to_string(value);
    return true;
  }
  if (base < 2 || base > 36) return false;
  uint32_t rest = bits(value);
  do {
    out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[rest % static_cast<uint32_t>(base)]);
    rest /= static_cast<uint32_t>(base);
  } while (rest != 0);
  return true;
}

// chrset -> ['~'] { member ['-' member] }   (a '-' at the very end is a member)
bool buildCharSet(std::string_view text, CharSet& set) {
  bool remove = !text.empty() && text[0] == '~';
  set.fill(remove ? 0xFF : 0x00);
  size_t pos = remove ? 1 : 0;
  while (pos < text.size()) {
    uint32_t first = 0;
    if (!readMember(text, pos, first)) return false;
    uint32_t last = first;
    if (pos + 1 < text.size() && text[pos] == '-') {
      ++pos;
      if (!readMember(text, pos, last) || last < first) return false;
    }
    for (uint32_t member = first; member <= last; ++member) addMember(set, member, remove);
  }
  return true;
}

// tabset -> { blank } { number { blank } }
bool buildTabSet(std::string_view text, CharSet& set) {
  set.fill(0);
  size_t pos = 0;
  while (pos < text.size()) {
    char ch = text[pos];
    if (ch == ' ' || ch == '\t') {
      ++pos;
      continue;
    }
    if (ch < '0' || ch > '9') return false;
    uint32_t stop = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
      stop = (stop * 10 + static_cast<uint32_t>(text[pos] - '0')) & 0xFFFFu;
    if (stop < 1 || stop > 255) return false;
    addMember(set, stop, false);
  }
  return true;
}

}  // namespace orc
