#include "driver/compiler_entry.h"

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
    // The one catch of the run, for a platform whose endRun throws (the
    // tests'): finishRun has done the closing work, closeRun only gives the
    // exit code. The system's platform ends the process in endRun itself.
    return closeRun(*compiler);
  }
}

}  // namespace orc
