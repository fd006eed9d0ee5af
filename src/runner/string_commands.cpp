// The simulated printing, print-list, string, number and clock commands.
#include <algorithm>
#include <cctype>

#include "codegen/constant_folding.h"
#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc::simulated {
namespace {

// Pads `value` to `width` with the pending fill: right-aligned for a
// positive width, left-aligned for a negative one; never cut.
std::string padded(Machine& m, std::string value, int32_t width) {
  // Widened before negating, since the lowest int32_t has no positive counterpart.
  size_t wanted = width < 0 ? static_cast<size_t>(-int64_t{width}) : static_cast<size_t>(width);
  wanted = std::min<size_t>(wanted, 255);
  if (value.size() < wanted) {
    std::string fill(wanted - value.size(), static_cast<char>(m.formatFill));
    value = width < 0 ? value + fill : fill + value;
  }
  // Fill and base last for one formatted value: they are reset even when no padding was needed,
  // and after a string as well as a number.
  m.formatFill = ' ';
  m.formatBase = 10;
  return value;
}

// Bytes from 0x80 up pass through unchanged.
std::string mapped(std::string t, int (*change)(int)) {
  for (char& ch : t)
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(change(static_cast<unsigned char>(ch)));
  return t;
}

std::string trimmed(std::string t, bool front, bool back) {
  size_t first = front ? t.find_first_not_of(" \t") : 0;
  if (first == std::string::npos) return {};
  // For an all-blank text trimmed only at the back this is npos, and the length npos - 0 + 1 wraps
  // to 0, giving an empty string.
  size_t last = back ? t.find_last_not_of(" \t") : t.size() - 1;
  return t.substr(first, last - first + 1);
}

// Start counts from 1, and a count past the end is cut: "abcdef" from 3 for 2 gives "cd", for 9
// "cdef". A start outside the text gives an empty string.
std::string part(const std::string& t, int32_t start, int32_t count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > t.size()) return {};
  return t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

}  // namespace

void write(Machine& m, BuiltinCall& c) { printText(m, textArgument(m, c, 0)); }
void writeLine(Machine& m, BuiltinCall&) { printText(m, "\n"); }
// Prints and gives 1 at once, without taking an answer from the script.
void message(Machine& m, BuiltinCall& c) {
  printText(m, textArgument(m, c, 0) + "\n");
  m.acc = 1;
}

// The string comes from the stack and the width from the accumulator, which then receives the
// result.
void formatString(Machine& m, BuiltinCall&) {
  std::string value = readString(m, pop(m));
  m.acc = editorString(m, padded(m, value, static_cast<int32_t>(m.acc)));
}

void formatNumber(Machine& m, BuiltinCall&) {
  int32_t value = static_cast<int32_t>(pop(m));
  std::string digits;
  // A base numberText does not accept falls back to decimal. The base must be read here, before
  // padded resets it.
  if (!numberText(value, m.formatBase, digits)) digits = std::to_string(value);
  m.acc = editorString(m, padded(m, digits, static_cast<int32_t>(m.acc)));
}

void formatBase(Machine& m, BuiltinCall&) { m.formatBase = static_cast<int32_t>(m.acc); }
// Pending until the next formatted value; only the low byte is kept.
void formatFill(Machine& m, BuiltinCall&) { m.formatFill = static_cast<uint8_t>(m.acc); }

void str(Machine& m, BuiltinCall& c) {
  std::string digits;
  if (!numberText(c.number(0), c.number(1), digits)) digits = std::to_string(c.number(0));
  giveString(m, c, digits);
}

// Reads leading digits and stops at the first character that is not one in the base: "12ab" gives
// 12 in base 10, and "-1f" in base 16 gives 1 * 16 + 15 = 31, negated. Base 0 means 10; with no
// digits read the result is 0.
void val(Machine& m, BuiltinCall& c) {
  std::string t = textArgument(m, c, 0);
  int32_t base = c.number(1) == 0 ? 10 : c.number(1);
  size_t at = t.find_first_not_of(" \t");
  bool negative = at != std::string::npos && t[at] == '-';
  if (negative) ++at;
  uint32_t value = 0;
  bool any = false;
  // A base outside 2 to 36 reads nothing, as does a blank text, where `at` is npos.
  for (; at < t.size() && base >= 2 && base <= 36; ++at) {
    int ch = std::tolower(static_cast<unsigned char>(t[at]));
    // 99 lies above every accepted base, so other characters end the number.
    int digit = std::isdigit(ch) ? ch - '0' : std::isalpha(ch) ? ch - 'a' + 10 : 99;
    if (digit >= base) break;
    // Unsigned, so a number too large wraps modulo 2^32 instead of overflowing a signed type.
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    any = true;
  }
  m.acc = !any ? 0 : negative ? 0u - value : value;
}

void upper(Machine& m, BuiltinCall& c) {
  giveString(m, c, mapped(textArgument(m, c, 0), [](int ch) { return std::toupper(ch); }));
}
void lower(Machine& m, BuiltinCall& c) {
  giveString(m, c, mapped(textArgument(m, c, 0), [](int ch) { return std::tolower(ch); }));
}
void trim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(textArgument(m, c, 0), true, true)); }
void leftTrim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(textArgument(m, c, 0), true, false)); }
void rightTrim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(textArgument(m, c, 0), false, true)); }
void subStr(Machine& m, BuiltinCall& c) { giveString(m, c, part(textArgument(m, c, 0), c.number(1), c.number(2))); }
void leftStr(Machine& m, BuiltinCall& c) { giveString(m, c, part(textArgument(m, c, 0), 1, c.number(1))); }
void rightStr(Machine& m, BuiltinCall& c) {
  std::string t = textArgument(m, c, 0);
  // Held between 0 and the text's length, so the subtraction below cannot wrap: 5 from "abc" gives
  // all of it, -1 gives nothing.
  size_t n = std::min<size_t>(t.size(), static_cast<size_t>(std::max(c.number(1), 0)));
  giveString(m, c, t.substr(t.size() - n));
}

void pos(Machine& m, BuiltinCall& c) {
  std::string needle = textArgument(m, c, 0);
  size_t at = textArgument(m, c, 1).find(needle);
  // The result counts from 1, with 0 for no match: "cd" in "abcd" gives 3. An empty needle needs
  // its own test because find would report it at index 0.
  m.acc = needle.empty() || at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}

void isWord(Machine& m, BuiltinCall& c) {
  // The mask keeps the value in the range isalnum accepts.
  int ch = c.number(0) & 0xFF;
  m.acc = std::isalnum(ch) != 0 || ch == '_';
}

void getDate(Machine& m, BuiltinCall& c) {
  // Constants rather than the clock, so repeated runs give the same values.
  static constexpr uint32_t kToday[] = {2026, 12, 18, 5};
  for (size_t i = 0; i < 4; ++i)
    if (c.number(i) != 0) store32(m, c.args[i], kToday[i]);  // an omitted variable passes 0
}

void getTimeStr(Machine& m, BuiltinCall& c) { giveString(m, c, "14:05"); }

// Leaves the machine as it was, the accumulator included.
void nothing(Machine&, BuiltinCall&) {}

}  // namespace orc::simulated
