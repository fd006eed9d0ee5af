/*
 * Converts text in one pass: blanks and sign are passed over, the base is settled, then digits
 * accumulate until one does not fit.
 */
#include "lex/numbers.h"

namespace orc {
namespace {

int digitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  // Above the highest base, 36, so the digit loop stops at such a character.
  return 99;
}

}  // namespace

ParsedNumber parseNumber(std::string_view text, int base, size_t limit) {
  ParsedNumber result;
  size_t end = limit != 0 && limit < text.size() ? limit : text.size();
  size_t pos = 0;
  while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  bool suffix = false;
  if (base == 0) {
    base = 10;
    if (end - pos >= 2) {
      char last = text[end - 1];
      // The prefix is tested before the suffixes, so "0x1b" is 27.
      if (text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
      } else if (last == 'h' || last == 'H') {
        base = 16;
        suffix = true;
      } else if (last == 'b' || last == 'B') {
        base = 2;
        suffix = true;
      }
    }
  }
  if (base < 2 || base > 36) base = 10;
  size_t digitsEnd = suffix ? end - 1 : end;
  // Unsigned, because signed overflow would be undefined.
  uint32_t value = 0;
  while (pos < digitsEnd && digitValue(text[pos]) < base) {
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digitValue(text[pos]));
    ++pos;
  }
  // The suffix counts only when the digits reach it: "101b" gives 5 with 4 used, "12b" gives 1
  // with 1 used.
  if (suffix && pos == digitsEnd) ++pos;
  if (negative) value = 0u - value;
  result.value = static_cast<int32_t>(value);
  result.used = pos;
  return result;
}

}  // namespace orc
