/*
 * Edits a text held as numbered lines and keeps the cursor, the block, the saved positions and
 * textBytes in step with it. The editing functions check limits first, change the line store, then
 * have linesInsertedBefore, lineDeleted or charactersMoved adjust the places. Those places are
 * plain numbers with no link to the line they mark, so an edit that skips this step leaves them on
 * the wrong text. loadText comes before any edit, because it gives the store its first line.
 */
#include "runner/text_buffer.h"

#include <algorithm>

namespace orc {
namespace {

size_t indexOf(int32_t line) { return static_cast<size_t>(line - 1); }

std::string& mutableLine(TextBuffer& b, int32_t line) { return lineAt(b.lines, indexOf(line)); }

// The block's two places in text order.
TextPlace& blockStart(Block& block) {
  bool anchorFirst = block.anchor.line < block.end.line ||
                     (block.anchor.line == block.end.line && block.anchor.column <= block.end.column);
  return anchorFirst ? block.anchor : block.end;
}
// Compares addresses, not values, so the other end is returned even when both stand at the same
// place.
TextPlace& blockStop(Block& block) { return &blockStart(block) == &block.anchor ? block.end : block.anchor; }

// Lines from `line` on moved down by one: a line was inserted before them.
void linesInsertedBefore(TextBuffer& b, int32_t line) {
  if (b.block.kind != BlockKind::none) {
    if (b.block.anchor.line >= line) ++b.block.anchor.line;
    if (b.block.end.line >= line) ++b.block.end.line;
  }
  for (TextPlace& place : b.positions)
    if (place.line >= line) ++place.line;
}

// The block after line `line` was deleted: it loses the line, and is gone
// when it held only that line; a character block whose first line went
// starts at the next line's start, one whose last line went ends at the
// previous line's end.
void blockLosesLine(TextBuffer& b, int32_t line) {
  Block& block = b.block;
  if (block.kind == BlockKind::none) return;
  // Both references are bound before anything moves; asking again after a decrement could swap the
  // two ends.
  TextPlace& start = blockStart(block);
  TextPlace& stop = blockStop(block);
  if (line < start.line) {
    --start.line;
    --stop.line;
  } else if (line <= stop.line) {
    if (start.line == stop.line) return unmark(b);
    if (line == start.line) start.column = 1;
    --stop.line;
    if (line == stop.line + 1) stop.column = std::max<int32_t>(1, static_cast<int32_t>(lineOf(b, stop.line).size()));
  }
}

void lineDeleted(TextBuffer& b, int32_t line) {
  blockLosesLine(b, line);
  int32_t last = lineTotal(b);
  for (TextPlace& place : b.positions)
    if (place.line > line || place.line > last) place.line = std::max(1, place.line - 1);
}

// Characters inserted (count > 0) or deleted (count < 0) on `line` at
// `column`: the places behind them on that line move with the text.
void charactersMoved(TextBuffer& b, int32_t line, int32_t column, int32_t count) {
  auto follow = [&](TextPlace& place) {
    if (place.line != line) return;
    // An insertion pushes a place exactly at `column`, a deletion leaves it there. Places inside a
    // deleted stretch collapse onto its start: with 3 characters cut at column 4, 5 becomes max(4,
    // 2) = 4 and 9 becomes 6.
    if (count > 0 && place.column >= column) place.column += count;
    if (count < 0 && place.column > column) place.column = std::max(column, place.column + count);
  };
  if (b.block.kind == BlockKind::characters) {
    follow(b.block.anchor);
    follow(b.block.end);
  }
  for (TextPlace& place : b.positions) follow(place);
}

Edit newLine(TextBuffer& b, int32_t line, std::string_view text) {
  if (lineTotal(b) >= b.lineLimit) return Edit::tooManyLines;
  if (text.size() > static_cast<size_t>(kLineLengthLimit)) return Edit::lineTooLong;
  insertLineAt(b.lines, indexOf(line), std::string(text));
  b.textBytes += text.size();
  linesInsertedBefore(b, line);
  b.cursor = TextPlace{line, 1};
  return Edit::done;
}

// Comparing unsigned bytes puts 0x80 and above after ASCII whatever the sign of char. Folding
// covers A to Z alone: 'B' (66) compares as 98.
bool lessBytes(const std::string& x, const std::string& y, bool ignoreCase) {
  auto key = [ignoreCase](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return ignoreCase && u >= 'A' && u <= 'Z' ? u + 32 : u;
  };
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [&](char p, char q) { return key(p) < key(q); });
}

}  // namespace

