// libFuzzer entry: the language server reading an arbitrary message stream.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orc::fuzzServer(data, size);
  return 0;
}
