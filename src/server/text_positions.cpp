/*
 * Maps between the editor's positions and the compiler's by way of a table of line starts made
 * once in the constructor. Both column conversions work on lineText, so line ends never count as
 * columns. The index holds only a view, so the text must outlive it unchanged.
 */
#include "server/text_positions.h"

namespace orc {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// UTF-16 code units of the UTF-8 sequence starting with `lead`.
int unitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

bool isWordByte(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

}  // namespace

LineIndex::LineIndex(std::string_view text, bool utf8, bool unitsAreBytes)
    : text_(text), utf8_(utf8), bytes_(unitsAreBytes) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF is one line end, and a lone CR or LF also ends a line: `a\r\nb` gives the starts 0 and
    // 3.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') starts_.push_back(i + 1);
  }
}

std::string_view LineIndex::lineText(int line) const {
  if (line < 0 || static_cast<size_t>(line) >= starts_.size()) return {};
  size_t start = starts_[static_cast<size_t>(line)];
  size_t end = static_cast<size_t>(line) + 1 < starts_.size() ? starts_[static_cast<size_t>(line) + 1] : text_.size();
  while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(start, end - start);
}

TextPosition LineIndex::toEditor(int line, int column) const {
  TextPosition at{line > 0 ? line - 1 : 0, 0};
  std::string_view text = lineText(at.line);
  size_t bytes = column > 1 ? static_cast<size_t>(column - 1) : 0;
  if (bytes_ || !utf8_) {
    at.character = static_cast<int>(bytes);
    return at;
  }
  // Units are added at lead bytes only. In `aé😀b` the `b` is at byte column 8, and the 7 bytes
  // before it count 1 + 1 + 2 = 4 units.
  for (size_t i = 0; i < bytes && i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuation(byte)) at.character += unitsOf(byte);
  }
  // Columns past the end count one unit a byte, so an index without text maps column 5 to
  // character 4.
  if (bytes > text.size()) at.character += static_cast<int>(bytes - text.size());
  return at;
}

int LineIndex::toColumn(TextPosition at) const {
  std::string_view text = lineText(at.line);
  if (bytes_ || !utf8_) return static_cast<int>(std::min<size_t>(at.character > 0 ? at.character : 0, text.size())) + 1;
  int units = 0;
  size_t i = 0;
  // The reverse walk: character 4 of `aé😀b` stops after the emoji's lead byte, and skipping its
  // continuation bytes gives column 8. Character 3, inside the surrogate pair, lands there too.
  for (; i < text.size() && units < at.character; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuation(byte)) units += unitsOf(byte);
  }
  while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
  return static_cast<int>(i) + 1;
}

size_t LineIndex::toOffset(TextPosition at) const {
  if (at.line < 0) return 0;
  if (static_cast<size_t>(at.line) >= starts_.size()) return text_.size();
  return starts_[static_cast<size_t>(at.line)] + static_cast<size_t>(toColumn(at) - 1);
}

// An offset just after a word still finds it: offset 4 in `Find(` gives [0, 4).
std::pair<size_t, size_t> wordAround(std::string_view line, size_t offset) {
  if (offset > line.size()) offset = line.size();
  size_t begin = offset, end = offset;
  while (begin > 0 && isWordByte(line[begin - 1])) --begin;
  while (end < line.size() && isWordByte(line[end])) ++end;
  return {begin, end};
}

}  // namespace orc
