#pragma once
// The test files of `orcrun --test`: plain text, one or more tests each.
// docs/testing.md describes the format for macro authors; in short:
//
//   # a comment               macro: ../sortlines.s   (a source or a .mac)
//   options: -dDEBUG          entry: Main   or   keys: <Ctrl K><L>
//   exit: 0                   max-steps: N   time-limit: MS   sandbox: DIR
//   --- source                the macro's source itself (then `macro:` may
//                             name it; nothing is read from or written there)
//   --- answers               the script, one answer or key a line
//   --- before [NAME]         a buffer before the run, with its markers
//   --- after [NAME]          the buffer expected after it
//   --- output                what the run prints
//   --- saved NAME            the sandbox's file NAME after the run
//   --- error                 the message of a run that does not finish
//   === NAME                  starts another test; settings before the first
//                             one are every test's defaults
//
// In a buffer, {|} marks the cursor ({|>N} column N of that line, past its
// end), {[} and {]} the start and the end of a character block, {[[} and
// {]]} the first and the last line of a line block; {{} is a "{" and {} is
// nothing (a line of only {} is an empty line that is kept). In the output,
// {-} at the end of the last line says it has no line end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runner/text_buffer.h"

namespace orc {

// A buffer as a test writes it: its text, and the cursor and block the
// markers put there.
struct MarkedBuffer {
  std::string name;      // empty for the first buffer
  std::string text;      // the lines, each ended by LF
  bool hasCursor = false;
  TextPlace cursor;
  Block block;
};

struct MacroTest {
  std::string name;
  size_t line = 0;        // where the test starts in its file
  std::string macro;      // as written, relative to the test file's folder
  bool hasSource = false; // the source is given in the test file itself
  std::string source;     // its text (read from memory under the name `macro`)
  std::vector<std::string> options;
  std::string entry;
  std::string keys;
  std::vector<std::string> answers;
  uint64_t maxSteps = 0;  // 0: orcrun's default
  uint64_t timeLimitMs = 10'000;
  std::string sandbox;
  std::vector<MarkedBuffer> before;
  std::vector<MarkedBuffer> after;
  bool checkOutput = false;
  std::string output;
  int exitCode = 0;
  bool checkError = false;
  std::string error;
  struct SavedFile {
    std::string name;  // inside the sandbox
    std::string text;
  };
  std::vector<SavedFile> saved;  // the sandbox's files expected after the run
};

// Reads the tests of a file; an empty text, or "line N: what is wrong".
std::string parseMacroTests(std::string_view text, std::string_view fileName, std::vector<MacroTest>& tests);
// A buffer written with markers, taken apart; an empty text or the problem.
std::string parseMarkedBuffer(const std::vector<std::string>& lines, MarkedBuffer& buffer);
// A buffer written back with markers: the cursor only when `withCursor`.
std::string writeMarkedBuffer(const TextBuffer& b, bool withCursor);

}  // namespace orc
