// orcrun FILE.mac [--entry NAME | --key "<KEY>"] [--trace] [--max-steps N]
//               [--text FILE] [--print-buffer]
// Runs a compiled macro outside the editor and prints what it prints. Exit
// code 0 when the body returns or halts, 2 for a file that cannot be read or
// run (damaged, a wild jump, a bad address, too many steps), 3 when it calls
// a built-in command that is not simulated.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner/macro_run.h"

namespace {

bool readWholeFile(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

int usage() {
  std::fputs("usage: orcrun FILE.mac [--entry NAME | --key \"<KEY>\"] [--trace] [--max-steps N]\n"
             "              [--text FILE] [--print-buffer]\n",
             stderr);
  return 2;
}

struct Arguments {
  const char* file = nullptr;
  const char* textFile = nullptr;
  orc::RunOptions options;
};

bool parseArguments(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--trace") {
      a.options.trace = [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); };
    } else if (arg == "--print-buffer") {
      a.options.printBuffer = true;
    } else if (arg == "--entry" && hasValue) {
      a.options.entry = argv[++i];
    } else if (arg == "--key" && hasValue) {
      a.options.key = argv[++i];
    } else if (arg == "--text" && hasValue) {
      a.textFile = argv[++i];
    } else if (arg == "--max-steps" && hasValue) {
      char* end = nullptr;
      a.options.maxSteps = std::strtoull(argv[++i], &end, 10);
      if (*end != 0 || argv[i][0] == '-') return false;
    } else if (arg.empty() || arg[0] == '-' || a.file != nullptr) {
      return false;
    } else {
      a.file = argv[i];
    }
  }
  return a.file != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!parseArguments(argc, argv, a)) return usage();
  std::string bytes;
  if (!readWholeFile(a.file, bytes)) {
    std::fprintf(stderr, "orcrun: cannot read '%s'\n", a.file);
    return 2;
  }
  if (a.textFile != nullptr && !readWholeFile(a.textFile, a.options.text)) {
    std::fprintf(stderr, "orcrun: cannot read '%s'\n", a.textFile);
    return 2;
  }
  std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  orc::RunOutcome outcome = orc::runMacro(file, a.options);
  std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
  std::fflush(stdout);
  if (outcome.exitCode != orc::kRunFinished) std::fputs(orc::runErrorLine(a.file, outcome).c_str(), stderr);
  return outcome.exitCode;
}
