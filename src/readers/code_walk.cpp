#include "readers/code_walk.h"

#include <algorithm>

#include "codegen/opcodes.h"
#include "symbols/builtin_tables.h"

namespace orc {
namespace {

// A trial walk (an address handed to a command, which may be a body) may
// take this many instructions per code byte in all, so that no file can
// make the walks take long.
constexpr size_t kTrialStepsPerByte = 4;

// The argument kinds of the descriptors that hand over an address of code.
constexpr int32_t kArgKindProc = 0x42;
constexpr int32_t kArgKindMenu = 0x5000;
constexpr int32_t kArgKindMenuOrInteger = 0x5C12;

bool endsPath(uint8_t op) { return op == RET || op == HALT || op == JMP || op == JMPS; }

bool isJump(uint8_t op) { return (op >= JMP && op <= JMPFS) || op == LOOPBACK; }

bool insideRecord(const CodeWalk& w, size_t at) {
  auto after = w.records.upper_bound(static_cast<uint32_t>(at));
  if (after == w.records.begin()) return false;
  --after;
  return at < after->second;
}

// True when the instruction at `at` fits among what is known: its bytes are
// not reached yet and lie in no record.
bool fits(const CodeWalk& w, size_t at, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (w.marks[at + i] != 0 || insideRecord(w, at + i)) return false;
  return true;
}

void mark(CodeWalk& w, size_t at, size_t length) {
  w.marks[at] = kWalkStart;
  for (size_t i = 1; i < length; ++i) w.marks[at + i] = kWalkInside;
}

// Follows every path from `entry` to its RET, HALT or unconditional jump,
// marking the instructions and listing their starts in `found`. False when
// a path runs into bytes that are no instruction, into a record, off the
// end of the code or into the middle of a known instruction.
// Where a walk may go: the whole code, or for a body that nothing refers
// to only the gap it lies in, where even a call of built-in 0 (which the
// compiler writes only for commands the editor no longer has) ends it.
struct WalkBounds {
  size_t low = 0;
  size_t high = 0;
  bool strict = false;
};

bool walkFrom(CodeWalk& w, size_t entry, std::vector<uint32_t>& found, size_t* stepsLeft, const WalkBounds& bounds) {
  std::vector<size_t> paths{entry};
  bool clean = true;
  while (!paths.empty()) {
    size_t at = paths.back();
    paths.pop_back();
    for (;;) {
      if (at < bounds.low || at >= bounds.high) {
        clean = false;
        break;
      }
      if (w.marks[at] == kWalkStart) break;  // joins a path walked before
      Instruction ins;
      if (decodeInstruction(w.code, at, ins) != DecodeStatus::ok || !fits(w, at, static_cast<size_t>(ins.length)) ||
          (stepsLeft != nullptr && *stepsLeft == 0) || (bounds.strict && ins.builtin == 0) ||
          at + static_cast<size_t>(ins.length) > bounds.high) {
        clean = false;
        break;
      }
      if (stepsLeft != nullptr) --*stepsLeft;
      mark(w, at, static_cast<size_t>(ins.length));
      found.push_back(static_cast<uint32_t>(at));
      if (isJump(ins.opcode)) {
        if (ins.target < 0) clean = false;
        else paths.push_back(static_cast<size_t>(ins.target));
      }
      if (endsPath(ins.opcode)) break;
      at += static_cast<size_t>(ins.length);
    }
  }
  return clean;
}

void rollBack(CodeWalk& w, const std::vector<uint32_t>& found) {
  for (uint32_t at : found) {
    w.marks[at] = 0;
    for (size_t i = at + 1; i < w.marks.size() && w.marks[i] == kWalkInside; ++i) w.marks[i] = 0;
  }
}

// The argument list of the built-in command with `code`, nullptr for none.
const ArgList* argumentsOf(int32_t code) {
  for (const BuiltinCommand& command : builtinCommands())
    if (command.code == code && command.args != nullptr) return command.args;
  return nullptr;
}

// The values a descriptor's passing mode pushes: the modes that hand over
// a variable with its capacity push more than one, mode 1 none.
size_t pushesOf(const ArgDesc& arg) {
  switch (arg.mode & 0x7FFF) {
    case 1: return 0;
    case 10: return 3;
    case 12:
    case 13:
    case 16: return 2;
    default: return 1;
  }
}

// The value stack as the code builds the arguments of a call: an address
// loaded with LDLITINT and pushed is known, every other value is not (-1).
struct ArgumentStack {
  std::vector<int32_t> values;
  int32_t literal = -1;  // the operand of an LDLITINT just before, else -1

