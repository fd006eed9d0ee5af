/*
 * Runs one built-in command by its code. callBuiltin finds the handler in a table built from
 * simulated_commands.def and the record that describes the call, takes the arguments off the
 * machine's stack into a BuiltinCall, and hands that to the handler. Handlers leave numbers in the
 * accumulator and pass most string results through giveString, which picks the place for them.
 * Some state outlives a call in the Machine: the pending fill and base, which the next formatted
 * value uses up, and the text buffer with its cursor, mark and saved positions.
 */
#include "runner/builtins.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "codegen/constant_folding.h"
#include "codegen/operand.h"
#include "runner/machine.h"
#include "symbols/builtin_tables.h"

namespace orc {
namespace {

constexpr size_t kMaxArguments = 8;

// One call: the arguments in source order, and where a string result goes.
struct BuiltinCall {
  const BuiltinCommand* record = nullptr;
  std::array<uint32_t, kMaxArguments> args{};
  size_t count = 0;
  uint32_t destination = 0;  // the caller's buffer for a string result below 1024

  // An index past the count reads as 0, so handlers can ask for an argument that was not passed
  // without testing for it first.
  int32_t number(size_t i) const { return i < count ? static_cast<int32_t>(args[i]) : 0; }
};

// Stack slots an argument's passing mode leaves (the accumulator for mode 1).
int argumentSlots(int32_t mode) {
  // The low 14 bits select the case, but the 0x4000 flag is tested first and wins: mode 0x400A
  // selects 10, yet takes one slot and not three.
  int32_t select = mode & 0x3FFF;
  if (mode & 0x4000) return 1;  // a work buffer
  switch (select) {
    case 1: return 0;
    case 10: return 3;
    case 12: case 13: case 16: return 2;
    default: return 1;
  }
}

// The record whose code is `code` (the first one: a pair's call without
// arguments comes before its "+" record, whose code differs).
const BuiltinCommand* recordOf(int32_t code) {
  for (const BuiltinCommand& record : builtinCommands())
    if (record.code == code) return &record;
  return nullptr;
}

// Takes the arguments off the stack: the last one pushed is the last
// argument; a mode-1 argument is the accumulator.
bool takeArguments(Machine& m, BuiltinCall& call) {
  const BuiltinCommand* r = call.record;
  if (r->args != nullptr) {
    std::span<const ArgDesc> list = r->args->view();
    if (list.size() > kMaxArguments) return false;
    call.count = list.size();
    // Runs backwards because the last argument lies on top of the stack. Each pop overwrites
    // args[i], so for a three-slot argument pushed as a, b, c the pops give c, b, a, and a stays.
    for (size_t i = list.size(); i-- > 0;) {
      int slots = argumentSlots(list[i].mode);
      if (slots == 0) call.args[i] = m.acc;
      for (int s = 0; s < slots; ++s) call.args[i] = pop(m);  // the first slot pushed is the value
    }
  } else if (r->form == kFormPrintList) {
    call.count = 1;
    call.args[0] = m.acc;
  }
  // The destination lies beneath the arguments, so it can be popped only after all of them;
  // earlier, this pop would take an argument for the buffer address.
  if (r->returnType == kTypeString && r->code < kCodeCopiedResult) call.destination = pop(m);
  // False when the run has stopped by now, which keeps callBuiltin from running the handler on
  // incomplete arguments.
  return running(m);
}

std::string text(Machine& m, const BuiltinCall& call, size_t i) {
  return i < call.count ? readString(m, call.args[i]) : std::string();
}

// The accumulator ends up with the address of the string in both cases. For a code below the limit
// the address is the one takeArguments popped, which it does only if the record's return type is a
// string.
void giveString(Machine& m, const BuiltinCall& call, const std::string& value) {
  if (call.record->code < kCodeCopiedResult) {
    writeString(m, call.destination, value, call.record->resultLength);
    m.acc = call.destination;
  } else {
    m.acc = editorString(m, value);
  }
}

void print(Machine& m, std::string_view value) {
  // Tested before appending, so a text that would pass the limit is left out whole; output that
  // exactly reaches the limit is accepted.
  if (m.output.size() + value.size() > kOutputLimit) return raiseFault(m, "more output than a run may print");
  m.output += value;
}

// Handlers, one per record of simulated_commands.def.

void write(Machine& m, BuiltinCall& c) { print(m, text(m, c, 0)); }
void writeLine(Machine& m, BuiltinCall&) { print(m, "\n"); }
void message(Machine& m, BuiltinCall& c) {
  print(m, text(m, c, 0) + "\n");
  m.acc = 1;
}

// Pads `value` to `width` with the pending fill: right-aligned for a
// positive width, left-aligned for a negative one; never cut.
std::string padded(Machine& m, std::string value, int32_t width) {
  // Widened to 64 bits before negating, since the lowest 32-bit value has no positive counterpart.
  // With fill '0', "7" becomes "007" for width 3 and "700" for width -3.
  size_t wanted = width < 0 ? static_cast<size_t>(-int64_t{width}) : static_cast<size_t>(width);
  wanted = std::min<size_t>(wanted, 255);
  if (value.size() < wanted) {
    std::string fill(wanted - value.size(), static_cast<char>(m.formatFill));
    value = width < 0 ? value + fill : fill + value;
  }
  // Fill and base serve one value only. They are reset even when nothing was padded, so they can't
  // leak into the next one.
  m.formatFill = ' ';
  m.formatBase = 10;
  return value;
}

void formatString(Machine& m, BuiltinCall&) {
  // The value is popped here and not read from the call; the accumulator holds the width.
  std::string value = readString(m, pop(m));
  m.acc = editorString(m, padded(m, value, static_cast<int32_t>(m.acc)));
}

void formatNumber(Machine& m, BuiltinCall&) {
  int32_t value = static_cast<int32_t>(pop(m));
  std::string digits;
  // The digits must be made before padded runs, because padded sets the base back to 10. A base
  // that numberText refuses gives decimal digits.
  if (!numberText(value, m.formatBase, digits)) digits = std::to_string(value);
  m.acc = editorString(m, padded(m, digits, static_cast<int32_t>(m.acc)));
}

void formatBase(Machine& m, BuiltinCall&) { m.formatBase = static_cast<int32_t>(m.acc); }
void formatFill(Machine& m, BuiltinCall&) { m.formatFill = static_cast<uint8_t>(m.acc); }

void str(Machine& m, BuiltinCall& c) {
  std::string digits;
  if (!numberText(c.number(0), c.number(1), digits)) digits = std::to_string(c.number(0));
  giveString(m, c, digits);
}

// Reads the longest run of digits valid in the base and ignores the rest: "-12x" in base 10 gives
// -12, "ff" in base 16 gives 15 * 16 + 15 = 255. Text without a leading digit, "+5" included,
// gives 0, as does a base outside 2 to 36.
void val(Machine& m, BuiltinCall& c) {
  std::string t = text(m, c, 0);
  int32_t base = c.number(1) == 0 ? 10 : c.number(1);
  size_t at = t.find_first_not_of(" \t");
  bool negative = at != std::string::npos && t[at] == '-';
  if (negative) ++at;
  uint32_t value = 0;
  bool any = false;
  for (; at < t.size() && base >= 2 && base <= 36; ++at) {
    int ch = std::tolower(static_cast<unsigned char>(t[at]));
    // 99 lies above the highest base, so any other character ends the number.
    int digit = std::isdigit(ch) ? ch - '0' : std::isalpha(ch) ? ch - 'a' + 10 : 99;
    if (digit >= base) break;
    // Unsigned arithmetic, so a number too large wraps modulo 2^32 instead of overflowing.
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    any = true;
  }
  m.acc = !any ? 0 : negative ? 0u - value : value;
}

// Changes ASCII characters only; bytes from 0x80 up pass through as they are.
std::string mapped(std::string t, int (*change)(int)) {
  for (char& ch : t)
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(change(static_cast<unsigned char>(ch)));
  return t;
}

void upper(Machine& m, BuiltinCall& c) { giveString(m, c, mapped(text(m, c, 0), [](int ch) { return std::toupper(ch); })); }
void lower(Machine& m, BuiltinCall& c) { giveString(m, c, mapped(text(m, c, 0), [](int ch) { return std::tolower(ch); })); }

std::string trimmed(std::string t, bool front, bool back) {
  size_t first = front ? t.find_first_not_of(" \t") : 0;
  if (first == std::string::npos) return {};
  // When only the back is trimmed and the text is empty or all blanks, last is npos; npos - 0 + 1
  // wraps to 0 and substr returns an empty string.
  size_t last = back ? t.find_last_not_of(" \t") : t.size() - 1;
  return t.substr(first, last - first + 1);
}

void trim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(text(m, c, 0), true, true)); }
void leftTrim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(text(m, c, 0), true, false)); }
void rightTrim(Machine& m, BuiltinCall& c) { giveString(m, c, trimmed(text(m, c, 0), false, true)); }

