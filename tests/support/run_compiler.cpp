/*
 * Calls the compiler's entry point directly and returns its exit code with the console text of
 * that run alone.
 */
#include "support/run_compiler.h"

#include "driver/compiler_entry.h"

namespace orc {

RunResult runOrc(MemoryPlatform& platform, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "orc32");
  platform.clearConsole();
  RunResult result;
  result.exitCode = runCompiler(platform, arguments);
  result.console = platform.console();
  return result;
}

std::string withoutBanner(const std::string& console) {
  if (console.rfind("Ormal Compiler", 0) != 0) return console;
  size_t end = console.find('\n');
  // A banner with no line feed is the whole text, so nothing remains.
  return end == std::string::npos ? std::string() : console.substr(end + 1);
}

}  // namespace orc
