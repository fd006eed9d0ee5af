// bench_generate BYTES [SEED]: writes a generated source of about BYTES bytes to
// standard output (see source_generator.h).
#include <cstdio>
#include <cstdlib>

#include "source_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_generate BYTES [SEED]\n", stderr);
    return 2;
  }
  size_t bytes = std::strtoul(argv[1], nullptr, 10);
  uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  std::string text = orc::bench::generateSource(bytes, seed);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