// Positions count from 1: "abcdef" with start 3 and count 2 gives "cd". A start outside the text
// gives an empty string, while a count reaching past the end is cut by substr.
std::string part(const std::string& t, int32_t start, int32_t count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > t.size()) return {};
  return t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

void subStr(Machine& m, BuiltinCall& c) { giveString(m, c, part(text(m, c, 0), c.number(1), c.number(2))); }
void leftStr(Machine& m, BuiltinCall& c) { giveString(m, c, part(text(m, c, 0), 1, c.number(1))); }
void rightStr(Machine& m, BuiltinCall& c) {
  std::string t = text(m, c, 0);
  // A negative count becomes 0 and one beyond the length becomes the length, so the subtraction
  // below can't wrap.
  size_t n = std::min<size_t>(t.size(), static_cast<size_t>(std::max(c.number(1), 0)));
  giveString(m, c, t.substr(t.size() - n));
}

void pos(Machine& m, BuiltinCall& c) {
  std::string needle = text(m, c, 0);
  size_t at = text(m, c, 1).find(needle);
  // Positions count from 1, leaving 0 for "not found". An empty needle needs its own test, because
  // find would report a match at the start.
  m.acc = needle.empty() || at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}

void isWord(Machine& m, BuiltinCall& c) {
  int ch = c.number(0) & 0xFF;
  m.acc = std::isalnum(ch) != 0 || ch == '_';
}

