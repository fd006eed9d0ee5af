#pragma once
// The run's one entry point, called by main() and by the tests.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orc {

// Runs the compiler with `arguments` (the program name first) on `platform`;
// the result is the exit code. A run that ends short of its usual return (a
// fatal message) ends in the platform's endRun: on the system's platform the
// process ends there, on a test platform the run comes back here.
int runCompiler(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace orc