// A last line without LF is kept, while a final LF opens no further line: "a" and "a" plus LF both
// load as one line. An empty text gives one empty line. Name, id and line limit survive the reset;
// cursor, block and positions do not.
Edit loadText(TextBuffer& b, std::string_view text) {
  std::string name = b.name;
  int32_t id = b.id, limit = b.lineLimit;
  b = TextBuffer{};
  b.name = name;
  b.id = id;
  b.lineLimit = limit;
  size_t start = 0;
  int32_t count = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tested before the insert, so exactly lineLimit lines fit. On refusal the lines stored so far
    // are dropped and one empty line is put back, because the buffer must not be without a line.
    if (line.size() > static_cast<size_t>(kLineLengthLimit) || count == b.lineLimit) {
      clearLines(b.lines);
      insertLineAt(b.lines, 0, std::string());
      b.textBytes = 0;
      return count == b.lineLimit ? Edit::tooManyLines : Edit::lineTooLong;
    }
    insertLineAt(b.lines, static_cast<size_t>(count++), std::string(line));
    b.textBytes += line.size();
    start = end + 1;
  }
  if (count == 0) insertLineAt(b.lines, 0, std::string());
  return Edit::done;
}

std::string bufferText(const TextBuffer& b) {
  std::string text;
  text.reserve(b.textBytes + static_cast<size_t>(lineTotal(b)));
  for (int32_t line = 1; line <= lineTotal(b); ++line) text.append(lineOf(b, line)).push_back('\n');
  return text;
}

int32_t lineTotal(const TextBuffer& b) { return static_cast<int32_t>(lineCount(b.lines)); }
const std::string& lineOf(const TextBuffer& b, int32_t line) { return lineAt(b.lines, indexOf(line)); }
const std::string& currentLine(const TextBuffer& b) { return lineOf(b, b.cursor.line); }

int32_t blockFirstLine(const TextBuffer& b) {
  return b.block.kind == BlockKind::none ? 0 : std::min(b.block.anchor.line, b.block.end.line);
}
int32_t blockLastLine(const TextBuffer& b) {
  return b.block.kind == BlockKind::none ? 0 : std::max(b.block.anchor.line, b.block.end.line);
}

bool gotoLine(TextBuffer& b, int32_t line) {
  if (line < 1 || line > lineTotal(b)) return false;
  b.cursor.line = line;
  return true;
}

bool gotoColumn(TextBuffer& b, int32_t column) {
  if (column < 1 || column > kLineLengthLimit + 1) return false;
  b.cursor.column = column;
  return true;
}

Edit insertText(TextBuffer& b, std::string_view text) {
  std::string& line = mutableLine(b, b.cursor.line);
  size_t at = static_cast<size_t>(b.cursor.column - 1);
  // Blanks needed to reach the cursor count too: "abc" with the cursor at column 6 and one
  // character typed gives max(3, 5) + 1 = 6, so textBytes grows by 3. An empty text still pads the
  // line.
  size_t grown = std::max(line.size(), at) + text.size();
  if (grown > static_cast<size_t>(kLineLengthLimit)) return Edit::lineTooLong;
  b.textBytes += grown - line.size();
  if (line.size() < at) line.resize(at, ' ');  // typing past the end fills with blanks
  line.insert(at, text);
  charactersMoved(b, b.cursor.line, b.cursor.column, static_cast<int32_t>(text.size()));
  b.cursor.column += static_cast<int32_t>(text.size());
  return Edit::done;
}