void getDate(Machine& m, BuiltinCall& c) {
  // Constants instead of the clock, so the result is the same in every run. The arguments are
  // addresses to store to, in this order.
  static constexpr uint32_t kToday[] = {2026, 12, 18, 5};
  for (size_t i = 0; i < 4; ++i)
    if (c.number(i) != 0) store32(m, c.args[i], kToday[i]);  // an omitted variable passes 0
}

void getTimeStr(Machine& m, BuiltinCall& c) { giveString(m, c, "14:05"); }

// The text buffer.

void getText(Machine& m, BuiltinCall& c) { giveString(m, c, lineText(m.text, c.number(0), c.number(1))); }
void insertText(Machine& m, BuiltinCall& c) {
  // The prefix names the text buffer's function, not this handler of the same name.
  orc::insertText(m.text, text(m, c, 0));
  m.acc = 1;
}
void gotoLine(Machine& m, BuiltinCall& c) { m.acc = orc::gotoLine(m.text, c.number(0)); }
void gotoColumn(Machine& m, BuiltinCall& c) { m.acc = orc::gotoColumn(m.text, c.number(0)); }
void currLine(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(m.text.line); }
void currCol(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(m.text.column); }
void numLines(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(m.text.lines.size()); }
void currLineLen(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(currentLine(m.text).size()); }
void posFirstNonWhite(Machine& m, BuiltinCall&) {
  size_t at = currentLine(m.text).find_first_not_of(" \t");
  m.acc = at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}
void posLastNonWhite(Machine& m, BuiltinCall&) {
  size_t at = currentLine(m.text).find_last_not_of(" \t");
  m.acc = at == std::string::npos ? 0 : static_cast<uint32_t>(at + 1);
}
void currChar(Machine& m, BuiltinCall&) {
  const std::string& line = currentLine(m.text);
  size_t at = static_cast<size_t>(m.text.column - 1);
  // With the cursor past the last character the result is all ones, -1 as a signed number, which
  // no byte value can equal.
  m.acc = at < line.size() ? static_cast<uint8_t>(line[at]) : 0xFFFFFFFFu;
}
void addLine(Machine& m, BuiltinCall& c) {
  orc::addLine(m.text, text(m, c, 0));
  m.acc = 1;
}
void insertLine(Machine& m, BuiltinCall& c) {
  orc::insertLine(m.text, text(m, c, 0));
  m.acc = 1;
}
void delLine(Machine& m, BuiltinCall&) { m.acc = deleteLine(m.text); }
void delChar(Machine& m, BuiltinCall&) { m.acc = deleteChar(m.text); }
void up(Machine& m, BuiltinCall&) { m.acc = cursorUp(m.text); }
void down(Machine& m, BuiltinCall&) { m.acc = cursorDown(m.text); }
void left(Machine& m, BuiltinCall&) { m.acc = cursorLeft(m.text); }
void right(Machine& m, BuiltinCall&) { m.acc = cursorRight(m.text); }
void begLine(Machine& m, BuiltinCall&) { m.acc = orc::gotoColumn(m.text, 1); }
void endLine(Machine& m, BuiltinCall&) {
  // One column past the last character, so column 1 on an empty line.
  m.acc = orc::gotoColumn(m.text, static_cast<int32_t>(currentLine(m.text).size()) + 1);
}
void begFile(Machine& m, BuiltinCall&) { m.acc = orc::gotoLine(m.text, 1) && orc::gotoColumn(m.text, 1); }
void endFile(Machine& m, BuiltinCall& c) {
  // The line has to change first, because endLine measures the current line.
  orc::gotoLine(m.text, static_cast<int32_t>(m.text.lines.size()));
  endLine(m, c);
}

