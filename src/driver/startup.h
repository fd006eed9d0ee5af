#pragma once
// What every run declares before it reads its options.
#include <cstdint>
#include <string_view>

namespace orc {

struct Compiler;

// Declares the predefined constants and the special procedures, builds the
// keyword table and sets noPrompt when standard output is no terminal.
void startRun(Compiler& c);

}  // namespace orc
