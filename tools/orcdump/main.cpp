// orcdump FILE.mac: prints a compiled macro file for a person. Exit code 0
// for a well-formed file, 2 for a file that cannot be read or does not hold
// together (what could be read is printed first).
#include <cstdio>
#include <vector>

#include "io/bounded_file.h"
#include "platform/platform.h"
#include "readers/dump.h"

namespace {

// Far more than any file the compiler writes: three sections of at most
// 64 KB each, the text and the debugger records.
constexpr size_t kLargestFile = 16u << 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orcdump FILE.mac\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bytes;
  orc::BoundedRead read = orc::readBoundedFile(*orc::makeSystemPlatform(), argv[1], kLargestFile, bytes);
  if (read != orc::BoundedRead::read) {
    std::fprintf(stderr, "orcdump: cannot read '%s': %s\n", argv[1], orc::boundedReadProblem(read, kLargestFile).c_str());
    return 2;
  }
  orc::DumpResult result = orc::dumpCompiledMacro(bytes);
  std::fwrite(result.listing.data(), 1, result.listing.size(), stdout);
  if (result.error.empty()) return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "orcdump: %s: %s\n", argv[1], result.error.c_str());
  return 2;
}
