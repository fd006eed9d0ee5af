#pragma once
// Macro sources for the tests that take many compiled files apart: random
// sources that mix every kind of item the code buffer holds side by side
// (global variables, procedures, menus and menu bars, key assignments and
// keydefs, help and data blocks, command maps, dll blocks, procedures
// handed to Hook), and mutations of any source (lines dropped, repeated,
// swapped, words replaced), the same for the same seed on every machine.
#include <cstdint>
#include <string>

namespace orc {

// A source of about `items` top-level items.
std::string randomMacroSource(uint32_t seed, int items);
// `source` with a few random changes; it may no longer compile.
std::string mutatedSource(const std::string& source, uint32_t seed);

}  // namespace orc
