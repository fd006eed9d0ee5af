#pragma once
// The code buffer: one byte array holding the code and the global data of
// the compiled macro. Globals are addressed by their offset in it.
#include <cstdint>
#include <vector>

namespace orc {

inline constexpr int kCodeBufferSize = 65504;

struct CodeBuffer {
  std::vector<uint8_t> bytes;  // allocated by the driver before the compile
  int codeLength = 0;
  int codeCapacity = 0;        // the size finally obtained
  int lastOpPos = -1;          // start of the last instruction; -1 after a truncation
};

}  // namespace orc
