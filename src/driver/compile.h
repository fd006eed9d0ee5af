#pragma once
// The kinds of run and the single-file compile.
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// Everything a run does after its start-up; gives the exit code of a
// compile that ran to its end (every other end goes through finishRun,
// which does not return).
int runArguments(Compiler& c, const std::vector<std::string>& arguments);
// Compiles c.names.sourceName in this process, from the copy of the name on.
int compileOneFile(Compiler& c);

}  // namespace orc
