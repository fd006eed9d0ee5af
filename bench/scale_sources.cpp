#include "scale_sources.h"

#include <array>

namespace orc::bench {
namespace {

using Unit = void (*)(std::string& out, size_t index);

std::string number(size_t value) { return std::to_string(value); }

// Statements of Main's body, one unit each.
void loopUnit(std::string& out, size_t i) {
  out += "    while total < " + number(i % 97) + "\n        total = total + 1\n    endwhile\n";
}
void ifUnit(std::string& out, size_t i) {
  out += "    if total == " + number(i % 97) + "\n        total = total + 2\n    endif\n";
}
void gotoUnit(std::string& out, size_t i) {
  out += "    goto skip" + number(i) + "\n    Up()\nskip" + number(i) + ":\n";
}
void includeUnit(std::string& out, size_t) { out += "#include \"part.s\"\n"; }
// Conditions of and, or and not, loops left by break and continue, and a
// goto onto a jump: jumps that land on jumps.
void mixedUnit(std::string& out, size_t i) {
  std::string n = number(i % 89);
  out += "    if total > " + n + " and total < 90 or not (total == 7)\n        total = total + 1\n";
  out += "    elseif total == " + n + "\n        goto next" + number(i) + "\n    endif\n";
  out += "    while total < 50 and not (total == " + n + ")\n        total = total + 2\n";
  out += "        if total == 11\n            break\n        elseif total == 13\n            continue\n        endif\n";
  out += "    endwhile\nnext" + number(i) + ":\n    repeat\n        total = total - 1\n";
  out += "    until total < 10 or total == " + n + "\n";
}

// Main's body, made of `count` units.
std::string mainWith(Unit unit, size_t count) {
  std::string out = "proc Main()\n    integer total = 0\n";
  for (size_t i = 0; i < count; ++i) unit(out, i);
  out += "    Message(total)\nend\n";
  return out;
}

std::string caseArms(size_t count) {
  std::string out = "proc Main()\n    integer total = 0\n    case total\n";
  for (size_t i = 0; i < count; ++i) out += "        when " + number(i) + "\n            total = total + 3\n";
  out += "    endcase\n    Message(total)\nend\n";
  return out;
}

std::string nesting(size_t count) {
  std::string out = "proc Main()\n    integer total = 0\n";
  for (size_t i = 0; i < count; ++i) out += "    if total <> " + number(i) + "\n        total = total + 1\n";
  for (size_t i = 0; i < count; ++i) out += "    endif\n";
  out += "    Message(total)\nend\n";
  return out;
}

// An entity kind declared forward: its declaration, its use in Main and its
// definition, each around the entity's number.
struct ForwardKind {
  std::string_view declare, declareEnd, use, useEnd, define, defineEnd;
};

constexpr ForwardKind kForwardProc{"forward proc Work", "()", "Work", "()", "proc Work", "()\n    Up()\nend"};
constexpr ForwardKind kForwardMenu{"forward menu Pick", "()", "Pick", "()", "menu Pick", "()\n    \"&Item\", Up()\nend"};
constexpr ForwardKind kForwardKeydef{"forward keydef Keys", "", "Enable(Keys", ")", "keydef Keys",
                                     "\n    <Ctrl A> Up()\nend"};

void appendNumbered(std::string& out, std::string_view before, size_t i, std::string_view after) {
  out += before;
  out += number(i);
  out += after;
  out += '\n';
}

// `count` entities of one kind declared forward, used in Main before they
// are defined, then defined: every use waits for its entity's place.
std::string forwardEntities(size_t count, const ForwardKind& kind) {
  std::string out;
  for (size_t i = 0; i < count; ++i) appendNumbered(out, kind.declare, i, kind.declareEnd);
  out += "proc Main()\n";
  for (size_t i = 0; i < count; ++i) appendNumbered(out, std::string("    ") + std::string(kind.use), i, kind.useEnd);
  out += "end\n";
  for (size_t i = 0; i < count; ++i) appendNumbered(out, kind.define, i, kind.defineEnd);
  return out;
}

std::string globals(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += "integer value" + number(i) + " = " + number(i) + "\n";
  out += "proc Main()\n    integer total = 0\n";
  for (size_t i = 0; i < count; ++i) out += "    total = total + value" + number(i) + "\n";
  out += "    Message(total)\nend\n";
  return out;
}

}  // namespace

// The limits were found by compiling count + 1: nesting stops at the
// recursion limit, case arms at the 32 KB jump range of the case's first
// test, menus and the mix at the code buffer, keydefs at the key-table
// section.
ScaleLimit scaleLimit(std::string_view dimension) {
  if (dimension == "nesting") return {256, true};
  if (dimension == "case-arms") return {1645, true};
  if (dimension == "menus") return {1752, true};
  if (dimension == "keydefs") return {584, true};
  if (dimension == "mixed") return {520, true};
  if (dimension == "gotos") return {1000, false};
  return {3000, false};
}

ScaleSource generateScaleSource(std::string_view dimension, size_t count) {
  ScaleSource source;
  if (dimension == "loops") source.main = mainWith(loopUnit, count);
  if (dimension == "ifs") source.main = mainWith(ifUnit, count);
  if (dimension == "mixed") source.main = mainWith(mixedUnit, count);
  if (dimension == "case-arms") source.main = caseArms(count);
  if (dimension == "nesting") source.main = nesting(count);
  if (dimension == "gotos") source.main = mainWith(gotoUnit, count);
  if (dimension == "forward-procs") source.main = forwardEntities(count, kForwardProc);
  if (dimension == "globals") source.main = globals(count);
  if (dimension == "menus") source.main = forwardEntities(count, kForwardMenu);
  if (dimension == "keydefs") source.main = forwardEntities(count, kForwardKeydef);
  if (dimension == "includes") {
    source.main = mainWith(includeUnit, count);
    source.part = "    total = total + 1  // one statement, read once per include\n";
  }
  source.bytesRead = source.main.size() + count * source.part.size();
  return source;
}

}  // namespace orc::bench
