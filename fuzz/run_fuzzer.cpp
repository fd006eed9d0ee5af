// libFuzzer entry: orcrun's running of arbitrary bytes as a compiled macro.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orc::fuzzRun(data, size);
  return 0;
}
