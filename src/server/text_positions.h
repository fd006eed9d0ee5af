#pragma once
// Positions as the editor counts them (0-based lines, columns in UTF-16 code
// units or in bytes, as agreed at start-up) and as the compiler does
// (1-based lines, 1-based byte columns). An editor's document is UTF-8; a
// file read from disk is in the editor's 8-bit code page, one character a
// byte, so its byte columns are its character columns.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct TextPosition {
  int line = 0;       // 0-based
  int character = 0;  // 0-based, in the agreed unit
};

class LineIndex {
 public:
  LineIndex() = default;
  // `utf8`: the text is the editor's (UTF-8); `unitsAreBytes`: the editor
  // counts columns in bytes.
  LineIndex(std::string_view text, bool utf8, bool unitsAreBytes);
  // The editor's position of a compiler position (line, byte column).
  TextPosition toEditor(int line, int column) const;
  // The compiler's byte column (1-based) of an editor position on its line,
  // and the byte offset in the text; clamped to the line.
  int toColumn(TextPosition at) const;
  size_t toOffset(TextPosition at) const;
  // The text of a 0-based line, without its line end.
  std::string_view lineText(int line) const;
  int lineCount() const { return static_cast<int>(starts_.size()); }

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
  bool utf8_ = true;
  bool bytes_ = false;
};

// An identifier run ([A-Za-z0-9_]) around a byte offset of `line`, as
// [begin, end) byte offsets in the line; empty when there is none.
std::pair<size_t, size_t> wordAround(std::string_view line, size_t offset);

}  // namespace orc
