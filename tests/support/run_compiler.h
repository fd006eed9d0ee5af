#pragma once
// Runs whole compiles in-process on the memory platform.
#include <string>
#include <vector>

#include "support/memory_platform.h"

namespace orc {

struct RunResult {
  int exitCode = 0;
  std::string console;
};

// Runs `orc32` with `arguments` (without the program name) on `platform`.
RunResult runOrc(MemoryPlatform& platform, std::vector<std::string> arguments);
// The console text without the banner line.
std::string withoutBanner(const std::string& console);

}  // namespace orc
