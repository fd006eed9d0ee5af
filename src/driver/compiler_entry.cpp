#include "driver/compiler_entry.h"

#include <memory>
#include <new>

#include "compiler.h"
#include "driver/compile.h"
#include "driver/startup.h"

namespace orc {

int runCompiler(Platform& platform, const std::vector<std::string>& arguments, RunStateEnd state) {
  // One Compiler per run; it is large, so it lives on the heap.
  std::unique_ptr<Compiler> compiler;
  try {
    compiler = std::make_unique<Compiler>(platform);
    startRun(*compiler);
    int code = runArguments(*compiler, arguments);
    if (state == RunStateEnd::leftToTheProcessEnd) static_cast<void>(compiler.release());
    return code;
  } catch (const RunEnded&) {
    // The catch of the run's end, for a platform whose endRun throws (the
    // tests'): finishRun has done the closing work, closeRun only gives the
    // exit code. The system's platform ends the process in endRun itself.
    return closeRun(*compiler);
  } catch (const std::bad_alloc&) {
    // Memory ran out wherever the run was: message 304 and the run's usual
    // end. Without a compiler the report goes through a state of its own.
    if (compiler != nullptr) return endOutOfMemory(*compiler);
    RunState alone(platform);
    return endOutOfMemory(alone);
  }
}

}  // namespace orc
