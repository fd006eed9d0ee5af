#include <memory>

#include "driver/compiler_entry.h"

int main(int argc, char** argv) {
  std::unique_ptr<orc::Platform> platform = orc::makeSystemPlatform();
  std::vector<std::string> arguments(argv, argv + argc);
  int code = orc::runCompiler(*platform, arguments);
  platform->flushConsole();
  return code;
}
