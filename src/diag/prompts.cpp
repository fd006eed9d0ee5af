/*
 * Asks questions on the console and reads the answers. Both prompt functions first end any open
 * line, write and flush the prompt, then read through readConsoleLine, which limits the length and
 * strips the line end.
 */
#include "diag/prompts.h"

#include "diag/run_state.h"

namespace orc {
namespace {

// The longest file name a prompt takes.
constexpr size_t kFileNameAnswerSize = 254;

// Removes a trailing CR or LF, and then once more.
void dropLineEnd(std::string& line) {
  // Two characters at most go: "a\r\n" becomes "a", but "a\n\n\n" keeps one "\n".
  for (int i = 0; i < 2 && !line.empty() && (line.back() == '\r' || line.back() == '\n'); ++i) line.pop_back();
}

}  // namespace

bool readConsoleLine(RunState& c, std::string& buffer, size_t size) {
  std::string line;
  buffer.clear();
  if (!c.platform.readConsoleLine(line)) return false;
  // A size of 0 means no limit; the test also keeps size - 1 from wrapping around.
  if (size > 0 && line.size() > size - 1) line.resize(size - 1);
  dropLineEnd(line);
  buffer = std::move(line);
  return true;
}

size_t promptLine(RunState& c, std::string_view prompt, std::string& answer, size_t size) {
  endOpenLine(c);
  c.platform.writeConsole(prompt);
  // The prompt has no line end, so it is flushed before the read waits.
  c.platform.flushConsole();
  if (!readConsoleLine(c, answer, size)) answer.clear();
  return answer.size();
}

bool promptFileName(RunState& c, std::string_view prompt, std::string& name) {
  endOpenLine(c);
  c.platform.writeConsole(prompt);
  if (!name.empty()) {
    c.platform.writeConsole("[");
    c.platform.writeConsole(name);
    c.platform.writeConsole("] ");
  }
  c.platform.flushConsole();
  std::string answer;
  // `name` is untouched until a non-empty answer is in hand; end of input counts as keeping it.
  if (!readConsoleLine(c, answer, kFileNameAnswerSize) || answer.empty()) return false;
  name = std::move(answer);
  return true;
}

}  // namespace orc
