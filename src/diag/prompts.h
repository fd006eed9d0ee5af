#pragma once
// Console questions: the interactive menu and burn-in ask through these.
#include <cstddef>
#include <string>
#include <string_view>

namespace orc {

struct RunState;

// Reads one line of at most size - 1 characters from standard input, without
// its line end; false at the end of input.
bool readConsoleLine(RunState& c, std::string& buffer, size_t size);
// Prints `prompt` without a line end and reads the answer; the result is the
// answer's length (0 also at the end of input).
size_t promptLine(RunState& c, std::string_view prompt, std::string& answer, size_t size);
// Asks for a file name, showing the current one in brackets; an empty answer
// keeps `name` and gives false, any other replaces it and gives true.
bool promptFileName(RunState& c, std::string_view prompt, std::string& name);

}  // namespace orc
