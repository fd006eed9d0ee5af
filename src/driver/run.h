#pragma once
// The run's one entry point, called by main() and by the tests.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orc {

// Runs the compiler with `arguments` (the program name first) on `platform`;
// the result is the exit code. Every end of the run, a fatal message
// included, comes back here.
int runCompiler(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace orc
