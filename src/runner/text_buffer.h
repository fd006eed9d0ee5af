#pragma once
// A text buffer a run edits: lines, a cursor and a block, the part of the
// editor's buffer that the simulated editing commands need. Lines and
// columns count from 1; the cursor may stand past the end of its line (the
// editor's cursor moves freely to the right, up to the longest line a
// buffer may hold), never past the last line.
//
// Every change keeps the buffer consistent: the block and the saved
// positions follow the lines and characters they stand on when lines are
// inserted or deleted and characters typed or deleted before them, and a
// block whose lines are all deleted is no longer marked. Each change costs
// time in proportion to what it changes (and the logarithm of the line
// count), never to the size of the buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runner/line_store.h"

namespace orc {

// The largest buffer a run may build: a line holds at most
// kLineLengthLimit characters, a buffer at most kLineCountLimit lines.
// (All buffers together hold at most kTextByteLimit characters, which the
// machine checks.) A change past a limit ends the run with a fault.
inline constexpr int32_t kLineLengthLimit = 65535;
inline constexpr int32_t kLineCountLimit = 1 << 20;
inline constexpr size_t kTextByteLimit = 16u * 1024 * 1024;
// Saved cursor positions a buffer keeps (PushPosition); older ones are
// dropped, as the editor drops them.
inline constexpr size_t kPositionLimit = 64;

// A place in the buffer.
struct TextPlace {
  int32_t line = 1;
  int32_t column = 1;
};

enum class BlockKind : char { none = 0, lines = 'l', characters = 'c' };

// The block: `anchor` where marking began, `end` where it was extended to
// (either may come first). A character block includes both columns.
struct Block {
  BlockKind kind = BlockKind::none;
  TextPlace anchor;
  TextPlace end;
};

// What a change did.
enum class Edit { done, refused, lineTooLong, tooManyLines };

struct TextBuffer {
  LineStore lines;      // never empty
  TextPlace cursor;
  Block block;
  std::vector<TextPlace> positions;  // PushPosition's saved places, the last on top
  size_t textBytes = 0;              // the characters of all lines
  std::string name;                  // the file name the buffer was loaded as
  int32_t id = 1;
  int32_t lineLimit = kLineCountLimit;  // a run may set a lower one
};

// The buffer loaded from `text`: one line per line end (LF, CR LF), the
// cursor at the start. A refused load (a line or the line count past its
// limit) leaves an empty buffer.
Edit loadText(TextBuffer& b, std::string_view text);
// The buffer as text, each line ended by LF.
std::string bufferText(const TextBuffer& b);

int32_t lineTotal(const TextBuffer& b);
const std::string& lineOf(const TextBuffer& b, int32_t line);
const std::string& currentLine(const TextBuffer& b);
// The first and last line of the block, 0 without one.
int32_t blockFirstLine(const TextBuffer& b);
int32_t blockLastLine(const TextBuffer& b);

// Moves the cursor; false (and no move) when the target does not exist.
bool gotoLine(TextBuffer& b, int32_t line);
bool gotoColumn(TextBuffer& b, int32_t column);
// Inserts `text` at the cursor (a cursor past the end of the line fills
// with blanks first) and moves the cursor past it.
Edit insertText(TextBuffer& b, std::string_view text);
// A new line after (add) or before (insert) the cursor line, holding
// `text`; the cursor goes to it, column 1.
Edit addLine(TextBuffer& b, std::string_view text);
Edit insertLine(TextBuffer& b, std::string_view text);
// Deletes the cursor line; refused for the only line of an empty buffer.
Edit deleteLine(TextBuffer& b);
// Deletes `count` characters at the cursor; refused past the end of the line.
Edit deleteChars(TextBuffer& b, int32_t count);
// Splits the cursor line at the cursor: the characters from the cursor on
// go to a new line after it (the places on them follow). The cursor stays.
Edit splitLine(TextBuffer& b);
// Joins the next line to the end of the cursor line (the places on it
// follow); refused on the last line.
Edit joinLine(TextBuffer& b);
// Replaces `count` characters of the cursor line from `column` (which the
// line holds) by `text`; the block and the cursor are kept where they were
// in the text around it.
Edit replaceChars(TextBuffer& b, int32_t column, int32_t count, std::string_view text);
// `count` characters of the cursor line from `column` (clipped to the line).
std::string lineText(const TextBuffer& b, int32_t column, int32_t count);
// The block's text: whole lines joined by LF for a line block, the
// characters from the start to the end for a character block; empty
// without a block. Stops after `limit` characters.
std::string markedText(const TextBuffer& b, size_t limit);
// Marks: a line block from the anchor to the cursor line, a character
// block from the anchor to the cursor column.
void markLines(TextBuffer& b, int32_t from, int32_t to);
void markCharacter(TextBuffer& b);
void unmark(TextBuffer& b);
// Sorts the lines of the block (bytewise, descending when asked); false
// without a block.
bool sortBlockLines(TextBuffer& b, bool descending, bool ignoreCase);
void pushPosition(TextBuffer& b);
bool popPosition(TextBuffer& b);

}  // namespace orc
