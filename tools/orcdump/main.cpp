// orcdump FILE.mac: prints a compiled macro file for a person. Exit code 0
// for a well-formed file, 2 for a file that cannot be read or does not hold
// together (what could be read is printed first). --help and --version
// print to standard output and end with 0; a file of either name is read
// as ./--help.
#include <cstdio>
#include <string_view>
#include <vector>

#include "build_info.h"
#include "io/bounded_file.h"
#include "platform/platform.h"
#include "readers/dump.h"

namespace {

// Far more than any file the compiler writes: three sections of at most
// 64 KB each, the text and the debugger records.
constexpr size_t kLargestFile = 16u << 20;

constexpr const char kHelp[] =
    "usage: orcdump FILE.mac\n"
    "Lists a compiled macro file: its header, sections, publics, key tables,\n"
    "menus and code, with the debugger information when it holds some.\n"
    "Exit code 0 for a well-formed file, 2 for one that cannot be read or\n"
    "does not hold together.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  std::string_view only = argc == 2 ? argv[1] : "";
  if (only == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (only == "--version") {
    std::printf("orcdump %s (built %s)\n", orc::kBuildTag, orc::kBuildDate);
    return 0;
  }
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
