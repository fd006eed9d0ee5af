#pragma once
// Batch runs: several sources on one command line, an @ list file or a
// wildcard, each source compiled by a child process running this program.
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// Walks the arguments (the program name first) and starts one child per
// source: one at a time, or up to --jobs at once with each child's output
// printed in source order; the run's exit code is the highest of its own and
// the children's. Never returns: it ends in finishRun, which on the system's
// platform ends the process right there, so every child has been waited for
// and printed before any finishRun.
[[noreturn]] void runBatch(Compiler& c, const std::vector<std::string>& arguments);

}  // namespace orc
