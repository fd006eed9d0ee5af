#pragma once
// Jump and address fixups waiting for their targets. Jumps inside a code
// body go to the local table, which is resolved when the body ends: jumps
// that fit a signed byte are shortened there and the body is compacted.
// Operands holding the absolute address of a procedure, menu, key
// definition, command map, help or data block go to the global table,
// resolved once after the whole source. A target that is not yet known is a
// placeholder id (a negative number) until it is bound to a position.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

struct FixupRecord {
  bool live = false;    // false: ignored everywhere (switched off)
  int32_t kind = 0;     // the requested jump opcode, or kAddressFixup
  int32_t origin = 0;   // position of the operand to patch; -1 for a marker
  int32_t target = 0;   // destination position, or a placeholder id
  int32_t file = 0;     // the current token's position when it was made
  int32_t line = 0;
  int32_t column = 0;
  int32_t group = -1;   // its group in the table's TargetGroups, -1: none
  int32_t member = -1;  // its one current membership there
};

// Tables grow by this many records at first, then by doubling.
inline constexpr int32_t kFixupGrowth = 64;
// nextId starts here, so the first placeholder id is -4.
inline constexpr int32_t kFirstPlaceholder = -3;
// A target that asks for a new placeholder id (placeholder ids are -4 and
// below).
inline constexpr int32_t kNewPlaceholder = -1;

// The target of an empty slot: no position, and a placeholder id that the
// table overflow is reported long before.
inline constexpr int32_t kNoTarget = INT32_MIN;

// A map from a target (a placeholder id or a position) to a group, by open
// addressing over a power of two of slots, at most half of them used.
struct TargetMap {
  struct Slot {
    int32_t target = kNoTarget;
    int32_t group = -1;  // -1: no group holds the target now
  };
  std::vector<Slot> slots;
  size_t used = 0;
};

// The records that hold one target form a group, so that binding a
// placeholder, threading the jumps that land on a place and redirecting an
// entity's uses act on a group instead of on each record. In the local table
// the groups are the truth while a body is compiled: a record's target is its
// group's (groups merge as union-find trees, the smaller under the larger),
// and the records' own targets are written from them (`settled`) before
// anything reads or moves them. In the global table, whose positions move
// with every body, the records keep their targets and only placeholders have
// groups: lists of the records waiting for them. A member can be stale (its
// record removed or moved to another group since), so lists are walked with
// a check.
struct TargetGroups {
  struct Group {
    int32_t parent = 0;  // itself at a root
    int32_t target = 0;
    int32_t head = -1;   // the first and last member
    int32_t tail = -1;
    int32_t size = 0;
  };
  struct Member {
    int32_t record = 0;
    int32_t next = -1;
  };
  TargetMap roots;  // target -> its group's root
  std::vector<Group> groups;
  std::vector<Member> members;
  bool settled = true;  // the records' targets are the truth; groups are made again before use
};

struct FixupTable {
  std::vector<FixupRecord> records;  // `count` records, in the order made
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t nextId = kFirstPlaceholder;
  // Bounds that let the walks skip records they cannot change; each holds
  // for every live record, so a skip never changes a result.
  // No live record among the first `settledCount` has an origin or target
  // above `settledReach`: a shift of the code behind that point starts at
  // the first unsettled record (the global table, shifted by every body).
  size_t settledCount = 0;
  int32_t settledReach = -1;
  // No live record has a target above `highestTarget`.
  int32_t highestTarget = -1;
  TargetGroups groups;
  // While a local table is small and walked whole: firstHolder[kFirstPlaceholder
  // - 1 - id] - 1 is the first record that has held placeholder `id` (0: none
  // has; later ids have no entry). Not kept once the table has groups.
  std::array<int32_t, 128> firstHolder{};
  bool firstHolderKept = true;
};

// The jumps and addresses of the whole compile; those of the current body
// are BodyState::localFixups.
struct FixupState {
  FixupTable globalFixups;
  std::vector<int32_t> droppedBytes;  // scratch of shortenJumps, kept for its capacity
};

// The table that jumps use in the current context: the global one at the
// top level, else the local one.
FixupTable& jumpTable(Compiler& c);

// Appends a live record made at the current token; a target of -1 becomes a
// new placeholder id of the table first. Returns the recorded target.
int32_t addFixup(Compiler& c, FixupTable& table, int32_t kind, int32_t origin, int32_t target);
// Hands out the table's next placeholder id.
int32_t newPlaceholder(Compiler& c, FixupTable& table);
// An absolute 16-bit address operand at `origin`, in the global table.
int32_t addAddressFixup(Compiler& c, int32_t origin, int32_t target);
// A record of the local table; loops record their top with (148, -1, position).
int32_t addMarker(Compiler& c, int32_t kind, int32_t origin, int32_t target);
// A label here: a marker at the current position, which the record keeps
// true while the body's code moves. Returns the position (a loop's top).
int32_t labelHere(Compiler& c);
// Every live local record waiting for `id` gets `position` as its target.
void bindPlaceholder(Compiler& c, int32_t id, int32_t position);
// Every live global record whose target is `from` gets `to` instead: a
// forward-declared entity has been given its place.
void redirectGlobalFixups(Compiler& c, int32_t from, int32_t to);
// Switches off every global record whose origin lies in [from, to): code
// that has been taken out again.
void switchOffGlobalFixups(Compiler& c, int32_t from, int32_t to);
// True when a live local record targets `position`.
bool localFixupTargets(Compiler& c, int32_t position);
// The local records with their targets written in (the tests read them).
const std::vector<FixupRecord>& settledLocalFixups(Compiler& c);
// Local records and line entries at or beyond `position` move back by one:
// jumps to the end of a body land on its final RET.
void pullBackFixups(Compiler& c, int32_t position);
// Removes the last record of jumpTable(c) (folding of `and` and `or`).
void dropLastFixup(Compiler& c);
// Removes the records of jumpTable(c) made after its first `count`, when the
// code that made them has been cut off.
void dropFixupsAfter(Compiler& c, int32_t count);

// Emits JMP, JMPT or JMPF with a placeholder operand and records it; merges
// a preceding NOT when `merge` is set and threads jumps that land here.
// `target` is a position, a placeholder id, or kNewPlaceholder for a new id. Returns the
// target recorded.
int32_t emitJump(Compiler& c, uint8_t op, int32_t target, bool merge);

// Starts a code body with a fresh BodyState (local table, frame, loop
// targets, no procedure), emits PARAMS when the body has parameters, then
// FRAME with a 0 operand.
void beginBody(Compiler& c, int32_t paramSize);
// Patches the FRAME at bodyStart + frameOffset with the frame size, or
// removes it when the frame is empty.
void finishFrame(Compiler& c, int32_t frameOffset);
// Resolves the local table (end of a body) or the global one (after the
// whole source). Does nothing once an error has been counted.
void resolveFixups(Compiler& c, bool global);

}  // namespace orc
