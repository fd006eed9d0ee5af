#include "driver/run.h"

#include <memory>

#include "compiler.h"
#include "driver/compile.h"
#include "driver/startup.h"

namespace orc {

int runCompiler(Platform& platform, const std::vector<std::string>& arguments) {
  // One Compiler per run; it is large, so it lives on the heap.
  auto compiler = std::make_unique<Compiler>(platform);
  try {
    startRun(*compiler);
    return runArguments(*compiler, arguments);
  } catch (const RunEnded&) {
    // The one catch of the run: a fatal message or a command-line error
    // ended it, and its closing work is done here.
    return closeRun(*compiler);
  }
}

}  // namespace orc
