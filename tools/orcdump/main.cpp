// orcdump FILE.mac: prints a compiled macro file for a person. Exit code 0
// for a well-formed file, 2 for a file that cannot be read or does not hold
// together (what could be read is printed first).
#include <cstdio>
#include <vector>

#include "readers/dump.h"

namespace {

// Reads the whole file; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orcdump FILE.mac\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!readWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "orcdump: cannot read '%s'\n", argv[1]);
    return 2;
  }
  orc::DumpResult result = orc::dumpCompiledMacro(bytes);
  std::fwrite(result.listing.data(), 1, result.listing.size(), stdout);
  if (result.error.empty()) return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "orcdump: %s: %s\n", argv[1], result.error.c_str());
  return 2;
}
