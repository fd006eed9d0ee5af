/*
 * Builds a macro source as one string: a header line, numbered procedures from a fixed template,
 * then a Main that calls the last of them. One Random value is passed by reference through the
 * whole build, and each draw advances it. The text therefore depends on the order and number of
 * draws as well as on the seed: adding, dropping or moving one changes what follows.
 */
#include "source_generator.h"

#include <array>
#include <string_view>

namespace orc::bench {
namespace {

// A fixed linear congruential sequence: std's distributions differ
// between libraries, this does not.
struct Random {
  uint32_t state;
  // Yields 0 to range - 1, so range must not be 0. The state wraps modulo 2^32, and its low eight
  // bits are dropped because they repeat with short periods.
  uint32_t next(uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  }
};

constexpr std::array<std::string_view, 8> kWords = {
    "alpha", "block", "cursor", "line", "marker", "column", "window", "buffer"};

constexpr std::array<std::string_view, 6> kComments = {
    "Walks the lines and keeps a running total.",
    "The marked block is left as it was found.",
    "Counts down to the first line that fits.",
    "Keeps the cursor where the user left it.",
    "A short text is padded, a long one cut.",
    "Every branch ends with the total updated."};

// Statements that call built-in commands of the editor.
constexpr std::array<std::string_view, 8> kCommands = {
    "PushPosition()", "PopPosition()", "BegFile()", "EndFile()",
    "MarkLine()", "UnMarkBlock()", "Up()", "Down()"};

void appendNumber(std::string& out, uint32_t value) { out += std::to_string(value); }

std::string procName(size_t index) { return "Count" + std::to_string(index); }

// One procedure: `integer proc CountN(integer limit, string text)`.
void appendProcedure(std::string& out, size_t index, Random& r) {
  // Drawn once and used twice, as the initial value of part and in the Message text.
  std::string_view word = kWords[r.next(kWords.size())];
  out += "// ";
  out += procName(index);
  out += ": ";
  out += kComments[r.next(kComments.size())];
  out += "\ninteger proc ";
  out += procName(index);
  out += "(integer limit, string text)\n    integer i, total = 0, step = ";
  // Gives 2 to 8, so the generated `i mod step` never divides by zero.
  appendNumber(out, 2 + r.next(7));
  out += "\n    string part[40] = \"";
  out += word;
  out += "\"\n\n    for i = 1 to limit\n        if i mod step == 0\n            total = total + Length(text)\n";
  out += "        elseif i > ";
  appendNumber(out, 10 + r.next(90));
  out += "\n            total = total - 1  // past the short lines\n        else\n            part = text[1..";
  appendNumber(out, 1 + r.next(20));
  out += "] + \"";
  out += kWords[r.next(kWords.size())];
  out += "\"\n        endif\n    endfor\n    while total > ";
  appendNumber(out, 100 + r.next(900));
  out += "\n        total = total / 2\n        ";
  out += kCommands[r.next(kCommands.size())];
  out += "\n    endwhile\n    case total\n        when 1, 2\n";
  // Procedure 0 has no earlier one to call, and next(0) would divide by zero. Procedure 3 calls
  // one of Count0 to Count2.
  if (index > 0) {
    out += "            total = ";
    out += procName(r.next(static_cast<uint32_t>(index)));
    out += "(total, part)\n";
  } else {
    out += "            total = Length(part)\n";
  }
  out += "        when 3 .. 9\n            Message(\"";
  out += word;
  out += ": \", total)\n        otherwise\n            ";
  out += kCommands[r.next(kCommands.size())];
  out += "\n    endcase\n    return (total)\nend\n\n";
}

}  // namespace

std::string generateSource(size_t bytes, uint32_t seed) {
  Random r{seed};
  std::string out = "// A generated source for measuring the compiler.\n\n";
  size_t count = 0;
  // The size is tested after each whole procedure, so even a request for 0 bytes yields Count0.
  do appendProcedure(out, count++, r);
  while (out.size() < bytes);
  out += "proc Main()\n    Message(\"";
  // count is already one past the last index: after three procedures it is 3, and Main calls
  // Count2.
  out += procName(count - 1);
  out += ": \", ";
  out += procName(count - 1);
  out += "(10, \"text\"))\nend\n";
  return out;
}

}  // namespace orc::bench
