#pragma once
// The one text buffer a run edits: lines, a cursor and a block mark, the
// part of the editor's buffer that the simulated editing commands need.
// Lines and columns count from 1; the cursor may stand past the end of its
// line (the editor's cursor moves freely to the right), never past the
// last line.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orc {

struct TextBuffer {
  std::vector<std::string> lines{std::string()};
  int32_t line = 1;
  int32_t column = 1;
  int32_t markLine = 0;  // 0: no block marked
  int32_t markColumn = 0;
  int32_t markEndLine = 0;
  int32_t markEndColumn = 0;
  char markKind = 0;     // 'l' line block, 'c' character block, 0 none
  std::vector<std::pair<int32_t, int32_t>> positions;  // PushPosition's saved (line, column)
};

// The buffer loaded from `text`: one line per line end (LF, CR LF), the
// cursor at the start.
void loadText(TextBuffer& b, std::string_view text);
// The buffer as text, each line ended by LF.
std::string bufferText(const TextBuffer& b);

std::string& currentLine(TextBuffer& b);
// Moves the cursor; false (and no move) when the target line does not exist.
bool gotoLine(TextBuffer& b, int32_t line);
bool gotoColumn(TextBuffer& b, int32_t column);
bool cursorUp(TextBuffer& b);
bool cursorDown(TextBuffer& b);
bool cursorLeft(TextBuffer& b);
bool cursorRight(TextBuffer& b);
// Inserts `text` at the cursor and moves the cursor past it.
void insertText(TextBuffer& b, std::string_view text);
// A new line after (add) or before (insert) the cursor line, holding
// `text`; the cursor goes to it, column 1.
void addLine(TextBuffer& b, std::string_view text);
void insertLine(TextBuffer& b, std::string_view text);
// Deletes the cursor line; false for the only line of an empty buffer.
bool deleteLine(TextBuffer& b);
// Deletes the character at the cursor; false past the end of the line.
bool deleteChar(TextBuffer& b);
// `count` characters of the cursor line from `column` (clipped to the line).
std::string lineText(const TextBuffer& b, int32_t column, int32_t count);
// The marked text: whole lines joined by LF for a line block, the characters
// from the mark to the end for a character block; empty without a block.
std::string markedText(const TextBuffer& b);
// Sorts the lines of a line block (bytewise, descending when asked);
// false without one.
bool sortMarkedLines(TextBuffer& b, bool descending);

}  // namespace orc