Edit addLine(TextBuffer& b, std::string_view text) { return newLine(b, b.cursor.line + 1, text); }
Edit insertLine(TextBuffer& b, std::string_view text) { return newLine(b, b.cursor.line, text); }

Edit deleteLine(TextBuffer& b) {
  int32_t line = b.cursor.line;
  // The buffer must keep one line, so the only one is emptied instead of erased.
  if (lineTotal(b) == 1) {
    std::string& only = mutableLine(b, 1);
    if (only.empty()) return Edit::refused;
    b.textBytes -= only.size();
    only = std::string();
    unmark(b);
    for (TextPlace& place : b.positions) place = TextPlace{};
    b.cursor.column = 1;
    return Edit::done;
  }
  // The length is taken off while the line still exists. The cursor keeps its number, and with it
  // the following line, unless the last line went.
  b.textBytes -= currentLine(b).size();
  eraseLineAt(b.lines, indexOf(line));
  lineDeleted(b, line);
  b.cursor.line = std::min(line, lineTotal(b));
  return Edit::done;
}

Edit splitLine(TextBuffer& b) {
  if (lineTotal(b) >= b.lineLimit) return Edit::tooManyLines;
  int32_t line = b.cursor.line;
  std::string& text = mutableLine(b, line);
  size_t at = std::min(text.size(), static_cast<size_t>(b.cursor.column - 1));
  std::string tail = text.substr(at);
  text.resize(at);
  insertLineAt(b.lines, indexOf(line + 1), std::move(tail));
  // Must precede `follow`, or a place just sent to the new line would be moved down twice.
  // Splitting "abcdef" at column 4 makes `at` 3, so a saved position at column 5 goes to column 2
  // of the new line. A line block's ends stay, so splitting its last line leaves the tail outside.
  linesInsertedBefore(b, line + 1);
  auto follow = [&](TextPlace& place) {
    if (place.line == line && place.column > static_cast<int32_t>(at)) place = TextPlace{line + 1, place.column - static_cast<int32_t>(at)};
  };
  if (b.block.kind == BlockKind::characters) {
    follow(b.block.anchor);
    follow(b.block.end);
  }
  for (TextPlace& place : b.positions) follow(place);
  return Edit::done;
}

Edit joinLine(TextBuffer& b) {
  int32_t line = b.cursor.line;
  if (line >= lineTotal(b)) return Edit::refused;
  int32_t length = static_cast<int32_t>(currentLine(b).size());
  if (static_cast<size_t>(length) + lineOf(b, line + 1).size() > static_cast<size_t>(kLineLengthLimit))
    return Edit::lineTooLong;
  auto follow = [&](TextPlace& place) {
    // Columns continue behind the old text: joined to a line of 3 characters, column 2 becomes 5.
    // A line block is handled separately below and keeps its columns.
    if (place.line == line + 1) place = TextPlace{line, place.column + length};
    else if (place.line > line + 1) --place.line;
  };
  // Moved out before the erase destroys it; the cursor line is looked up afresh afterwards, so no
  // reference is held across the erase.
  std::string next = std::move(mutableLine(b, line + 1));
  eraseLineAt(b.lines, indexOf(line + 1));
  mutableLine(b, line) += next;
  if (b.block.kind == BlockKind::characters) {
    follow(b.block.anchor);
    follow(b.block.end);
  } else if (b.block.kind == BlockKind::lines) {
    if (b.block.anchor.line > line) --b.block.anchor.line;
    if (b.block.end.line > line) --b.block.end.line;
  }
  for (TextPlace& place : b.positions) follow(place);
  return Edit::done;
}

Edit deleteChars(TextBuffer& b, int32_t count) {
  size_t at = static_cast<size_t>(b.cursor.column - 1);
  if (count < 1 || at >= currentLine(b).size()) return Edit::refused;
  return replaceChars(b, b.cursor.column, count, {});
}

