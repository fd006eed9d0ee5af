// orcrun FILE.mac [--entry NAME | --key "<KEY>..."] [--trace] [--max-steps N]
//               [--time-limit MS] [--text FILE] [--buffer FILE]... [--print-buffer]
//               [--answer TEXT]... [--answers FILE] [--sandbox FOLDER]
// orcrun --test PATH... [--junit=FILE]
// Runs a compiled macro outside the editor and prints what it prints. Exit
// code 0 when the body returns or halts, 2 for a file that cannot be read or
// run (damaged, a wild jump, a bad address, too many steps), 3 when it calls
// a built-in command that is not simulated, 64 for a wrong command line.
// --help and --version print to standard output and end with 0.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "build_info.h"
#include "io/bounded_file.h"
#include "platform/platform.h"
#include "runner/macro_run.h"
#include "testing/macro_test_run.h"

namespace {

// A command line orcrun cannot use: no macro ran, so not one of its codes.
constexpr int kUsageExitCode = 64;

// Far more than any file the compiler writes: three sections of at most
// 64 KB each, the text and the debugger records.
constexpr size_t kLargestMacroFile = 16u << 20;

// Reads a regular file of at most `limit` bytes; otherwise says why not.
bool readWholeFile(const char* path, size_t limit, std::string& bytes) {
  std::vector<uint8_t> read;
  orc::BoundedRead result = orc::readBoundedFile(*orc::makeSystemPlatform(), path, limit, read);
  if (result != orc::BoundedRead::read) {
    std::fprintf(stderr, "orcrun: cannot read '%s': %s\n", path, orc::boundedReadProblem(result, limit).c_str());
    return false;
  }
  bytes.assign(read.begin(), read.end());
  return true;
}

// Printing goes out as it is made, a line at a time, so that a run that is
// stopped from outside still shows what it printed.
void printNow(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (text.find('\n') != std::string_view::npos) std::fflush(stdout);
}

// A --max-steps value: digits only, within 1 .. kMaxStepsLimit.
bool parseSteps(const char* text, uint64_t& steps) {
  uint64_t value = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9' || value > orc::kMaxStepsLimit) return false;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (*text == 0 || value < 1 || value > orc::kMaxStepsLimit) return false;
  steps = value;
  return true;
}

constexpr const char kUsage[] =
    "usage: orcrun FILE.mac [--entry NAME | --key \"<KEY>...\"] [--trace] [--max-steps N]\n"
    "              [--time-limit MS] [--text FILE] [--buffer FILE]... [--print-buffer]\n"
    "              [--answer TEXT]... [--answers FILE] [--sandbox FOLDER]\n"
    "       orcrun --test PATH... [--junit=FILE]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return kUsageExitCode;
}

// --help and --version, alone on the command line: true when one was given.
bool answeredAlone(int argc, char** argv) {
  std::string_view only = argc == 2 ? argv[1] : "";
  if (only == "--help")
    std::printf("%sRuns a compiled macro outside the editor with simulated commands.\n"
                "Exit codes: 0 done, 2 a file that cannot be read or run, 3 a command\n"
                "that is not simulated, 64 a wrong command line.\n"
                "       orcrun --help | --version\n",
                kUsage);
  else if (only == "--version")
    std::printf("orcrun %s (built %s)\n", orc::kBuildTag, orc::kBuildDate);
  return only == "--help" || only == "--version";
}

struct Arguments {
  const char* file = nullptr;
  const char* textFile = nullptr;
  std::vector<const char*> bufferFiles;
  // The script in order: an answer given on the command line, or (with
  // `fromFile`) a file of answers, one a line.
  std::vector<std::pair<bool, const char*>> script;
  orc::RunOptions options;
};

// The last part of a path: the name a buffer loaded from it has.
std::string fileNameOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads the buffers and the script the arguments name into the options.
bool readRunInputs(Arguments& a) {
  if (a.textFile != nullptr) {
    if (!readWholeFile(a.textFile, orc::kTextByteLimit, a.options.text)) return false;
    a.options.textName = fileNameOf(a.textFile);
  }
  for (const char* path : a.bufferFiles) {
    orc::BufferText buffer;
    buffer.name = fileNameOf(path);
    if (!readWholeFile(path, orc::kTextByteLimit, buffer.text)) return false;
    a.options.moreBuffers.push_back(std::move(buffer));
  }
  for (const auto& [fromFile, value] : a.script) {
    if (!fromFile) {
      a.options.script.push_back(orc::scriptLine(value));
      continue;
    }
    std::string text;
    if (!readWholeFile(value, orc::kTextByteLimit, text)) return false;
    for (size_t start = 0; start < text.size();) {
      size_t end = std::min(text.find('\n', start), text.size());
      std::string_view line(text.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      a.options.script.push_back(orc::scriptLine(line));
      start = end + 1;
    }
  }
  return true;
}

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
      a.options.keys = argv[++i];
    } else if (arg == "--text" && hasValue) {
      a.textFile = argv[++i];
    } else if (arg == "--buffer" && hasValue) {
      a.bufferFiles.push_back(argv[++i]);
    } else if ((arg == "--answer" || arg == "--answers") && hasValue) {
      a.script.emplace_back(arg == "--answers", argv[++i]);
    } else if (arg == "--sandbox" && hasValue) {
      a.options.sandbox = argv[++i];
    } else if (arg == "--time-limit" && hasValue) {
      if (!parseSteps(argv[++i], a.options.timeLimitMs)) return false;
    } else if (arg == "--max-steps" && hasValue) {
      if (!parseSteps(argv[++i], a.options.maxSteps)) {
        std::fprintf(stderr, "orcrun: --max-steps takes a number from 1 to %llu\n",
                     static_cast<unsigned long long>(orc::kMaxStepsLimit));
        return false;
      }
    } else if (arg.empty() || arg[0] == '-' || a.file != nullptr) {
      return false;
    } else {
      a.file = argv[i];
    }
  }
  return a.file != nullptr;
}

}  // namespace

// orcrun --test PATH... [--junit=FILE]: the test files given and those in
// the folders given; 0 when every test passed.
int testMode(int argc, char** argv) {
  std::vector<std::string> paths;
  std::string junit;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.rfind("--junit=", 0) == 0 && arg.size() > 8) junit = arg.substr(8);
    else if (arg.empty() || arg[0] == '-') return usage();
    else paths.emplace_back(arg);
  }
  if (paths.empty()) return usage();
  std::unique_ptr<orc::Platform> platform = orc::makeSystemPlatform();
  return orc::runMacroTestFiles(*platform, paths, junit);
}

int main(int argc, char** argv) {
  if (answeredAlone(argc, argv)) return 0;
  if (argc >= 2 && std::string_view(argv[1]) == "--test") return testMode(argc, argv);
  Arguments a;
  if (!parseArguments(argc, argv, a)) return usage();
  std::string bytes;
  if (!readWholeFile(a.file, kLargestMacroFile, bytes)) return 2;
  if (!readRunInputs(a)) return 2;
  std::unique_ptr<orc::Platform> platform = orc::makeSystemPlatform();
  a.options.platform = platform.get();
  std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  a.options.print = printNow;
  orc::RunOutcome outcome = orc::runMacro(file, a.options);
  std::fflush(stdout);
  if (outcome.exitCode != orc::kRunFinished) std::fputs(orc::runErrorLine(a.file, outcome).c_str(), stderr);
  return outcome.exitCode;
}
