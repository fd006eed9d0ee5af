#include "fuzz_targets.h"

#include <cstdlib>
#include <string>

#include "driver/compiler_entry.h"
#include "readers/dump.h"
#include "runner/macro_run.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

// A run is bounded three ways: by steps (each one costs time bounded by
// what it changes), by a clock that stops it after a second whatever
// happens, and by buffers far smaller than a user's (so that memory stays
// in the tens of megabytes). The step count lets every loop a small input
// holds show itself.
constexpr uint64_t kFuzzRunSteps = 2'000'000;
constexpr uint64_t kFuzzRunMilliseconds = 1000;
constexpr size_t kFuzzRunTextBytes = 1u << 20;
constexpr int32_t kFuzzRunLines = 1 << 16;
// Answers for every kind of prompt and key the script can serve.
constexpr const char* kFuzzRunScript[] = {"word", "<Escape>", "Yes", "<Enter>", "12", "x", "No", "<Ctrl A>",
                                          "Rest", "other.txt"};

int compileOnce(const std::string& source, bool withOutputs) {
  MemoryPlatform platform;
  platform.addFile("fuzz.s", source);
  platform.addFile("inc.s", "integer included\n");
  std::vector<std::string> arguments{"orc32", "-q"};
  if (withOutputs) {
    arguments.push_back("-m");
    arguments.push_back("-v");
  }
  arguments.push_back("fuzz.s");
  int code = runCompiler(platform, arguments);
  if (code < 0 || code > 2) std::abort();  // no other exit code exists
  // A compile that ends with errors leaves no compiled file.
  if (code == 2 && platform.hasFile("fuzz.mac")) std::abort();
  if (code != 2 && !platform.hasFile("fuzz.mac")) std::abort();
  // Every file the compiler writes is one the inspector takes apart whole.
  if (code != 2) {
    std::string bytes = platform.fileContents("fuzz.mac");
    DumpResult dump =
        dumpCompiledMacro(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!dump.error.empty()) std::abort();
  }
  return code;
}

}  // namespace

int fuzzCompile(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  compileOnce(source, false);
  return compileOnce(source, true);
}

int fuzzDump(const uint8_t* data, size_t size) {
  DumpResult result = dumpCompiledMacro(std::span<const uint8_t>(data, size));
  return result.error.empty() ? 0 : 1;
}

int fuzzRun(const uint8_t* data, size_t size) {
  RunOptions options;
  options.maxSteps = kFuzzRunSteps;
  options.timeLimitMs = kFuzzRunMilliseconds;
  options.textByteLimit = kFuzzRunTextBytes;
  options.lineLimit = kFuzzRunLines;
  options.text = "first line\nsecond line\n";
  options.textName = "text.txt";
  BufferText other;
  other.name = "other.txt";
  other.text = "other\nbuffer\n";
  options.moreBuffers.push_back(other);
  for (const char* line : kFuzzRunScript) options.script.push_back(scriptLine(line));
  MemoryPlatform sandbox;
  sandbox.addFile("/box/part.txt", "inserted\nlines\n");
  options.platform = &sandbox;
  options.sandbox = "/box";
  RunOutcome outcome = runMacro(std::span<const uint8_t>(data, size), options);
  if (outcome.exitCode != kRunFinished && outcome.exitCode != kRunFault && outcome.exitCode != kRunNotSimulated)
    std::abort();
  return outcome.exitCode;
}

}  // namespace orc
