#pragma once
// Which bytes of a compiled file's code are instructions. The code holds
// bodies and records side by side (global variables, menu records, key
// names, help text, command maps), so it is not read from one end to the
// other: it is followed from the entries the file records (the header's
// entry points, the publics, the key tables, the debugger's procedure
// records), instruction by instruction along every jump, and each body
// that the code refers to (a CALL, a procedure passed by address to a
// command such as Hook) is followed in turn. What no walk reaches is data.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace orc {

struct CodeWalk {
  explicit CodeWalk(std::span<const uint8_t> codeIn);

  std::span<const uint8_t> code;
  // Per code byte: 0 not reached, kWalkStart an instruction's first byte,
  // kWalkInside one of its further bytes.
  std::vector<uint8_t> marks;
  std::map<uint32_t, uint32_t> records;  // start -> end of the records among the code
  std::set<uint32_t> bodies;             // bodies that code calls or passes by address
  std::set<uint32_t> menus;              // menu records that MENU and MENUARG open
  std::set<uint32_t> menuArguments;      // addresses handed to commands as menus
  std::set<uint32_t> followed;           // entries walked already
  std::set<uint32_t> rejected;           // addresses that proved to be no body
  size_t trialSteps = 0;                 // instructions walked on trial, against a bound
};

inline constexpr uint8_t kWalkStart = 1;
inline constexpr uint8_t kWalkInside = 2;

// Walks the body at `entry` and, through the bodies it refers to, every
// body reachable from it. An entry inside a record or inside a known
// instruction is not walked.
void followBody(CodeWalk& w, uint32_t entry);
// Bodies that nothing in the file refers to (a procedure never called):
// the unreached bytes between the records and the reached code that tile
// exactly into bodies, each ending where every one of its paths ends, are
// taken as code; data never tiles so, since global variables hold bytes
// that are no instruction (the zero high byte of every string's length,
// of every small number). Returns the bodies that follow a RET, which the
// listing names; the rest is code of the body before that never runs.
std::vector<uint32_t> adoptUnreferencedBodies(CodeWalk& w);
// Bytes that no walk reached but that lie between two instructions of one
// body (after an unconditional jump, before an instruction that a jump of
// the body reaches): code that never runs, taken as instructions when they
// decode into instructions that fill the gap exactly.
void fillBodyGaps(CodeWalk& w, const std::set<uint32_t>& entries);
// True when an instruction starts at `at`.
bool instructionStartsAt(const CodeWalk& w, size_t at);

}  // namespace orc
