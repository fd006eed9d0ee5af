/*
 * Holds the text as a list of lines with a cursor whose line and column count from 1, and edits it
 * at that cursor. Loading leaves at least one line and deleting keeps one, so the current line can
 * be indexed directly. Cursor moves go through gotoLine and gotoColumn, which leave the position
 * alone when they refuse. The column may stand beyond the end of its line: inserting fills the gap
 * with blanks, while deleting or reading there yields nothing.
 */
#include "runner/text_buffer.h"

#include <algorithm>

namespace orc {

void loadText(TextBuffer& b, std::string_view text) {
  b = TextBuffer{};
  b.lines.clear();
  size_t start = 0;
  // A final newline adds no empty line: "a\r\nb\n" loads as "a" and "b", while "a\n\n" loads as
  // "a" and "".
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    b.lines.emplace_back(line);
    start = end + 1;
  }
  if (b.lines.empty()) b.lines.emplace_back();
}

std::string bufferText(const TextBuffer& b) {
  std::string text;
  for (const std::string& line : b.lines) text += line + "\n";
  return text;
}

// The reference is good only until lines are added or removed, as the vector may move them.
std::string& currentLine(TextBuffer& b) { return b.lines[static_cast<size_t>(b.line - 1)]; }

bool gotoLine(TextBuffer& b, int32_t line) {
  if (line < 1 || static_cast<size_t>(line) > b.lines.size()) return false;
  b.line = line;
  return true;
}

bool gotoColumn(TextBuffer& b, int32_t column) {
  if (column < 1) return false;
  b.column = column;
  return true;
}

bool cursorUp(TextBuffer& b) { return gotoLine(b, b.line - 1); }
bool cursorDown(TextBuffer& b) { return gotoLine(b, b.line + 1); }
bool cursorLeft(TextBuffer& b) { return gotoColumn(b, b.column - 1); }
bool cursorRight(TextBuffer& b) { return gotoColumn(b, b.column + 1); }

// At column 6 of "abc", inserting "x" gives "abc  x" and leaves the column at 7.
void insertText(TextBuffer& b, std::string_view text) {
  std::string& line = currentLine(b);
  size_t at = static_cast<size_t>(b.column - 1);
  if (line.size() < at) line.resize(at, ' ');  // typing past the end fills with blanks
  line.insert(at, text);
  b.column += static_cast<int32_t>(text.size());
}

void addLine(TextBuffer& b, std::string_view text) {
  // As `line` counts from 1, it is also the index just after the current line.
  b.lines.insert(b.lines.begin() + b.line, std::string(text));
  ++b.line;
  b.column = 1;
}

void insertLine(TextBuffer& b, std::string_view text) {
  // The new line takes the current line's number, so the cursor is on it without moving.
  b.lines.insert(b.lines.begin() + (b.line - 1), std::string(text));
  b.column = 1;
}

bool deleteLine(TextBuffer& b) {
  // The only line is emptied instead of erased; false means there was nothing left to delete.
  if (b.lines.size() == 1) {
    if (b.lines[0].empty()) return false;
    b.lines[0].clear();
    b.column = 1;
    return true;
  }
  b.lines.erase(b.lines.begin() + (b.line - 1));
  if (static_cast<size_t>(b.line) > b.lines.size()) b.line = static_cast<int32_t>(b.lines.size());
  return true;
}

bool deleteChar(TextBuffer& b) {
  std::string& line = currentLine(b);
  size_t at = static_cast<size_t>(b.column - 1);
  if (at >= line.size()) return false;
  line.erase(at, 1);
  return true;
}

std::string lineText(const TextBuffer& b, int32_t column, int32_t count) {
  const std::string& line = b.lines[static_cast<size_t>(b.line - 1)];
  if (column < 1 || count <= 0 || static_cast<size_t>(column) > line.size()) return {};
  return line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(count));
}

bool sortMarkedLines(TextBuffer& b, bool descending) {
  if (b.markKind != 'l') return false;
  auto first = b.lines.begin() + (std::min(b.markLine, b.markEndLine) - 1);
  auto last = b.lines.begin() + std::max(b.markLine, b.markEndLine);
  // Comparing as unsigned char puts characters from 0x80 up after ASCII, whatever the sign of
  // plain char.
  std::sort(first, last, [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
  });
  if (descending) std::reverse(first, last);
  return true;
}

std::string markedText(const TextBuffer& b) {
  if (b.markKind == 0) return {};
  int32_t first = std::min(b.markLine, b.markEndLine);
  int32_t last = std::max(b.markLine, b.markEndLine);
  std::string text;
  for (int32_t line = first; line <= last && static_cast<size_t>(line) <= b.lines.size(); ++line) {
    const std::string& whole = b.lines[static_cast<size_t>(line - 1)];
    if (b.markKind == 'l') {
      text += (line == first ? "" : "\n") + whole;
      continue;
    }
    size_t from = line == b.markLine ? static_cast<size_t>(b.markColumn - 1) : 0;
    size_t to = line == b.markEndLine ? static_cast<size_t>(b.markEndColumn) : whole.size();
    // `from` is limited first because std::clamp needs its lower bound not above the upper; a mark
    // beyond a short line then adds an empty piece.
    from = std::min(from, whole.size());
    to = std::clamp(to, from, whole.size());
    text += (line == first ? "" : "\n") + whole.substr(from, to - from);
  }
  return text;
}

}  // namespace orc
