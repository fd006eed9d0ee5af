#pragma once
// The runs a golden case asks for: each line "// orcrun: ARGS" of the source
// runs the compiled macro file with those arguments (--entry NAME,
// --key <KEY>, --text FILE beside the case, --max-steps N, --print-buffer,
// --trace, whose lines come before what the run printed),
// and what it printed, its exit code and its message join the expectation.
#include <filesystem>
#include <string>

#include "runner/macro_run.h"
#include "support/memory_platform.h"

namespace orc {

// Reads the arguments of one "// orcrun:" line into `options`; false for an
// argument the runner does not know. `folder` is where --text files lie.
// --trace appends the traced lines to `trace`.
bool parseRunArguments(const std::string& arguments, const std::filesystem::path& folder, RunOptions& options,
                       std::string& trace);
// The runs' text for the expectation, empty when the source asks for none.
std::string goldenRuns(const MemoryPlatform& platform, const std::string& base, const std::string& source,
                       const std::filesystem::path& folder);
// Compiles `source` in memory (as /work/case.s, quietly); the compiled
// bytes, empty when the compile failed, which also fails the test.
std::string compiledInMemory(const std::string& source);
// Runs compiled bytes held in a string.
RunOutcome runCompiled(const std::string& bytes, const RunOptions& options);

}  // namespace orc
