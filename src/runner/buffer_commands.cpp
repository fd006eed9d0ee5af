// The simulated commands on the current text buffer: the cursor, lines and
// characters, the block, and the saved positions. Each one charges the
// characters it copies or moves to the step count.
#include <algorithm>

#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc::simulated {
namespace {

TextBuffer& buffer(Machine& m) { return currentBuffer(m); }

// An edit of the cursor line: charged by the line's length, the run ended
// when it went past a limit; the result is 1 when it was done.
void lineEdited(Machine& m, Edit edit) {
  // The edit was carried out while the argument was evaluated, so this measures the cursor line as
  // the edit left it, and charges it even if the edit was refused.
  chargeCharacters(m, currentLine(buffer(m)).size());
  m.acc = editDone(m, edit);
}

}  // namespace

void getText(Machine& m, BuiltinCall& c) {
  // Clamped before the cast, because a negative count would turn into a huge size. A count of -5
  // charges nothing, and one above the limit charges kLineLengthLimit.
  chargeCharacters(m, static_cast<size_t>(std::clamp(c.number(1), 0, kLineLengthLimit)));
  giveString(m, c, lineText(buffer(m), c.number(0), c.number(1)));
}
void insertText(Machine& m, BuiltinCall& c) {
  std::string text = textArgument(m, c, 0);
  // The prefix picks the buffer's operation, not the command of the same name in this namespace.
  lineEdited(m, orc::insertText(buffer(m), text));
}
void gotoLine(Machine& m, BuiltinCall& c) { m.acc = orc::gotoLine(buffer(m), c.number(0)); }
void gotoColumn(Machine& m, BuiltinCall& c) { m.acc = orc::gotoColumn(buffer(m), c.number(0)); }
void currLine(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(buffer(m).cursor.line); }
void currCol(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(buffer(m).cursor.column); }
void numLines(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(lineTotal(buffer(m))); }
void currLineLen(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(currentLine(buffer(m)).size()); }
void posFirstNonWhite(Machine& m, BuiltinCall&) {
  const std::string& line = currentLine(buffer(m));
  chargeCharacters(m, line.size());
  // Only spaces and tabs count as white. The result is a column from 1, so two spaces and then
  // "ab" give 3, while an empty or blank line gives 0.
  size_t at = line.find_first_not_of(" \t");
  m.acc = at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}
void posLastNonWhite(Machine& m, BuiltinCall&) {
  const std::string& line = currentLine(buffer(m));
  chargeCharacters(m, line.size());
  size_t at = line.find_last_not_of(" \t");
  m.acc = at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}
void currChar(Machine& m, BuiltinCall&) {
  const std::string& line = currentLine(buffer(m));
  // Columns start at 1 and may lie past the text. In "abc", column 3 gives the code of c and
  // column 4 gives 0xFFFFFFFF. The cast to uint8_t keeps a byte such as 0xFF at 255, apart from
  // that marker.
  size_t at = static_cast<size_t>(buffer(m).cursor.column - 1);
  m.acc = at < line.size() ? static_cast<uint8_t>(line[at]) : 0xFFFFFFFFu;
}
void addLine(Machine& m, BuiltinCall& c) {
  std::string text = textArgument(m, c, 0);
  lineEdited(m, orc::addLine(buffer(m), text));
}
void insertLine(Machine& m, BuiltinCall& c) {
  std::string text = textArgument(m, c, 0);
  lineEdited(m, orc::insertLine(buffer(m), text));
}
void delLine(Machine& m, BuiltinCall&) {
  // Charged before the deletion, unlike in lineEdited, because afterwards the line is gone and
  // another one would be measured.
  chargeCharacters(m, currentLine(buffer(m)).size());
  m.acc = editDone(m, deleteLine(buffer(m)));
}
void delChar(Machine& m, BuiltinCall&) { lineEdited(m, deleteChars(buffer(m), 1)); }
void up(Machine& m, BuiltinCall&) { m.acc = orc::gotoLine(buffer(m), buffer(m).cursor.line - 1); }
void down(Machine& m, BuiltinCall&) { m.acc = orc::gotoLine(buffer(m), buffer(m).cursor.line + 1); }
void left(Machine& m, BuiltinCall&) { m.acc = orc::gotoColumn(buffer(m), buffer(m).cursor.column - 1); }
void right(Machine& m, BuiltinCall&) { m.acc = orc::gotoColumn(buffer(m), buffer(m).cursor.column + 1); }
void begLine(Machine& m, BuiltinCall&) { m.acc = orc::gotoColumn(buffer(m), 1); }
void endLine(Machine& m, BuiltinCall&) {
  // The end is the column behind the last character: 4 for "abc", 1 for an empty line.
  m.acc = orc::gotoColumn(buffer(m), static_cast<int32_t>(currentLine(buffer(m)).size()) + 1);
}
void begFile(Machine& m, BuiltinCall&) { m.acc = orc::gotoLine(buffer(m), 1) && orc::gotoColumn(buffer(m), 1); }
void endFile(Machine& m, BuiltinCall& c) {
  // The line must change first, since endLine measures the line the cursor is on; its result is
  // also the one the command gives.
  orc::gotoLine(buffer(m), lineTotal(buffer(m)));
  endLine(m, c);
}

