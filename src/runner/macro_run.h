#pragma once
// Runs a compiled macro file outside the editor: reads it with the
// compiled-file reader, starts the chosen body and steps the machine until
// the body returns, halts, faults, calls a command that is not simulated or
// uses up its steps.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orc {

inline constexpr uint64_t kDefaultMaxSteps = 10'000'000;

struct RunOptions {
  std::string entry;          // a public procedure's name; empty: Main
  std::string key;            // a key literal such as "<Ctrl A>": the body bound to it
  uint64_t maxSteps = kDefaultMaxSteps;
  std::string text;           // the text buffer's lines
  bool printBuffer = false;   // append the buffer to the output at the end
  std::function<void(std::string_view)> trace;  // called with each traced line, when set
};

// Exit codes of a run.
inline constexpr int kRunFinished = 0;
inline constexpr int kRunFault = 2;         // a damaged file, a wild jump, a bad address, too many steps
inline constexpr int kRunNotSimulated = 3;  // a built-in command the runner does not simulate

struct RunOutcome {
  int exitCode = kRunFinished;
  std::string output;   // what the macro printed (and the buffer, when asked)
  std::string error;    // the message for a run that did not finish
  int64_t offset = -1;  // the code offset the error is at, -1 for none
};

RunOutcome runMacro(std::span<const uint8_t> file, const RunOptions& options);
// The message line of an outcome that did not finish:
// "orcrun: FILE: <what> at 0xOFFSET".
std::string runErrorLine(std::string_view fileName, const RunOutcome& outcome);

}  // namespace orc
