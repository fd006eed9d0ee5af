#include <memory>

#include "driver/compiler_entry.h"

int main(int argc, char** argv) {
  std::unique_ptr<orc::Platform> platform = orc::makeSystemPlatform();
  std::vector<std::string> arguments(argv, argv + argc);
  // The process ends in endRun (the console written out, no destructors
  // run): the records of the run go with it.
  platform->endRun(orc::runCompiler(*platform, arguments, orc::RunStateEnd::leftToTheProcessEnd));
}