void markLine(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  int32_t anchor = b.block.kind == BlockKind::lines ? b.block.anchor.line : b.cursor.line;
  markLines(b, anchor, b.cursor.line);
  m.acc = 1;
}
void markLineRange(Machine& m, BuiltinCall& c) {
  TextBuffer& b = buffer(m);
  int32_t last = lineTotal(b);
  // Both lines must lie within the buffer, but either may be the larger. If one is outside, the
  // present block stays as it is and the result is 0.
  bool inside = c.number(0) >= 1 && c.number(1) >= 1 && c.number(0) <= last && c.number(1) <= last;
  if (inside) markLines(b, c.number(0), c.number(1));
  m.acc = inside;
}
void markChar(Machine& m, BuiltinCall&) {
  markCharacter(buffer(m));
  m.acc = 1;
}
void unMarkBlock(Machine& m, BuiltinCall&) {
  unmark(buffer(m));
  m.acc = 1;
}
void isBlockMarked(Machine& m, BuiltinCall&) {
  BlockKind kind = buffer(m).block.kind;
  m.acc = kind == BlockKind::characters ? 2 : kind == BlockKind::lines ? 3 : 0;
}
void getMarkedText(Machine& m, BuiltinCall& c) {
  // The text is cut to what the result slot takes, and the charge covers just the characters
  // fetched, not the whole block.
  std::string text = markedText(buffer(m), kResultSlotSize - 2);
  chargeCharacters(m, text.size());
  giveString(m, c, text);
}
void sortBlock(Machine& m, BuiltinCall& c) {
  TextBuffer& b = buffer(m);
  size_t lines = static_cast<size_t>(blockLastLine(b) - blockFirstLine(b) + 1);
  m.steps += lines * 20;  // a comparison sort: a few compares per line and level
  // The bits 2 and 4 are independent switches, so 6 sets both; other bits are ignored.
  m.acc = sortBlockLines(b, (c.number(0) & 2) != 0, (c.number(0) & 4) != 0);
}
// Neither this command nor popPosition sets a result, so acc keeps its earlier value.
void pushPosition(Machine& m, BuiltinCall&) { orc::pushPosition(buffer(m)); }
void popPosition(Machine& m, BuiltinCall&) { orc::popPosition(buffer(m)); }

}  // namespace orc::simulated

namespace orc::simulated {

void backSpace(Machine& m, BuiltinCall& c) {
  TextBuffer& b = buffer(m);
  if (b.cursor.column > 1) {
    --b.cursor.column;
    // Deletes only if the cursor has landed on a character. In "abc", going from column 4 to 3
    // removes the c, while going from 6 to 5 merely moves the cursor and still counts as done.
    if (static_cast<size_t>(b.cursor.column) <= currentLine(b).size()) return lineEdited(m, deleteChars(b, 1));
    m.acc = 1;
    return;
  }
  if (b.cursor.line == 1) {
    m.acc = 0;
    return;
  }
  // At column 1 the line is joined to the one above. The cursor goes to the end of that line
  // first, as joinLine works from the cursor; the result endLine leaves in acc is replaced by that
  // of the join.
  orc::gotoLine(b, b.cursor.line - 1);
  endLine(m, c);
  lineEdited(m, orc::joinLine(b));
}
void splitLine(Machine& m, BuiltinCall&) { lineEdited(m, orc::splitLine(buffer(m))); }
void joinLine(Machine& m, BuiltinCall&) { lineEdited(m, orc::joinLine(buffer(m))); }
void cReturn(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  lineEdited(m, orc::splitLine(b));
  // Moves to the start of the new line only after a successful split, counting from the cursor
  // line as the split left it.
  if (m.acc != 0) b.cursor = TextPlace{b.cursor.line + 1, 1};
}
void delToEol(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  // The start is held to one past the text: with "abc", column 2 deletes "bc", while column 9
  // becomes 4 and there is nothing to delete. The line length limit serves as a count that reaches
  // the end.
  lineEdited(m, replaceChars(b, std::min<int32_t>(b.cursor.column, static_cast<int32_t>(currentLine(b).size()) + 1),
                             kLineLengthLimit, {}));
}
void dupLine(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  TextPlace at = b.cursor;
  std::string text = currentLine(b);
  lineEdited(m, orc::addLine(b, text));
  if (m.acc != 0) b.cursor = TextPlace{at.line + 1, at.column};
}
void gotoBlockBegin(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  m.acc = b.block.kind != BlockKind::none;
  if (m.acc == 0) return;
  bool anchorFirst = b.block.anchor.line < b.block.end.line ||
                     (b.block.anchor.line == b.block.end.line && b.block.anchor.column <= b.block.end.column);
  b.cursor = anchorFirst ? b.block.anchor : b.block.end;
  if (b.block.kind == BlockKind::lines) b.cursor.column = 1;
}
void gotoBlockEnd(Machine& m, BuiltinCall&) {
  TextBuffer& b = buffer(m);
  m.acc = b.block.kind != BlockKind::none;
  if (m.acc == 0) return;
  bool anchorFirst = b.block.anchor.line < b.block.end.line ||
                     (b.block.anchor.line == b.block.end.line && b.block.anchor.column <= b.block.end.column);
  b.cursor = anchorFirst ? b.block.end : b.block.anchor;
  // Needs the cursor already on the last line, because currentLine follows it. A line block covers
  // whole lines, so the stored column is replaced by the one behind the text.
  if (b.block.kind == BlockKind::lines) b.cursor.column = static_cast<int32_t>(currentLine(b).size()) + 1;
}

}  // namespace orc::simulated
