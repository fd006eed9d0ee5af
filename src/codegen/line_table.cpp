/*
 * Records where each statement's code begins and keeps those offsets right as code is dropped or
 * taken back. Entries are appended at the current code length, so they stay in code order, which
 * removal from the end relies on.
 */
#include "codegen/line_table.h"

#include <algorithm>
#include <new>

#include "compiler.h"

namespace orc {

void addLineEntry(Compiler& c) {
  if (!c.options.debugInfo) return;
  LineTable& s = c.lineTable;
  try {
    // Reserving by hand keeps growth at fixed steps instead of the vector's own policy.
    if (s.lineEntries.size() == s.lineEntries.capacity()) s.lineEntries.reserve(s.lineEntries.size() + kLineEntryGrowth);
    s.lineEntries.push_back({c.token.sourceRecord, c.token.line, c.code.codeLength});
  } catch (const std::bad_alloc&) {
    reportAtToken(c, Msg::OutOfMemory);
    return;
  }
  s.lineEntryCount = static_cast<int32_t>(s.lineEntries.size());
}

void shiftLineEntries(Compiler& c, int32_t after, int32_t amount) {
  for (LineEntry& entry : c.lineTable.lineEntries)
    if (entry.codeOffset > after) entry.codeOffset -= amount;
}

void dropLineEntriesFrom(Compiler& c, int32_t position) {
  // Entries are added in code order, so the removed ones are the last.
  LineTable& s = c.lineTable;
  while (!s.lineEntries.empty() && s.lineEntries.back().codeOffset >= position) s.lineEntries.pop_back();
  s.lineEntryCount = static_cast<int32_t>(s.lineEntries.size());
}

// `dropped` must not be empty. An entry moves by the number of drops strictly before it: with {6,
// 12, 18}, offset 14 becomes 12 and offset 12 becomes 11.
void shiftLineEntriesPastDrops(Compiler& c, const std::vector<int32_t>& dropped) {
  for (LineEntry& entry : c.lineTable.lineEntries) {
    if (entry.codeOffset <= dropped.front()) continue;
    auto before = std::lower_bound(dropped.begin(), dropped.end(), entry.codeOffset) - dropped.begin();
    entry.codeOffset -= static_cast<int32_t>(before);
  }
}

}  // namespace orc
