#pragma once
// What every run declares before it reads its options.
#include <cstdint>
#include <string_view>

namespace orc {

struct Compiler;

// Declares the predefined constants and the special procedures, builds the
// keyword table and sets noPrompt when standard output is no terminal.
void startRun(Compiler& c);
// Changes the value of a predefined constant (_UI_MACRO_ under burn-in).
void setPredefinedValue(Compiler& c, std::string_view name, int32_t value);
// Declares the constant of a -d option.
void declareOptionConstant(Compiler& c, std::string_view name, int32_t value);

}  // namespace orc
