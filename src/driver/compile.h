#pragma once
// The kinds of run and the single-file compile.
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// Everything a run does after its start-up; always ends through finishRun.
[[noreturn]] void runArguments(Compiler& c, const std::vector<std::string>& arguments);
// Compiles c.names.sourceName in this process, from the copy of the name on.
[[noreturn]] void compileOneFile(Compiler& c);

}  // namespace orc
