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
//
// `state` says what becomes of the run's state at the usual return: taken
// apart, or left for the end of the process (main, which ends the process
// right after, with endRun: nothing is freed that the system frees anyway).
enum class RunStateEnd { freed, leftToTheProcessEnd };
int runCompiler(Platform& platform, const std::vector<std::string>& arguments,
                RunStateEnd state = RunStateEnd::freed);

}  // namespace orc