void markLine(Machine& m, BuiltinCall&) {
  TextBuffer& b = m.text;
  // The first call starts a line block here, replacing a character block; later calls move only
  // its end. The end may lie above the start, as the two are not put in order.
  if (b.markKind != 'l') {
    b.markKind = 'l';
    b.markLine = b.line;
  }
  b.markEndLine = b.line;
  m.acc = 1;
}
void markLineRange(Machine& m, BuiltinCall& c) {
  TextBuffer& b = m.text;
  int32_t last = static_cast<int32_t>(b.lines.size());
  // A line out of range leaves the existing mark untouched.
  if (c.number(0) < 1 || c.number(1) < 1 || c.number(0) > last || c.number(1) > last) {
    m.acc = 0;
    return;
  }
  b.markKind = 'l';
  b.markLine = c.number(0);
  b.markEndLine = c.number(1);
  m.acc = 1;
}
void markChar(Machine& m, BuiltinCall&) {
  TextBuffer& b = m.text;
  // As with markLine, the first call sets both ends and later ones move the end, here with
  // columns.
  if (b.markKind != 'c') {
    b.markKind = 'c';
    b.markLine = b.markEndLine = b.line;
    b.markColumn = b.markEndColumn = b.column;
  } else {
    b.markEndLine = b.line;
    b.markEndColumn = b.column;
  }
  m.acc = 1;
}
void unMarkBlock(Machine& m, BuiltinCall&) { m.text.markKind = 0; }
void isBlockMarked(Machine& m, BuiltinCall&) {
  m.acc = m.text.markKind == 'c' ? 2 : m.text.markKind == 'l' ? 3 : 0;
}
void getMarkedText(Machine& m, BuiltinCall& c) { giveString(m, c, markedText(m.text)); }
// Only the bit of value 2 counts: an argument of 3 passes true, 5 passes false.
void sortBlock(Machine& m, BuiltinCall& c) { m.acc = sortMarkedLines(m.text, (c.number(0) & 2) != 0); }
void pushPosition(Machine& m, BuiltinCall&) {
  if (m.text.positions.size() < kCallDepthLimit) m.text.positions.emplace_back(m.text.line, m.text.column);
}
void popPosition(Machine& m, BuiltinCall&) {
  if (m.text.positions.empty()) return;
  auto [line, column] = m.text.positions.back();
  m.text.positions.pop_back();
  // Lines may have been deleted since the position was saved, so the line is limited to the last
  // one there is.
  orc::gotoLine(m.text, std::min<int32_t>(line, static_cast<int32_t>(m.text.lines.size())));
  orc::gotoColumn(m.text, column);
}

using Handler = void (*)(Machine&, BuiltinCall&);

struct Simulation {
  int32_t code;
  Handler handler;
  std::string_view meaning;
};

// Each SIMULATED entry in the included list becomes one row, so its handler must be defined above
// this point.
constexpr Simulation kSimulations[] = {
#define SIMULATED(code, handler, meaning) {code, handler, meaning},
#include "runner/simulated_commands.def"
#undef SIMULATED
};

Handler handlerOf(int32_t code) {
  for (const Simulation& s : kSimulations)
    if (s.code == code) return s.handler;
  return nullptr;
}

}  // namespace

std::vector<SimulatedCommand> simulatedCommands() {
  std::vector<SimulatedCommand> list;
  for (const Simulation& s : kSimulations) list.push_back({s.code, s.meaning});
  return list;
}

std::string_view builtinNameOf(int32_t code) {
  const BuiltinCommand* record = recordOf(code);
  return record == nullptr ? std::string_view() : std::string_view(record->name);
}

void callBuiltin(Machine& m, int32_t code) {
  Handler handler = handlerOf(code);
  const BuiltinCommand* record = recordOf(code);
  // Decided before any argument is taken, so the stack is still as the caller left it when the run
  // stops here.
  if (handler == nullptr) {
    m.status = RunStatus::notSimulated;
    std::string_view name = builtinNameOf(code);
    m.fault = "built-in " + std::to_string(code) + (name.empty() ? "" : " " + std::string(name)) +
              " is not simulated";
    return;
  }
  BuiltinCall call;
  // Used for a code that has a handler but no record, so handlers can read call.record without a
  // null test. It is static, so the pointer stays valid.
  static constexpr BuiltinCommand kUnnamed{0, "", 0, 0, 0, 0, 0, nullptr, nullptr};
  call.record = record != nullptr ? record : &kUnnamed;
  if (!takeArguments(m, call)) return;
  handler(m, call);
}

}  // namespace orc
