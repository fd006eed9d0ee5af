// libFuzzer entry: orcdump's reading of arbitrary bytes.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orc::fuzzDump(data, size);
  return 0;
}
