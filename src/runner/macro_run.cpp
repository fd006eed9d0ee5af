#include "runner/macro_run.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <new>

#include "lex/key_names.h"
#include "readers/dump.h"
#include "readers/macro_reader.h"
#include "runner/builtins.h"
#include "runner/machine.h"

namespace orc {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The address of the public procedure `name`, or -1.
int32_t publicAddress(std::span<const uint8_t> table, std::string_view name) {
  if (table.size() < 4) return -1;
  size_t count = fieldU16(table, 2);
  size_t at = 4;
  for (size_t i = 0; i < count && table.size() - at >= 14; ++i) {
    size_t nameLength = table[at + 13];
    if (table.size() - at - 14 < nameLength) return -1;
    std::string_view entry(reinterpret_cast<const char*>(table.data() + at + 14), nameLength);
    if (sameName(entry, name)) return fieldU16(table, at + 2);
    at += 2 + fieldU16(table, at);
  }
  return -1;
}

// What a key of the source's own key table runs.
struct Binding {
  enum Kind { none, prefix, builtin, body } kind = none;
  int32_t value = 0;  // the built-in's code, the body's code position, the second level's offset
};

// The binding of `key` in the level at `offset` of the first level `table`
// (the first table of the key-table section: the source's own keys).
Binding levelBinding(std::span<const uint8_t> table, size_t offset, uint16_t key) {
  if (offset >= table.size()) return {};
  std::span<const uint8_t> level = table.subspan(offset);
  // The length byte counts the name as the editor shows it; the stored
  // name is shorter (a modifier is one byte) and ends with a zero byte.
  size_t nameEnd = 1;
  while (nameEnd < level.size() && level[nameEnd] != 0) ++nameEnd;
  size_t nameBytes = nameEnd + 1;
  if (level.size() < nameBytes + 2) return {};
  size_t count = fieldU16(level, nameBytes);
  size_t keysAt = nameBytes + 2;
  if ((level.size() - keysAt) / 6 < count) return {};
  for (size_t i = 0; i < count; ++i) {
    if (fieldU16(level, keysAt + 2 * i) != key) continue;
    uint32_t value = static_cast<uint32_t>(fieldI32(level, keysAt + 2 * count + 4 * i));
    if ((value & 0x80000000u) != 0) return {Binding::prefix, static_cast<int32_t>(value & 0x7FFFFFFFu)};
    if (value < 256) return {Binding::builtin, static_cast<int32_t>(value)};
    if (value < 256 + 0x10000) return {Binding::body, static_cast<int32_t>(value - 256)};
    return {};
  }
  return {};
}

// The first level of the table whose 4-byte head is at `offset` of the
// key-table section (2: the source's own table), empty when there is none.
std::span<const uint8_t> keyTableAt(std::span<const uint8_t> section, size_t offset) {
  if (section.size() < 6 || fieldU16(section, 0) == 0 || offset < 2 || offset > section.size() - 4) return {};
  size_t tableSize = fieldU16(section, offset) & 0x7FFFu;
  if (tableSize < 4 || tableSize > section.size() - offset) return {};
  return section.subspan(offset + 4, tableSize - 4);
}

// The table a key is looked up in: the most recently enabled keydef table
// that binds it, else the source's own.
std::span<const uint8_t> tableForKey(const Machine& m, std::span<const uint8_t> section, uint16_t key) {
  for (size_t i = m.enabledKeyTables.size(); i-- > 0;) {
    std::span<const uint8_t> table = keyTableAt(section, m.enabledKeyTables[i]);
    if (levelBinding(table, 0, key).kind != Binding::none) return table;
  }
  return keyTableAt(section, 2);
}

// The instruction about to run as the listing shows it, the accumulator and
// the top of the stack ("-" while the body has pushed nothing).
void traceStep(Machine& m, const RunOptions& options) {
  const Frame& f = m.frames.back();
  bool pushed = m.sp + 4 <= f.framePosition - static_cast<uint32_t>(f.localBytes);
  char state[64];
  if (pushed)
    std::snprintf(state, sizeof state, "  acc=%d top=%d", static_cast<int32_t>(m.acc),
                  static_cast<int32_t>(load32(m, m.sp)));
  else
    std::snprintf(state, sizeof state, "  acc=%d top=-", static_cast<int32_t>(m.acc));
  std::string line = listInstruction(m.code, m.pc);
  line.resize(std::max<size_t>(line.size(), 48), ' ');
  options.trace(line + state + "\n");
}

// The key as a source writes it: "<Ctrl K>".
std::string keyLabel(uint16_t code) {
  std::string name;
  keyName(code, name);
  std::string label;
  label.reserve(name.size() + 2);
  label.push_back('<');
  label.append(name);
  label.push_back('>');
  return label;
}

using Clock = std::chrono::steady_clock;

// A run in progress: the machine, the options and when it started.
struct Session {
  Machine m;
  const RunOptions& options;
  Clock::time_point started = Clock::now();
  uint32_t sinceClock = 0;  // instructions since the clock was read
};

// A fault of the run's set-up, before any instruction of the body ran.
void setupFault(Machine& m, std::string what) {
  raiseFault(m, std::move(what));
  m.faultAtInstruction = false;
}

// The step and time limits, checked before each instruction (the clock
// every few thousand steps).
bool withinLimits(Session& s) {
  Machine& m = s.m;
  if (m.steps >= m.stepLimit) {
    m.instructionStart = m.pc;
    return withinStepLimit(m);
  }
  if (s.options.timeLimitMs != 0 && ++s.sinceClock == 4096) {
    s.sinceClock = 0;
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.started).count();
    if (static_cast<uint64_t>(spent) > s.options.timeLimitMs) {
      m.instructionStart = m.pc;
      raiseFault(m, "more than " + std::to_string(s.options.timeLimitMs) + " ms");
      return false;
    }
  }
  return true;
}

