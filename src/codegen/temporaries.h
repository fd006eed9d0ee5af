#pragma once
// Temporary string slots in the local frame. They lie below the declared
// locals: a slot's frame offset is -(tempTop + localsSize). The body's FRAME
// operand is localsSize + maxTemp.
#include <cstdint>

namespace orc {

struct Compiler;

struct TempState {
  int32_t tempTop = 0;     // bytes of temporaries allocated in this statement
  int32_t maxTemp = 0;     // largest tempTop of the current body
  int32_t tempBase = 0;    // where tempTop returns at each statement start
  int32_t tempOffset = 0;  // frame offset of the latest temporary
  int32_t tempActive = 0;  // 1 once the expression being compiled took one
};

// The lowest frame offset an i16 operand can carry.
inline constexpr int32_t kLowestFrameOffset = -32768;

// Allocates a temporary of `size` characters (plus its length word) and
// emits LDLOCALADDR with its offset. An offset below the i16 range is
// reported as 347 instead of being written.
void allocTemp(Compiler& c, int32_t size);
// Pushes the string or character in the accumulator, takes a temporary of
// `size` characters and stores the value into it with `storeOp` (STRCOPY or
// STRSETCHR); the temporary's address is left in the accumulator.
void copyIntoTemp(Compiler& c, uint8_t storeOp, int32_t size);
// A 4-byte slot of the frame that outlives the statements of a body (a loop
// counter, limit or step, the left side of `in`): a temporary whose address
// load is taken back, with the statement start raised above it. Returns its
// frame offset. The expression around it keeps its own record of whether it
// holds a string temporary.
int32_t allocIntegerTemp(Compiler& c);
// Start of a statement: tempTop back to tempBase, no temporary active.
void resetStatementTemps(Compiler& c);
// Start of a body: every field 0.
void resetTemps(Compiler& c);

}  // namespace orc
