#pragma once
// Batch runs: several sources on one command line, an @ list file or a
// wildcard, each source compiled by a child process running this program.
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// Walks the arguments (the program name first), starts one child per source
// and waits for each; the run's exit code is the highest of its own and the
// children's. Never returns: it ends in finishRun, which on the system's
// platform ends the process right there (no unwinding, no destructor runs),
// so every child has been waited for before any finishRun.
[[noreturn]] void runBatch(Compiler& c, const std::vector<std::string>& arguments);

}  // namespace orc