// Runs the body at code position `address` as if it had been called, until
// it returns; true when it did.
bool runBody(Session& s, int32_t address) {
  Machine& m = s.m;
  if (address < 0 || static_cast<size_t>(address) >= m.code.size()) {
    m.instructionStart = static_cast<uint32_t>(std::max(address, 0));
    raiseFault(m, "the entry lies outside the code");
    return false;
  }
  uint32_t base = m.sp;
  m.sp -= kFrameLinkSize;  // the body's frame, as if it had been called
  m.frames.push_back(Frame{m.sp, 0, 0, 0});
  m.pc = static_cast<uint32_t>(address);
  while (running(m) && withinLimits(s)) {
    if (s.options.trace) traceStep(m, s.options);
    ++m.steps;
    step(m);
  }
  if (m.status != RunStatus::finished) return false;
  m.status = RunStatus::running;
  m.frames.clear();
  releaseResults(m, 0);
  m.sp = base;
  return true;
}

// Presses the keys one after another: each runs what it is bound to (a
// prefix key takes the next key as its second).
bool pressKeys(Session& s, std::span<const uint8_t> section, const std::vector<uint16_t>& keys) {
  Machine& m = s.m;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::span<const uint8_t> table = tableForKey(m, section, keys[i]);
    Binding binding = levelBinding(table, 0, keys[i]);
    std::string name = keyLabel(keys[i]);
    if (binding.kind == Binding::prefix && i + 1 < keys.size()) {
      ++i;
      name += keyLabel(keys[i]);
      binding = levelBinding(table, static_cast<size_t>(binding.value), keys[i]);
    }
    if (binding.kind == Binding::prefix) setupFault(m, "the key " + name + " starts two-key sequences: press the second key too");
    if (binding.kind == Binding::none) setupFault(m, "no body is bound to the key " + name);
    if (!running(m)) return false;
    if (binding.kind == Binding::body && !runBody(s, binding.value)) return false;
    if (binding.kind == Binding::builtin) {
      ++m.steps;
      callBuiltin(m, binding.value);
      if (!running(m)) return false;
    }
  }
  return true;
}

// True when the cursor and the block lie inside the buffer's lines.
bool placedInside(const TextBuffer& b) {
  auto inside = [&](TextPlace p) {
    return p.line >= 1 && p.line <= lineTotal(b) && p.column >= 1 && p.column <= kLineLengthLimit + 1;
  };
  return inside(b.cursor) && (b.block.kind == BlockKind::none || (inside(b.block.anchor) && inside(b.block.end)));
}

// Loads the buffers the options give; false (and a fault) for one past
// the limits.
bool loadBuffers(Machine& m, const RunOptions& options) {
  m.buffers.assign(1 + options.moreBuffers.size(), TextBuffer{});
  for (size_t i = 0; i < m.buffers.size(); ++i) {
    TextBuffer& b = m.buffers[i];
    b.id = static_cast<int32_t>(i + 1);
    b.lineLimit = m.lineLimit;
    b.name = i == 0 ? options.textName : options.moreBuffers[i - 1].name;
    if (!editDone(m, loadText(b, i == 0 ? options.text : options.moreBuffers[i - 1].text))) return false;
    b.cursor = i == 0 ? options.cursor : options.moreBuffers[i - 1].cursor;
    b.block = i == 0 ? options.block : options.moreBuffers[i - 1].block;
    if (!placedInside(b)) {
      setupFault(m, "the cursor or the block set before the run lies outside buffer " + std::to_string(b.id));
      return false;
    }
  }
  m.nextBufferId = static_cast<int32_t>(m.buffers.size()) + 1;
  return true;
}

