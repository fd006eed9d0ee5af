#include "fuzz_targets.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "server/language_server.h"
#include "server/message_frames.h"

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

// The start of every fuzzed session: initialize, and a document that
// includes a file of the disk.
constexpr std::string_view kServerPrelude[] = {
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"rootUri":"file:///w"}})",
    R"({"jsonrpc":"2.0","method":"initialized","params":{}})",
    R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/main.s",)"
    R"("languageId":"ormal","version":1,"text":"#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n"}}})",
};

int fuzzServer(const uint8_t* data, size_t size) {
  MemoryPlatform disk;
  disk.addFile("/w/inc.si", "proc Shared(var integer x)\n  x = 1\nend\n");
  LanguageServer server(disk);
  for (std::string_view body : kServerPrelude) server.receive(body);
  FrameReader frames;
  frames.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string body;
  int sent = 0;
  for (FrameResult result; !server.exitRequested() && (result = frames.next(body)) != FrameResult::needMore;) {
    if (result == FrameResult::malformed) server.receiveMalformed();
    else server.receive(body);
    if (server.hasPendingWork()) server.runPendingWork();
    for (const std::string& out : server.takeOutput()) {
      nlohmann::json message = nlohmann::json::parse(out, nullptr, false);
      if (message.is_discarded() || !message.is_object() || message.value("jsonrpc", "") != "2.0") std::abort();
      ++sent;
    }
  }
  return sent;
}

}  // namespace orc
