#include "diag/format.h"

#include <algorithm>

namespace orc {
namespace {

std::string decimal(int64_t value) {
  std::string out;
  appendDecimal(out, value);
  return out;
}

std::string hexadecimal(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kDigits[value & 15u];
    value >>= 4;
  } while (value != 0);
  std::string out;
  while (n > 0) out += digits[--n];
  return out;
}

// The low 16 bits of a value, taken as a signed number.
int32_t low16(uint32_t value) {
  uint32_t bits = value & 0xFFFFu;
  return bits >= 0x8000u ? static_cast<int32_t>(bits) - 0x10000 : static_cast<int32_t>(bits);
}

// Converts one argument; `conversion` is 'd', 'x', 's' or 'D'/'X' for the long forms.
std::string convert(char conversion, const FormatArg& arg) {
  if (conversion == 's') return arg.isText ? std::string(arg.text) : decimal(low16(arg.number));
  if (arg.isText) return std::string(arg.text);
  switch (conversion) {
    case 'd': return decimal(low16(arg.number));
    case 'x': return hexadecimal(static_cast<uint32_t>(low16(arg.number)));
    case 'D': return decimal(static_cast<int32_t>(arg.number));
    default: return hexadecimal(arg.number);
  }
}

// The conversion letter at format[i], after any width: 'd', 'x', 's', or
// 'D'/'X' for "%ld"/"%li"/"%lx", with `i` moved onto the letter after an 'l'.
// 0 when the letter converts nothing: it is then copied as it stands.
char conversionAt(std::string_view format, size_t& i) {
  char letter = format[i];
  if (letter == 'l' && i + 1 < format.size()) {
    char after = format[++i];
    if (after == 'd' || after == 'i') return 'D';
    return after == 'x' ? 'X' : 0;
  }
  if (letter == 'i') return 'd';
  return letter == 'd' || letter == 'x' || letter == 's' ? letter : 0;
}

}  // namespace

void appendDecimal(std::string& out, int64_t value) {
  char digits[24];
  size_t n = sizeof digits;  // filled from the end
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[--n] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--n] = '-';
  out.append(digits + n, sizeof digits - n);
}

std::string formatMessage(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* next = args.begin();
  const FormatArg none(0);
  auto take = [&]() -> const FormatArg& { return next != args.end() ? *next++ : none; };
  out.reserve(format.size() + 32);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      size_t end = std::min(format.find('%', i), format.size());  // the text up to the next conversion
      out.append(format, i, end - i);
      i = end - 1;
      continue;
    }
    size_t width = 0;
    while (i + 1 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '9')
      width = width * 10 + static_cast<size_t>(format[++i] - '0');
    if (++i >= format.size()) break;
    char conversion = conversionAt(format, i);
    if (conversion == 0) {
      out += format[i];
      continue;
    }
    std::string text = convert(conversion, take());
    if (width != 0 && text.size() > width) text.assign(width, '*');
    else if (width > text.size()) text.insert(0, width - text.size(), ' ');
    out += text;
  }
  return out;
}

}  // namespace orc
