#pragma once
// The `$` lines of a source: text the compiled macro file carries before its
// key tables (the first line as it stands, the further ones packed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

// The `$` text lines of a source: the first is kept as it stands, the others
// as entries of a u16 length and that many characters.
struct TextLines {
  bool haveFirst = false;
  std::string firstLine;       // at most kFirstLineMax characters
  std::vector<uint8_t> entries;
  size_t count = 0;            // the entries
};

// The first text line's storage in the compiled macro file holds 255
// characters.
inline constexpr size_t kFirstLineMax = 255;
// The further lines are packed, with one length byte a line.
inline constexpr size_t kTextLineMax = 255;

// textLine -> '$' rest-of-line
// Entered with the `$` current; leaves the token after the line current.
void compileTextLine(Compiler& c);
// Stores the text of one `$` line.
void storeTextLine(Compiler& c, std::string_view text);

}  // namespace orc
