#pragma once
// The loop over a source's top-level items.
#include <cstdint>
#include <string>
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

// Compiles every top-level item up to the end of the main file.
void compileSource(Compiler& c);
// Stores the text of one `$` line.
void storeTextLine(Compiler& c, std::string_view text);

}  // namespace orc
