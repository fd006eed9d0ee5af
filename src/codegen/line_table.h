#pragma once
// The debugger's line table: where the code of each statement begins. Its
// positions move with the code when jumps are shortened or a FRAME is
// removed, so it lives beside the code that moves.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orc {

struct Compiler;

// One line of the debugger's line table: where a statement's code begins.
struct LineEntry {
  int32_t sourceRecord = 0;  // the included-file record of the statement's first token
  int32_t line = 0;
  int32_t codeOffset = 0;    // moves with the code when jumps are shortened or a FRAME is removed
};

// The line table grows by this many entries at a time.
inline constexpr size_t kLineEntryGrowth = 100;

// Collected only under -v; the debugger-information writer reads them.
struct LineTable {
  std::vector<LineEntry> lineEntries;
  int32_t lineEntryCount = 0;
};

// Under -v, appends a line entry for the current token at the current code
// position (statements, `until`, `when`, `otherwise`, procedure starts and
// ends). Nothing otherwise.
void addLineEntry(Compiler& c);
// The debugger's line entries follow the code when it moves down.
void shiftLineEntries(Compiler& c, int32_t after, int32_t amount);
// Code moved down by one byte behind each of `dropped` (positions before the
// move, ascending): every entry behind a drop follows it.
void shiftLineEntriesPastDrops(Compiler& c, const std::vector<int32_t>& dropped);
// Code from `position` on was taken out again (a key body bound directly to
// a command or a procedure): its line entries go with it, so that none
// points at the code that comes next.
void dropLineEntriesFrom(Compiler& c, int32_t position);

}  // namespace orc
