#pragma once
// Runs a compiled macro file outside the editor: reads it with the
// compiled-file reader, runs `WhenLoaded` as the editor does when it loads
// the macro, then the chosen body (Main, a public procedure, or the
// bindings of keys pressed one after another), stepping the machine until
// the body returns, halts, faults, calls a command that is not simulated or
// uses up its steps or its time.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script.h"
#include "runner/text_buffer.h"

namespace orc {

inline constexpr uint64_t kDefaultMaxSteps = 10'000'000;
// The range --max-steps accepts: at least one step, at most what a run
// gets through in some minutes.
inline constexpr uint64_t kMaxStepsLimit = 1'000'000'000'000;

// A buffer to load before the run: its name (the file name the macro sees)
// and its text.
struct BufferText {
  std::string name;
  std::string text;
  TextPlace cursor;   // where the cursor stands before the run
  Block block;        // the block marked before the run
};

class Platform;

struct RunOptions {
  std::string entry;          // a public procedure's name; empty: Main
  std::string keys;           // key literals such as "<Ctrl K><L>": the bodies bound to them, in turn
  uint64_t maxSteps = kDefaultMaxSteps;
  uint64_t timeLimitMs = 0;   // the longest a run may take, 0 for no limit
  size_t textByteLimit = kTextByteLimit;  // lower limits of the buffers' size, for
  int32_t lineLimit = kLineCountLimit;    // runs that must stay small (fuzzing)
  std::string text;           // the text buffer's lines
  std::string textName;       // the first buffer's file name
  TextPlace cursor;           // the first buffer's cursor and block before the run
  Block block;
  std::vector<BufferText> moreBuffers;  // further buffers, after the first
  bool printBuffer = false;   // append the buffer to the output at the end
  bool runWhenLoaded = true;  // run WhenLoaded first, when the file has one
  std::vector<ScriptItem> script;  // the answers to prompts and the keys GetKey reads, in order
  std::string sandbox;        // the folder the file commands work in; empty: none
  Platform* platform = nullptr;  // the sandbox's files go through it
  std::function<void(std::string_view)> trace;  // called with each traced line, when set
  std::function<void(std::string_view)> print;  // takes the printed text at once, when set
};

// Exit codes of a run.
inline constexpr int kRunFinished = 0;
inline constexpr int kRunFault = 2;         // a damaged file, a wild jump, a bad address, too many steps
inline constexpr int kRunNotSimulated = 3;  // a built-in command the runner does not simulate

struct RunOutcome {
  int exitCode = kRunFinished;
  std::string output;   // what the macro printed (and the buffer, when asked), unless handed on
  std::string error;    // the message for a run that did not finish
  int64_t offset = -1;  // the code offset the error is at, -1 for none
  std::vector<TextBuffer> buffers;  // the buffers as the run left them
  size_t currentBuffer = 0;
  size_t scriptLeft = 0;            // script items the run did not use
};

RunOutcome runMacro(std::span<const uint8_t> file, const RunOptions& options);
// The message line of an outcome that did not finish:
// "orcrun: FILE: <what> at 0xOFFSET".
std::string runErrorLine(std::string_view fileName, const RunOutcome& outcome);
// The script item a line of a script file stands for: a key literal
// such as "<Escape>" is a key; anything else is an answer typed as it
// stands (a backslash first keeps the rest as it is: "\\<b>" answers "<b>").
ScriptItem scriptLine(std::string_view line);
// The key codes of a text of key literals ("<Ctrl K><L>"); an empty text
// on success, else the message ("unknown key <Ctrl Foo>").
std::string parseKeyLiterals(std::string_view text, std::vector<uint16_t>& codes);

}  // namespace orc