// Runs WhenLoaded and then the chosen body or keys.
void runChosen(Session& s, const MacroFile& file) {
  Machine& m = s.m;
  const RunOptions& options = s.options;
  if (!loadBuffers(m, options)) return;
  int32_t whenLoaded = fieldI32(file.head, kEntryAddressOffset + 4);
  if (options.runWhenLoaded && whenLoaded >= 0 && !runBody(s, whenLoaded)) return;
  if (!options.keys.empty()) {
    std::vector<uint16_t> keys;
    std::string error = parseKeyLiterals(options.keys, keys);
    if (!error.empty()) return setupFault(m, error);
    pressKeys(s, file.keyTables, keys);
    return;
  }
  int32_t entry = options.entry.empty() ? fieldI32(file.head, kEntryAddressOffset)
                                        : publicAddress(file.publics, options.entry);
  if (entry < 0) return setupFault(m, options.entry.empty() ? "no Main procedure" : "no public procedure " + options.entry);
  runBody(s, entry);
}

RunOutcome finish(Machine& m, const RunOptions& options) {
  RunOutcome outcome;
  if (running(m)) m.status = RunStatus::finished;
  if (m.status == RunStatus::finished && options.printBuffer) printText(m, bufferText(m.buffers[0]));
  outcome.output = std::move(m.output);
  outcome.buffers = std::move(m.buffers);
  outcome.currentBuffer = m.current;
  outcome.scriptLeft = m.script.size() - m.scriptNext;
  if (m.status == RunStatus::finished) return outcome;
  outcome.exitCode = m.status == RunStatus::notSimulated ? kRunNotSimulated : kRunFault;
  outcome.error = m.fault;
  outcome.offset = m.faultAtInstruction ? int64_t{m.instructionStart} : -1;
  return outcome;
}

RunOutcome failedRun(std::string error) {
  RunOutcome failed;
  failed.exitCode = kRunFault;
  failed.error = std::move(error);
  return failed;
}

}  // namespace

RunOutcome runMacro(std::span<const uint8_t> bytes, const RunOptions& options) {
  MacroFile file;
  std::string error = readMacroFile(bytes, file);
  if (error.empty() && file.layout.settingsOnly) error = "this is a settings file";
  if (!error.empty()) return failedRun(error);
  try {
    Session s{Machine{}, options};
    Machine& m = s.m;
    m.code.assign(file.code.begin(), file.code.end());
    if (file.head.size() == kConfigAreaSize) std::copy(file.head.begin(), file.head.end(), m.config.begin());
    else m.config = kDefaultConfigArea;
    m.print = options.print;
    m.stepLimit = options.maxSteps;
    m.textByteLimit = std::min(options.textByteLimit, kTextByteLimit);
    m.lineLimit = std::clamp(options.lineLimit, 1, kLineCountLimit);
    m.script = options.script;
    m.sandbox = options.sandbox;
    m.platform = options.platform;
    runChosen(s, file);
    return finish(m, options);
  } catch (const std::bad_alloc&) {
    return failedRun("out of memory");
  }
}

std::string runErrorLine(std::string_view fileName, const RunOutcome& outcome) {
  std::string line = "orcrun: " + std::string(fileName) + ": " + outcome.error;
  if (outcome.offset >= 0) {
    char at[24];
    std::snprintf(at, sizeof at, " at 0x%04X", static_cast<unsigned>(outcome.offset));
    line += at;
  }
  return line + "\n";
}

ScriptItem scriptLine(std::string_view line) {
  ScriptItem item;
  if (!line.empty() && line[0] == '\\') {
    item.text = line.substr(1);
    return item;
  }
  std::vector<uint16_t> codes;
  if (!line.empty() && line[0] == '<' && parseKeyLiterals(line, codes).empty() && codes.size() == 1) {
    item.isKey = true;
    item.key = codes[0];
  }
  item.text = line;
  return item;
}

std::string parseKeyLiterals(std::string_view text, std::vector<uint16_t>& codes) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t close = text.find('>', at);
    if (text[at] != '<' || close == std::string_view::npos) return "unknown key " + std::string(text.substr(at));
    std::string_view name = text.substr(at + 1, close - at - 1);
    KeyParse key = parseKeyName(name);
    if ((key.status & kKeyInvalid) != 0) return "unknown key <" + std::string(name) + ">";
    codes.push_back(key.code);
    at = close + 1;
  }
  if (codes.empty()) return "no key given";
  return "";
}

}  // namespace orc