Edit replaceChars(TextBuffer& b, int32_t column, int32_t count, std::string_view text) {
  std::string& line = mutableLine(b, b.cursor.line);
  size_t at = static_cast<size_t>(column - 1);
  // The inner min stops the subtraction from wrapping when the column lies past the end, which is
  // refused next. "abcdef" with column 5 and count 10 cuts min(10, 2) = 2.
  size_t cut = std::min(static_cast<size_t>(std::max(count, 0)), line.size() - std::min(at, line.size()));
  if (at > line.size()) return Edit::refused;
  if (line.size() - cut + text.size() > static_cast<size_t>(kLineLengthLimit)) return Edit::lineTooLong;
  line.replace(at, cut, text);
  b.textBytes = b.textBytes - cut + text.size();
  // Cut first, then insertion, so a place inside the replaced stretch ends up behind the new text.
  // Replacing 3 characters at column 4 by 2 takes a place at 5 to 4, then to 6.
  charactersMoved(b, b.cursor.line, column, -static_cast<int32_t>(cut));
  charactersMoved(b, b.cursor.line, column, static_cast<int32_t>(text.size()));
  return Edit::done;
}

std::string lineText(const TextBuffer& b, int32_t column, int32_t count) {
  const std::string& line = currentLine(b);
  if (column < 1 || count <= 0 || static_cast<size_t>(column) > line.size()) return {};
  return line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(count));
}

std::string markedText(const TextBuffer& b, size_t limit) {
  if (b.block.kind == BlockKind::none) return {};
  Block block = b.block;
  TextPlace start = blockStart(block);
  TextPlace stop = blockStop(block);
  std::string text;
  for (int32_t line = start.line; line <= stop.line && text.size() < limit; ++line) {
    const std::string& whole = lineOf(b, line);
    size_t from = 0, to = whole.size();
    if (b.block.kind == BlockKind::characters) {
      // Block columns may lie past the end of a line, hence the clipping. Both ends are included:
      // columns 2 to 4 of "abcdef" give from = 1 and to = 4, "bcd".
      if (line == start.line) from = std::min(static_cast<size_t>(start.column - 1), whole.size());
      if (line == stop.line) to = std::clamp(static_cast<size_t>(stop.column), from, whole.size());
    }
    if (line != start.line) text += '\n';
    text.append(whole, from, std::min(to - from, limit - std::min(limit, text.size())));
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

void markLines(TextBuffer& b, int32_t from, int32_t to) {
  b.block = Block{BlockKind::lines, TextPlace{from, 1}, TextPlace{to, 1}};
}

void markCharacter(TextBuffer& b) {
  // A line block is not extended but replaced by a new character block at the cursor.
  if (b.block.kind != BlockKind::characters) b.block = Block{BlockKind::characters, b.cursor, b.cursor};
  else b.block.end = b.cursor;
}

void unmark(TextBuffer& b) { b.block = Block{}; }

bool sortBlockLines(TextBuffer& b, bool descending, bool ignoreCase) {
  if (b.block.kind == BlockKind::none) return false;
  size_t first = indexOf(blockFirstLine(b));
  size_t last = indexOf(blockLastLine(b)) + 1;
  std::vector<std::string> lines = takeLines(b.lines, first, last);
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& x, const std::string& y) {
    // Descending swaps the arguments instead of reversing the result, so equal lines keep their
    // order either way.
    return descending ? lessBytes(y, x, ignoreCase) : lessBytes(x, y, ignoreCase);
  });
  // Block and positions keep their line numbers and may now stand on other text.
  putLines(b.lines, first, lines);
  return true;
}

void pushPosition(TextBuffer& b) {
  if (b.positions.size() == kPositionLimit) b.positions.erase(b.positions.begin());
  b.positions.push_back(b.cursor);
}

bool popPosition(TextBuffer& b) {
  if (b.positions.empty()) return false;
  b.cursor = b.positions.back();
  b.positions.pop_back();
  b.cursor.line = std::clamp(b.cursor.line, 1, lineTotal(b));
  return true;
}

}  // namespace orc