  void pop(size_t count) { values.resize(values.size() > count ? values.size() - count : 0); }
};

bool pushesValue(uint8_t op) { return (op >= PUSHLIT0 && op <= PUSHLIT1) || (op >= PUSH && op <= PUSHCSTRBUF); }

// Instructions that take one value off the stack: the two-operand
// arithmetic, comparisons and string stores, POP.
bool popsValue(uint8_t op) {
  return op == POP || op == MIN || op == MAX || (op >= MUL && op <= SHR) || op == INDEX || (op >= LT && op <= SNE) ||
         op == STIND || op == STRCOPY || op == STRAPPEND || op == STRSETCHR || op == STRAPPENDCHR;
}

// A call of a built-in command takes its arguments off the stack; those of
// an address kind that were loaded as literals are noted for the walk.
void takeArguments(CodeWalk& w, ArgumentStack& stack, int32_t builtin, std::vector<uint32_t>& procedures) {
  const ArgList* list = argumentsOf(builtin);
  if (list == nullptr) return;
  std::span<const ArgDesc> args = list->view();
  size_t total = 0;
  for (const ArgDesc& arg : args) total += pushesOf(arg);
  if (stack.values.size() < total) {
    stack.values.clear();
    return;
  }
  size_t at = stack.values.size() - total;
  for (const ArgDesc& arg : args) {
    int32_t value = pushesOf(arg) == 1 ? stack.values[at] : -1;
    at += pushesOf(arg);
    if (value < 0 || static_cast<size_t>(value) >= w.code.size()) continue;
    if (arg.type == kArgKindProc) procedures.push_back(static_cast<uint32_t>(value));
    if (arg.type == kArgKindMenu || arg.type == kArgKindMenuOrInteger)
      w.menuArguments.insert(static_cast<uint32_t>(value));
  }
  stack.pop(total);
}

// The parameter slots of the user procedure at `at`: its PARAMS operand.
size_t parameterSlots(const CodeWalk& w, int32_t at) {
  Instruction ins;
  if (at < 0 || decodeInstruction(w.code, static_cast<size_t>(at), ins) != DecodeStatus::ok || ins.opcode != PARAMS)
    return 0;
  return static_cast<size_t>(ins.operand) / 4;
}

// The entries still to walk: bodies that code refers to, walked for good,
// and addresses handed to commands as procedures, tried once no other
// entry is left (a trial may not take bytes that a true body holds).
struct PendingEntries {
  std::vector<uint32_t> bodies;
  std::vector<uint32_t> trials;
};

// What the instructions at `starts` (a walk's, in address order) refer to:
// called bodies, opened menus, and the addresses handed to commands as
// procedures and menus.
void noteReferences(CodeWalk& w, const std::vector<uint32_t>& starts, PendingEntries& pending) {
  ArgumentStack stack;
  size_t expected = 0;
  for (uint32_t at : starts) {
    if (at != expected) stack = {};  // a body of its own, or code after a gap
    Instruction ins;
    decodeInstruction(w.code, at, ins);
    expected = at + static_cast<size_t>(ins.length);
    bool inCode = ins.operand >= 0 && static_cast<size_t>(ins.operand) < w.code.size();
    if (ins.opcode == CALL && inCode && w.bodies.insert(static_cast<uint32_t>(ins.operand)).second)
      pending.bodies.push_back(static_cast<uint32_t>(ins.operand));
    if ((ins.opcode == MENU || ins.opcode == MENUARG) && inCode) w.menus.insert(static_cast<uint32_t>(ins.operand));
    if (pushesValue(ins.opcode)) stack.values.push_back(stack.literal);
    else if (popsValue(ins.opcode)) stack.pop(1);
    else if (ins.builtin >= 0) takeArguments(w, stack, ins.builtin, pending.trials);
    else if (ins.opcode == CALL) stack.pop(parameterSlots(w, ins.operand));
    else if (ins.opcode == RET) stack = {};
    stack.literal = ins.opcode == LDLITINT ? ins.operand : -1;
  }
}

// Walks `entry` for good, or on trial: a trial walk that does not end
// cleanly leaves nothing behind. True when the walk was kept.
bool walkBody(CodeWalk& w, uint32_t entry, bool trial, PendingEntries& pending) {
  std::vector<uint32_t> found;
  size_t bound = kTrialStepsPerByte * w.code.size();
  size_t stepsLeft = bound > w.trialSteps ? bound - w.trialSteps : 0;
  bool clean = walkFrom(w, entry, found, trial ? &stepsLeft : nullptr, WalkBounds{0, w.code.size(), false});
  if (trial) w.trialSteps = bound - stepsLeft;
  if (trial && !clean) {
    rollBack(w, found);
    w.rejected.insert(entry);
    return false;
  }
  std::sort(found.begin(), found.end());
  noteReferences(w, found, pending);
  return true;
}

// A trial entry: a known instruction start is a body at once; anything
// else is walked on trial.
void tryBody(CodeWalk& w, uint32_t at, PendingEntries& pending) {
  if (w.bodies.count(at) != 0 || w.rejected.count(at) != 0) return;
  bool body = instructionStartsAt(w, at) ||
              (w.marks[at] == 0 && !insideRecord(w, at) && walkBody(w, at, true, pending));
  if (body) w.bodies.insert(at);
  else w.rejected.insert(at);
}

// True when the bytes from `at` to `end` decode into instructions that end
// exactly at `end`.
bool decodesExactly(const CodeWalk& w, size_t at, size_t end) {
  Instruction ins;
  while (at < end) {
    if (decodeInstruction(w.code, at, ins) != DecodeStatus::ok) return false;
    at += static_cast<size_t>(ins.length);
  }
  return at == end;
}

// True when every run of unreached bytes from `at` to `end` decodes into
// instructions that fill it exactly: code of the body that never runs.
bool unreachedRunsDecode(const CodeWalk& w, size_t at, size_t end) {
  while (at < end) {
    if (w.marks[at] != 0) {
      ++at;
      continue;
    }
    size_t run = at;
    while (run < end && w.marks[run] == 0) ++run;
    if (!decodesExactly(w, at, run)) return false;
    at = run;
  }
  return true;
}

// The bodies that tile the unreached bytes from `at` to `end` exactly,
// each walked cleanly inside the gap; none (and nothing left
// marked) when the bytes do not tile so, which is what data does.
// A piece of a tiled gap: where it starts, and whether it jumps back into
// the piece before it (code of that body that never runs, no body of its own).
struct GapPiece {
  uint32_t start = 0;
  bool continuesBody = false;
};

std::vector<GapPiece> tileGap(CodeWalk& w, size_t at, size_t end) {
  std::vector<GapPiece> pieces;
  std::vector<uint32_t> found;
  size_t stepsLeft = kTrialStepsPerByte * (end - at);
  for (size_t p = at; p < end;) {
    size_t before = found.size();
    // Code that never runs may jump back into the body before it.
    bool clean = walkFrom(w, p, found, &stepsLeft, WalkBounds{at, end, true});
    size_t last = p;
    GapPiece piece{static_cast<uint32_t>(p), false};
    Instruction ins;
    for (size_t i = before; i < found.size(); ++i) {
      decodeInstruction(w.code, found[i], ins);
      last = std::max(last, found[i] + static_cast<size_t>(ins.length));
      if (isJump(ins.opcode) && static_cast<size_t>(ins.target) < p) piece.continuesBody = true;
    }
    if (!clean || last == p || !unreachedRunsDecode(w, p, last)) {
      rollBack(w, found);
      return {};
    }
    pieces.push_back(piece);
    p = last;
  }
  return pieces;
}

}  // namespace

std::vector<uint32_t> adoptUnreferencedBodies(CodeWalk& w) {
  std::vector<uint32_t> bodies;
  size_t at = 0;
  while (at < w.code.size()) {
    if (w.marks[at] != 0 || insideRecord(w, at)) {
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < w.code.size() && w.marks[end] == 0 && !insideRecord(w, end)) ++end;
    // A body begins after a RET (every body ends with one); a piece after
    // any other instruction is code of the body before that never runs.
    for (const GapPiece& piece : tileGap(w, at, end)) {
      uint32_t start = piece.start;
      if (!piece.continuesBody && (start == 0 || (w.code[start - 1] == RET && w.marks[start - 1] != 0)))
        bodies.push_back(start);
    }
    at = end;
  }
  return bodies;
}

void fillBodyGaps(CodeWalk& w, const std::set<uint32_t>& entries) {
  size_t at = 0;
  while (at < w.code.size() && w.marks[at] == 0) ++at;  // nothing before the first instruction is inside a body
  while (at < w.code.size()) {
    if (w.marks[at] != 0) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < w.code.size() && w.marks[end] == 0) ++end;
    bool interior = end < w.code.size() && entries.count(static_cast<uint32_t>(end)) == 0 &&
                    !insideRecord(w, at) && w.records.lower_bound(static_cast<uint32_t>(at)) ==
                                                w.records.lower_bound(static_cast<uint32_t>(end));
    if (interior && decodesExactly(w, at, end)) {
      Instruction ins;
      for (size_t p = at; p < end; p += static_cast<size_t>(ins.length)) {
        decodeInstruction(w.code, p, ins);
        mark(w, p, static_cast<size_t>(ins.length));
      }
    }
    at = end;
  }
}

CodeWalk::CodeWalk(std::span<const uint8_t> codeIn) : code(codeIn), marks(codeIn.size(), 0) {}

bool instructionStartsAt(const CodeWalk& w, size_t at) { return at < w.marks.size() && w.marks[at] == kWalkStart; }

void followBody(CodeWalk& w, uint32_t entry) {
  PendingEntries pending;
  pending.bodies.push_back(entry);
  while (!pending.bodies.empty() || !pending.trials.empty()) {
    bool trial = pending.bodies.empty();
    std::vector<uint32_t>& from = trial ? pending.trials : pending.bodies;
    uint32_t at = from.back();
    from.pop_back();
    if (at >= w.code.size()) continue;
    if (trial) {
      tryBody(w, at, pending);
      continue;
    }
    if (!w.followed.insert(at).second || w.marks[at] != 0 || insideRecord(w, at)) continue;
    walkBody(w, at, false, pending);
  }
}

}  // namespace orc
