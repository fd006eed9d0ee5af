#include "codegen/fixups.h"

#include <algorithm>
#include <limits>
#include <new>

#include "codegen/body_state.h"
#include "codegen/code_buffer.h"
#include "codegen/line_table.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"

namespace orc {
namespace {

// Jumps farther than this cannot be encoded.
inline constexpr int64_t kJumpRange = 32768;

void reportAtRecord(Compiler& c, Msg message, const FixupRecord& record) {
  reportMessage(c, message, record.file, record.line, record.column);
}

void reportUndefined(Compiler& c, const FixupRecord& record) {
  reportHere(c, Msg::UndefinedFixup, {record.origin, record.target});
}

// A live record that patches an operand (not a marker).
bool patches(const FixupRecord& record) { return record.live && record.origin != -1; }

bool isJumpKind(int32_t kind) { return kind >= JMP && kind <= JMPFS; }
bool isShortKind(int32_t kind) { return kind >= JMPS && kind <= JMPFS; }

int64_t distance(int64_t from, int64_t to) { return from > to ? from - to : to - from; }

// The farthest position a record can be shifted by: none once it is off.
int32_t reachOf(const FixupRecord& record) {
  if (!record.live) return std::numeric_limits<int32_t>::min();
  return std::max(record.origin, record.target);
}

// The slot of `target`, or the empty one where it would go.
size_t findSlot(const TargetMap& map, int32_t target) {
  size_t mask = map.slots.size() - 1;
  uint32_t hash = static_cast<uint32_t>(target) * 0x9E3779B1u;
  size_t i = (hash ^ (hash >> 15)) & mask;
  while (map.slots[i].target != kNoTarget && map.slots[i].target != target) i = (i + 1) & mask;
  return i;
}

// Twice the slots (64 at first), the entries kept.
void growSlots(TargetMap& map) {
  std::vector<TargetMap::Slot> old = std::move(map.slots);
  map.slots.assign(std::max<size_t>(64, old.size() * 2), TargetMap::Slot{});
  for (const TargetMap::Slot& slot : old)
    if (slot.target != kNoTarget) map.slots[findSlot(map, slot.target)] = slot;
}

// The group that holds `target`, or -1.
int32_t groupAt(const TargetMap& map, int32_t target) {
  if (map.slots.empty()) return -1;
  const TargetMap::Slot& slot = map.slots[findSlot(map, target)];
  return slot.target == target ? slot.group : -1;
}

// `target` is now held by `group` (-1: by none).
void setGroupAt(TargetMap& map, int32_t target, int32_t group) {
  if (2 * (map.used + 1) > map.slots.size()) growSlots(map);
  TargetMap::Slot& slot = map.slots[findSlot(map, target)];
  if (slot.target == kNoTarget) ++map.used;
  slot = {target, group};
}

// No group at all; the storage is kept (and cleared only where it was used).
void clearGroups(TargetGroups& groups) {
  TargetMap& map = groups.roots;
  if (map.used != 0) std::fill(map.slots.begin(), map.slots.end(), TargetMap::Slot{});
  map.used = 0;
  groups.groups.clear();
  groups.members.clear();
}

// The root of `group`'s tree, halving the path on the way.
int32_t rootOf(TargetGroups& groups, int32_t group) {
  std::vector<TargetGroups::Group>& g = groups.groups;
  while (g[static_cast<size_t>(group)].parent != group) {
    int32_t& parent = g[static_cast<size_t>(group)].parent;
    parent = g[static_cast<size_t>(parent)].parent;
    group = parent;
  }
  return group;
}

// True when `member` is still its record's membership.
bool isCurrent(const FixupTable& table, int32_t member) {
  size_t record = static_cast<size_t>(table.groups.members[static_cast<size_t>(member)].record);
  return record < table.records.size() && table.records[record].member == member;
}

// Record `record` joins the group of `target`, made when there is none.
void joinGroup(Compiler& c, FixupTable& table, size_t record, int32_t target) {
  TargetGroups& groups = table.groups;
  try {
    int32_t root = groupAt(groups.roots, target);
    if (root == -1) {
      root = static_cast<int32_t>(groups.groups.size());
      groups.groups.push_back({root, target, -1, -1, 0});
      setGroupAt(groups.roots, target, root);
    }
    int32_t member = static_cast<int32_t>(groups.members.size());
    groups.members.push_back({static_cast<int32_t>(record), -1});
    TargetGroups::Group& group = groups.groups[static_cast<size_t>(root)];
    if (group.tail == -1)
      group.head = member;
    else
      groups.members[static_cast<size_t>(group.tail)].next = member;
    group.tail = member;
    ++group.size;
    table.records[record].group = root;
    table.records[record].member = member;
  } catch (const std::bad_alloc&) {
    reportAtToken(c, Msg::OutOfMemory);
  }
}

// Every record of the local group `from` now targets `to`: the group takes
// the new target, merged with the group that holds it already.
void retargetGroup(Compiler& c, FixupTable& table, int32_t from, int32_t to) {
  TargetGroups& groups = table.groups;
  TargetGroups::Group& moving = groups.groups[static_cast<size_t>(from)];
  if (moving.target == to) return;
  try {
    setGroupAt(groups.roots, moving.target, -1);
    int32_t into = groupAt(groups.roots, to);
    if (into == -1) {
      groups.groups[static_cast<size_t>(from)].target = to;
      setGroupAt(groups.roots, to, from);
      return;
    }
    int32_t big = groups.groups[static_cast<size_t>(into)].size >= moving.size ? into : from;
    TargetGroups::Group& root = groups.groups[static_cast<size_t>(big)];
    TargetGroups::Group& other = groups.groups[static_cast<size_t>(big == into ? from : into)];
    other.parent = big;
    if (other.head != -1) {
      if (root.tail == -1) root.head = other.head;
      else groups.members[static_cast<size_t>(root.tail)].next = other.head;
      root.tail = other.tail;
    }
    root.size += other.size;
    root.target = to;
    setGroupAt(groups.roots, to, big);
  } catch (const std::bad_alloc&) {
    reportAtToken(c, Msg::OutOfMemory);
  }
}

// The local table's records take their targets from their groups; the
// groups are made again before they are used next.
void settleTargets(FixupTable& table) {
  if (table.groups.settled) return;
  for (FixupRecord& record : table.records)
    if (record.group != -1) record.target = table.groups.groups[static_cast<size_t>(rootOf(table.groups, record.group))].target;
  table.groups.settled = true;
}

// The local table's groups, made from the records' targets when these are
// the truth.
void ensureGroups(Compiler& c, FixupTable& table) {
  if (!table.groups.settled) return;
  clearGroups(table.groups);
  table.groups.settled = false;
  table.firstHolderKept = false;  // group moves do not keep it
  for (size_t i = 0; i < table.records.size(); ++i) joinGroup(c, table, i, table.records[i].target);
}

// Calls visit(record, index) for each current member of `group`.
template <typename Visit>
void forEachMember(FixupTable& table, int32_t group, Visit visit) {
  for (int32_t member = table.groups.groups[static_cast<size_t>(group)].head; member != -1;) {
    int32_t next = table.groups.members[static_cast<size_t>(member)].next;
    if (isCurrent(table, member)) {
      size_t i = static_cast<size_t>(table.groups.members[static_cast<size_t>(member)].record);
      visit(table.records[i], i);
    }
    member = next;
  }
}

// A placeholder id, as opposed to a position or "none yet".
bool isPlaceholder(int32_t target) { return target <= kFirstPlaceholder - 1; }

// A local table of fewer records is walked whole, which costs less than
// keeping its groups; a larger one keeps groups, as its walks would grow with
// the body.
inline constexpr size_t kGroupsFrom = 32;

// The firstHolder entry of placeholder `id`, past the end for positions and
// for ids beyond the array.
size_t holderSlot(int32_t id) {
  if (!isPlaceholder(id)) return SIZE_MAX;
  return static_cast<uint32_t>(kFirstPlaceholder - 1) - static_cast<uint32_t>(id);
}

// Record `index` of `table` now targets `target`: the bounds and the groups
// follow.
void noteTarget(Compiler& c, FixupTable& table, size_t index, int32_t target) {
  table.highestTarget = std::max(table.highestTarget, target);
  if (&table == &c.fixups.globalFixups) {
    if (isPlaceholder(target)) joinGroup(c, table, index, target);
    return;
  }
  if (!table.groups.settled) {
    joinGroup(c, table, index, target);
  } else if (table.records.size() >= kGroupsFrom) {
    ensureGroups(c, table);  // made with this record's target
  } else if (size_t slot = holderSlot(target); slot < table.firstHolder.size()) {
    int32_t& first = table.firstHolder[slot];
    int32_t entry = static_cast<int32_t>(index) + 1;
    if (first == 0 || entry < first) first = entry;
  }
}

// The first record of a small local table that can hold `id`: its
// firstHolder entry, the table's end when none has held it, else 0.
size_t firstHolderOf(const FixupTable& table, int32_t id) {
  size_t slot = holderSlot(id);
  if (!table.firstHolderKept || slot >= table.firstHolder.size()) return 0;
  int32_t first = table.firstHolder[slot];
  return first == 0 ? table.records.size() : static_cast<size_t>(first - 1);
}

// True when the local `table` is grown enough to act through its groups
// (made now if need be).
bool usesGroups(Compiler& c, FixupTable& table) {
  if (table.groups.settled && table.records.size() < kGroupsFrom) return false;
  ensureGroups(c, table);
  return true;
}

// The first record that code moving behind `after` can touch: records that
// reach no farther than `after` join the settled ones first, so a table that
// grows through the compile is walked only from there.
size_t firstUnsettled(FixupTable& table, int32_t after) {
  if (table.settledReach > after) return 0;
  std::vector<FixupRecord>& records = table.records;
  for (; table.settledCount < records.size(); ++table.settledCount) {
    int32_t reach = reachOf(records[table.settledCount]);
    if (reach > after) break;
    table.settledReach = std::max(table.settledReach, reach);
  }
  return table.settledCount;
}

// Code after `after` moved down by `amount`: the positions of every live
// record of `table` that lie there follow it.
void shiftRecords(FixupTable& table, int32_t after, int32_t amount) {
  settleTargets(table);
  std::vector<FixupRecord>& records = table.records;
  for (size_t i = firstUnsettled(table, after); i < records.size(); ++i) {
    FixupRecord& record = records[i];
    if (!record.live) continue;
    if (record.origin > after) record.origin -= amount;
    if (record.target > after) record.target -= amount;
  }
}

// Records removed from the end of `table` leave no settled index behind.
void forgetRemoved(FixupTable& table) { table.settledCount = std::min(table.settledCount, table.records.size()); }

void notifyShift(Compiler& c, int32_t after, int32_t amount) { shiftLineEntries(c, after, amount); }

// Room for more records: kFixupGrowth at first, then as many again as
// there are, so that a long body is not copied again every few records.
void growTable(Compiler& c, FixupTable& table) {
  try {
    int32_t grown = std::max(table.capacity + kFixupGrowth, 2 * table.capacity);
    table.records.reserve(static_cast<size_t>(grown));
    table.capacity = grown;
  } catch (const std::bad_alloc&) {
    reportAtToken(c, Msg::OutOfMemory);
  }
}

// Jumps that land on the jump just emitted (at `start`) go where it goes: an
// unconditional one always, a conditional one of the same kind to its target,
// one of the opposite kind just past it (`after`). Conditional jumps leave the
// accumulator alone, so this keeps the meaning.
void threadJumps(Compiler& c, uint8_t op, int32_t start, int32_t target, int32_t after) {
  FixupTable& table = c.body.localFixups;
  if (start > table.highestTarget) return;  // nothing lands here
  int32_t opposite = op == JMPT ? JMPF : JMPT;
  if (!usesGroups(c, table)) {
    for (size_t i = 0; i < table.records.size(); ++i) {
      FixupRecord& record = table.records[i];
      if (!record.live || record.target != start) continue;
      if (op == JMP || record.kind == op)
        record.target = target;
      else if (record.kind == opposite)
        record.target = after;
      else
        continue;
      noteTarget(c, table, i, record.target);
    }
    return;
  }
  int32_t landing = groupAt(table.groups.roots, start);
  if (landing == -1) return;
  if (op == JMP) {
    table.highestTarget = std::max(table.highestTarget, target);
    retargetGroup(c, table, landing, target);
    return;
  }
  forEachMember(table, landing, [&](FixupRecord& record, size_t i) {
    if (record.kind == op && target != start)
      noteTarget(c, table, i, target);
    else if (record.kind == opposite)
      noteTarget(c, table, i, after);
  });
}

void checkRanges(Compiler& c, const FixupTable& table) {
  for (const FixupRecord& record : table.records)
    if (patches(record) && isJumpKind(record.kind) && distance(record.origin, record.target) >= kJumpRange)
      reportAtRecord(c, Msg::JumpRangeTooLarge, record);
}

// Records must come in code order, and every placeholder must be bound.
void checkOrder(Compiler& c, const FixupTable& table) {
  int32_t previousOrigin = -1;
  for (const FixupRecord& record : table.records) {
    if (patches(record) && (record.origin < previousOrigin || record.target < 0)) reportUndefined(c, record);
    previousOrigin = record.origin;
  }
}

// What one walk over a table finds before it is resolved.
struct TableScan {
  bool clean = true;         // checkRanges and checkOrder would report nothing
  bool operandsRise = true;  // the operands come in strictly rising code order
};

// The tests of checkRanges and checkOrder and the order of the operands, in
// one walk: the checks themselves run (and report) only when one fails.
// Records whose operands do not rise are shortened the plain way: every
// shortening shifts every record at once.
TableScan scanTable(const FixupTable& table) {
  TableScan scan;
  int32_t previousOrigin = -1;
  int32_t previousOperand = std::numeric_limits<int32_t>::min();
  for (const FixupRecord& record : table.records) {
    if (patches(record)) {
      if ((isJumpKind(record.kind) && distance(record.origin, record.target) >= kJumpRange) ||
          record.origin < previousOrigin || record.target < 0)
        scan.clean = false;
      if (record.origin <= previousOperand) scan.operandsRise = false;
      previousOperand = record.origin;
    }
    previousOrigin = record.origin;
  }
  return scan;
}

// The number of drops before position `x`, given that `known` of them lie
// before it: a short walk forward, as most jumps span a few drops, then a
// binary search for the rest.
size_t searchDrops(const std::vector<int32_t>& dropped, size_t known, int32_t x) {
  constexpr size_t kWalk = 4;
  size_t end = std::min(dropped.size(), known + kWalk);
  for (; known < end; ++known)
    if (dropped[known] >= x) return known;
  if (known == dropped.size()) return known;
  return static_cast<size_t>(std::lower_bound(dropped.begin() + static_cast<ptrdiff_t>(known), dropped.end(), x) -
                             dropped.begin());
}

inline size_t dropsBefore(const std::vector<int32_t>& dropped, size_t known, int32_t x) {
  if (known == dropped.size() || dropped[known] >= x) return known;
  return searchDrops(dropped, known + 1, x);
}

// Where position `x` of the unshortened body lies once a byte has gone at
// each of `dropped` (unshortened positions, ascending), `known` of which lie
// before `from` <= x: one lower for each drop before it.
inline int32_t afterDrops(const std::vector<int32_t>& dropped, size_t known, int32_t from, int32_t x) {
  if (x < from) known = 0;  // a jump back: search from the start
  return x - static_cast<int32_t>(dropsBefore(dropped, known, x));
}

// True when a jump from `origin` to `target` fits a byte.
bool isNear(int32_t origin, int32_t target) {
  int64_t displacement = static_cast<int64_t>(target) - origin;
  return displacement >= kShortJumpMin && displacement <= kShortJumpMax;
}

// The jump of `record` takes its short form.
void makeShort(Compiler& c, FixupRecord& record) {
  record.kind = shortJumpOf(record.kind);
  if (record.kind == 0) reportAtRecord(c, Msg::InvalidJump, record);
}

// The global records behind the drops follow the code, as they would have
// followed one drop at a time.
void shiftGlobalsPastDrops(Compiler& c, const std::vector<int32_t>& dropped) {
  FixupTable& table = c.fixups.globalFixups;
  for (size_t i = firstUnsettled(table, dropped.front()); i < table.records.size(); ++i) {
    FixupRecord& record = table.records[i];
    if (!record.live) continue;
    record.origin = afterDrops(dropped, 0, 0, record.origin);
    record.target = afterDrops(dropped, 0, 0, record.target);
  }
}

// One pass in code order: a jump whose displacement fits a byte becomes
// short, and everything behind its dropped byte moves down by one. Earlier
// decisions are not revisited. With operands in rising order, the drops so
// far all lie before the jump being looked at, so the local records keep
// their unshortened positions during the pass (each read through
// afterDrops) and are moved once at its end.
void shortenJumps(Compiler& c, bool operandsRise) {
  FixupTable& local = c.body.localFixups;
  if (!operandsRise) {
    for (FixupRecord& record : local.records) {
      if (!patches(record) || !isNear(record.origin, record.target)) continue;
      int32_t origin = record.origin;
      shiftRecords(c.fixups.globalFixups, origin, 1);
      notifyShift(c, origin, 1);
      makeShort(c, record);
      shiftRecords(local, origin, 1);
    }
    return;
  }
  std::vector<int32_t>& dropped = c.fixups.droppedBytes;
  dropped.clear();
  for (FixupRecord& record : local.records) {
    if (!patches(record)) continue;
    size_t before = dropped.size();  // every drop so far lies before this operand
    int32_t origin = record.origin - static_cast<int32_t>(before);
    if (!isNear(origin, afterDrops(dropped, before, record.origin, record.target))) continue;
    makeShort(c, record);
    dropped.push_back(record.origin);
  }
  if (dropped.empty()) return;
  shiftGlobalsPastDrops(c, dropped);
  shiftLineEntriesPastDrops(c, dropped);
  size_t beforeOrigin = 0;  // drops before the last operand seen; operands rise
  for (FixupRecord& record : local.records) {
    if (!record.live) continue;
    int32_t origin = record.origin;
    if (record.origin >= 0) {
      beforeOrigin = dropsBefore(dropped, beforeOrigin, record.origin);
      record.origin -= static_cast<int32_t>(beforeOrigin);
    } else {
      record.origin = afterDrops(dropped, 0, 0, record.origin);
    }
    record.target = afterDrops(dropped, origin >= 0 ? beforeOrigin : 0, origin, record.target);
  }
}

// Moves the code from `read` up to `end` down to `write`.
void moveCode(CodeBuffer& code, int32_t read, int32_t end, int32_t write) {
  if (read == write || end <= read) return;
  auto first = code.bytes.begin();
  std::copy(first + read, first + end, first + write);
}

}  // namespace

FixupTable& jumpTable(Compiler& c) {
  return contextProperties(c.symbols.compileContext).declaresGlobals ? c.fixups.globalFixups : c.body.localFixups;
}

int32_t newPlaceholder(Compiler& c, FixupTable& table) {
  int32_t before = table.nextId;
  table.nextId = static_cast<int32_t>(static_cast<uint32_t>(before) - 1u);
  if (before > 0) reportAtToken(c, Msg::FixupTableOverflow);
  return table.nextId;
}

int32_t addFixup(Compiler& c, FixupTable& table, int32_t kind, int32_t origin, int32_t target) {
  if (target == kNewPlaceholder) target = newPlaceholder(c, table);
  if (table.count >= table.capacity) growTable(c, table);
  const Token& token = c.token;
  table.records.push_back({true, kind, origin, target, token.fileIndex, token.line, token.column});
  table.count = static_cast<int32_t>(table.records.size());
  noteTarget(c, table, table.records.size() - 1, target);
  return target;
}

int32_t addAddressFixup(Compiler& c, int32_t origin, int32_t target) {
  return addFixup(c, c.fixups.globalFixups, kAddressFixup, origin, target);
}

int32_t addMarker(Compiler& c, int32_t kind, int32_t origin, int32_t target) {
  return addFixup(c, c.body.localFixups, kind, origin, target);
}

void bindPlaceholder(Compiler& c, int32_t id, int32_t position) {
  FixupTable& table = c.body.localFixups;
  if (!usesGroups(c, table)) {
    bool bound = false;
    for (size_t i = firstHolderOf(table, id); i < table.records.size(); ++i) {
      FixupRecord& record = table.records[i];
      if (!record.live || record.target != id) continue;
      record.target = position;
      bound = true;
    }
    if (bound) table.highestTarget = std::max(table.highestTarget, position);
    return;
  }
  int32_t waiting = groupAt(table.groups.roots, id);
  if (waiting == -1) return;  // no record waits for it
  retargetGroup(c, table, waiting, position);
  table.highestTarget = std::max(table.highestTarget, position);
}

// A placeholder's records are those of its group; a position (a definition
// given twice) is looked for in every record. No record holds -1.
void redirectGlobalFixups(Compiler& c, int32_t from, int32_t to) {
  FixupTable& table = c.fixups.globalFixups;
  auto redirect = [&](FixupRecord& record, size_t i) {
    if (!record.live || record.target != from) return;
    record.target = to;
    noteTarget(c, table, i, to);
    if (i < table.settledCount) table.settledReach = std::max(table.settledReach, to);
  };
  if (!isPlaceholder(from)) {
    if (from == kNewPlaceholder) return;
    for (size_t i = 0; i < table.records.size(); ++i) redirect(table.records[i], i);
    return;
  }
  int32_t waiting = groupAt(table.groups.roots, from);
  if (waiting == -1) return;
  forEachMember(table, waiting, redirect);
  if (from != to) setGroupAt(table.groups.roots, from, -1);
}

// Records that reach no farther than `from` - 1 cannot have an origin in the
// range: the walk starts after them.
void switchOffGlobalFixups(Compiler& c, int32_t from, int32_t to) {
  FixupTable& table = c.fixups.globalFixups;
  for (size_t i = firstUnsettled(table, from - 1); i < table.records.size(); ++i) {
    FixupRecord& record = table.records[i];
    if (record.origin >= from && record.origin < to) record.live = false;
  }
}

bool localFixupTargets(Compiler& c, int32_t position) {
  if (position > c.body.localFixups.highestTarget) return false;
  const std::vector<FixupRecord>& records = settledLocalFixups(c);
  return std::any_of(records.begin(), records.end(),
                     [position](const FixupRecord& record) { return record.live && record.target == position; });
}

const std::vector<FixupRecord>& settledLocalFixups(Compiler& c) {
  settleTargets(c.body.localFixups);
  return c.body.localFixups.records;
}

// Positions at or beyond `position` move back by one, with the line table.
void pullBackFixups(Compiler& c, int32_t position) {
  shiftRecords(c.body.localFixups, position - 1, 1);
  notifyShift(c, position - 1, 1);
}

void dropLastFixup(Compiler& c) {
  FixupTable& table = jumpTable(c);
  if (table.records.empty()) {
    reportAtToken(c, Msg::FixupError);
    return;
  }
  table.records.pop_back();
  table.count = static_cast<int32_t>(table.records.size());
  forgetRemoved(table);
}

void dropFixupsAfter(Compiler& c, int32_t count) {
  FixupTable& table = jumpTable(c);
  if (count >= 0 && static_cast<size_t>(count) < table.records.size()) {
    table.records.resize(static_cast<size_t>(count));
    table.count = count;
    forgetRemoved(table);
  }
}

// The jump goes out with the operand 0x0002 and a record that patches it
// later. A NOT right before a conditional jump is merged into the opposite
// jump; jumps recorded to land here are threaded on.
int32_t emitJump(Compiler& c, uint8_t op, int32_t target, bool merge) {
  CodeBuffer& code = c.code;
  int32_t start = code.codeLength;
  if (target > 0 && distance(start, target) >= kJumpRange)
    reportAtToken(c, Msg::JumpRangeTooLarge);
  uint8_t written = op;
  bool plain = c.body.plainJumps;
  if (!plain && merge && op != JMP && lastOpIs(c, NOT)) {
    int32_t notPosition = code.lastOpPos;
    code.codeLength = notPosition;
    written = op == JMPT ? JMPF : JMPT;
    if (target != -1 && target >= notPosition) --target;
  }
  emitOp(c, written);
  int32_t recorded = addFixup(c, jumpTable(c), op, code.codeLength, target);
  emitWord(c, 2);
  if (!plain) threadJumps(c, op, start, recorded, code.codeLength);
  return recorded;
}

void beginBody(Compiler& c, int32_t paramSize) {
  // A fresh state; the local table's storage is kept for the next body.
  std::vector<FixupRecord> records = std::move(c.body.localFixups.records);
  TargetGroups groups = std::move(c.body.localFixups.groups);
  records.clear();
  clearGroups(groups);
  groups.settled = true;
  c.body = BodyState{};
  c.body.localFixups.records = std::move(records);
  c.body.localFixups.groups = std::move(groups);
  BodyState& body = c.body;
  body.bodyStart = c.code.codeLength;
  body.bodyToken = c.token.code;
  c.code.lastOpPos = -1;
  if (paramSize != 0) {
    body.paramBytes = paramSize;
    emitOp(c, PARAMS);
    emitWord(c, static_cast<uint32_t>(paramSize));
  }
  emitOp(c, FRAME);
  emitWord(c, 0);
}

// An empty frame needs no FRAME: the body closes up by its kFrameLength
// bytes and the global records and line entries behind it follow.
void finishFrame(Compiler& c, int32_t frameOffset) {
  CodeBuffer& code = c.code;
  int32_t bodyStart = c.body.bodyStart;
  int32_t at = bodyStart + frameOffset;
  if (at < 0 || at + kFrameLength > code.codeLength) return;  // no FRAME there to patch
  uint32_t size = static_cast<uint32_t>(c.body.localsSize) + static_cast<uint32_t>(c.body.temps.maxTemp);
  patchU16(code.bytes, static_cast<size_t>(at) + 1, size);
  if (size != 0) return;
  moveCode(code, at + kFrameLength, code.codeLength, at);
  code.codeLength -= kFrameLength;
  code.lastOpPos = -1;
  shiftRecords(c.fixups.globalFixups, bodyStart, kFrameLength);
  notifyShift(c, bodyStart, kFrameLength);
}

namespace {

// Global table: each operand gets the absolute target.
void patchAddresses(Compiler& c) {
  CodeBuffer& code = c.code;
  for (const FixupRecord& record : c.fixups.globalFixups.records) {
    if (!patches(record)) continue;
    if (record.origin < 0 || record.origin + 2 > code.codeLength) {
      reportUndefined(c, record);
      continue;
    }
    patchU16(code.bytes, static_cast<size_t>(record.origin), static_cast<uint32_t>(record.target));
  }
}

// Local table, in one forward sweep: long jumps get their i16 displacement
// in place; at each short jump the code before its dropped byte moves into
// its final place and the jump takes its one-byte form. Record positions
// are final already; `read - write` is the number of bytes dropped so far.
void compactBody(Compiler& c) {
  CodeBuffer& code = c.code;
  BodyState& body = c.body;
  int32_t read = body.bodyStart;
  int32_t write = body.bodyStart;
  for (const FixupRecord& record : body.localFixups.records) {
    if (!patches(record)) continue;
    bool isShort = isShortKind(record.kind);
    int32_t at = record.origin + (read - write);  // the operand in the code not yet moved
    if (at < read + (isShort ? 1 : 0) || at + 2 > code.codeLength) continue;  // out of order: reported already
    int64_t displacement = static_cast<int64_t>(record.target) - record.origin;
    if (!isShort) {
      if (displacement > kLongJumpMax || displacement < kLongJumpMin) reportAtRecord(c, Msg::JumpTooFar, record);
      patchU16(code.bytes, static_cast<size_t>(at), static_cast<uint32_t>(displacement));
      continue;
    }
    moveCode(code, read, at + 1, write);
    write += at + 1 - read;
    read = at + 2;
    uint8_t& opcode = code.bytes[static_cast<size_t>(write) - 2];
    int shortOp = shortJumpOf(opcode);
    if (shortOp == 0) reportAtRecord(c, Msg::InvalidJump, record);
    opcode = static_cast<uint8_t>(shortOp);
    code.bytes[static_cast<size_t>(write) - 1] = static_cast<uint8_t>(static_cast<uint64_t>(displacement));
    --c.body.bodyShrink;
  }
  moveCode(code, read, code.codeLength, write);
  if (read != write) code.lastOpPos = -1;
  code.codeLength = c.body.bodyStart + c.body.bodyShrink;
}

}  // namespace

void resolveFixups(Compiler& c, bool global) {
  if (c.diag.errorCount != 0) return;
  FixupTable& table = global ? c.fixups.globalFixups : c.body.localFixups;
  settleTargets(table);
  c.body.bodyShrink = c.code.codeLength - c.body.bodyStart;
  TableScan scan = scanTable(table);
  if (!scan.clean) {
    checkRanges(c, table);
    checkOrder(c, table);
  }
  if (global) {
    patchAddresses(c);
    return;
  }
  shortenJumps(c, scan.operandsRise);
  compactBody(c);
}

int32_t labelHere(Compiler& c) { return addMarker(c, kAddressFixup, -1, c.code.codeLength); }

}  // namespace orc
