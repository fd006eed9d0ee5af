#pragma once
// The one integer conversion of the compiler, shared by the lexer, the -d
// option and key names.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orc {

struct ParsedNumber {
  int32_t value = 0;
  size_t used = 0;  // characters taken, blanks, sign, prefix and suffix included
};

// Converts `text`: blanks and a sign first; base 0 chooses 16 for a "0x"
// prefix or an "h" suffix, 2 for a "b" suffix, else 10. Scanning stops at the
// first character that is no digit of the base, or after `limit` characters
// (0: no limit). The value wraps in 32 bits. The caller compares `used` with
// the text's length to see whether all of it was a number.
ParsedNumber parseNumber(std::string_view text, int base, size_t limit = 0);

}  // namespace orc
