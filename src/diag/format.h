#pragma once
// The message formatter: the small printf subset that message texts use.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orc {

// One argument of formatMessage: a number or a text.
struct FormatArg {
  FormatArg(int32_t v) : number(static_cast<uint32_t>(v)) {}
  FormatArg(uint32_t v) : number(v) {}
  FormatArg(int64_t v) : number(static_cast<uint32_t>(v)) {}
  FormatArg(const char* s) : isText(true), text(s) {}
  FormatArg(std::string_view s) : isText(true), text(s) {}
  FormatArg(const std::string& s) : isText(true), text(s) {}
  bool isText = false;
  uint32_t number = 0;  // 32-bit value; "%d" takes its low 16 bits
  std::string_view text;
};

// Formats `format` with "%d", "%i", "%x" (low 16 bits, signed), "%ld", "%li",
// "%lx" (32 bits), "%s" and an optional width; a value wider than its field
// fills the field with '*'. The text is never cut: a message keeps every
// character of a long name.
std::string formatMessage(std::string_view format, std::initializer_list<FormatArg> args = {});
// Appends `value` in decimal, with a '-' when negative: "%ld" of a 32-bit value.
void appendDecimal(std::string& out, int64_t value);

}  // namespace orc
