// libFuzzer entry: whole compiles of arbitrary sources.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orc::fuzzCompile(data, size);
  return 0;
}
