#include "codegen/temporaries.h"

#include <algorithm>

#include "codegen/code_buffer.h"
#include "codegen/opcodes.h"
#include "compiler.h"

namespace orc {

// The slot lies below the locals and the temporaries already taken; its
// length word counts against the frame too.
void allocTemp(Compiler& c, int32_t size) {
  BodyState& body = c.body;
  TempState& temps = body.temps;
  emitOp(c, LDLOCALADDR);
  temps.tempTop = static_cast<int32_t>(static_cast<uint32_t>(temps.tempTop) + static_cast<uint32_t>(size) + 2u);
  temps.maxTemp = std::max(temps.maxTemp, temps.tempTop);
  int64_t offset = -(static_cast<int64_t>(temps.tempTop) + body.localsSize);
  temps.tempOffset = static_cast<int32_t>(offset);
  if (offset < kLowestFrameOffset) {
    // The i16 operand would wrap to an offset inside the locals.
    reportAtToken(c, Msg::LocalDataTooLarge);
  } else {
    emitWord(c, static_cast<uint32_t>(temps.tempOffset));
  }
  temps.tempActive = 1;
}

void copyIntoTemp(Compiler& c, uint8_t storeOp, int32_t size) {
  emitPush(c);
  allocTemp(c, size);
  emitOp(c, SWAP);
  emitOpWithByte(c, storeOp, static_cast<uint32_t>(size));
}

void resetStatementTemps(Compiler& c) {
  c.body.temps.tempTop = c.body.temps.tempBase;
  c.body.temps.tempActive = 0;
}

void resetTemps(Compiler& c) { c.body.temps = TempState{}; }

// A loop counter, limit or step lives in a temporary of two characters:
// with its length word that is the 4 bytes of an integer.
constexpr int32_t kIntegerTempSize = 2;

int32_t allocIntegerTemp(Compiler& c) {
  TempState& temps = c.body.temps;
  int32_t active = temps.tempActive;
  int start = c.code.codeLength;
  allocTemp(c, kIntegerTempSize);
  truncateCode(c, start);
  temps.tempActive = active;
  temps.tempBase = temps.tempTop;
  return temps.tempOffset;
}

}  // namespace orc
