#include "runner/run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

// What keyBodyAddress gives for a key bound to built-in n: this less n.
constexpr int32_t kBoundToBuiltin = -1000;

// The body bound to `key` in the first level of the first table of the
// key-table section (the source's own key assignments), or -1. A value
// from 256 up is a code position plus 256; a lower value is a built-in's
// code, given as kBoundToBuiltin less the code.
int32_t keyBodyAddress(std::span<const uint8_t> section, std::string_view literal) {
  std::string_view text = literal;
  if (text.size() >= 2 && text.front() == '<' && text.back() == '>') text = text.substr(1, text.size() - 2);
  KeyParse key = parseKeyName(text);
  if ((key.status & kKeyInvalid) != 0 || section.size() < 2 + 4 + 1 || fieldU16(section, 0) == 0) return -1;
  size_t tableSize = fieldU16(section, 2) & 0x7FFFu;
  if (tableSize < 4 || tableSize > section.size() - 2) return -1;
  std::span<const uint8_t> level = section.subspan(6, tableSize - 4);
  size_t nameBytes = std::max<size_t>(level[0], 1);
  if (level.size() < 1 + nameBytes + 2) return -1;
  size_t count = fieldU16(level, 1 + nameBytes);
  size_t keysAt = 3 + nameBytes;
  if ((level.size() - keysAt) / 6 < count) return -1;
  for (size_t i = 0; i < count; ++i) {
    if (fieldU16(level, keysAt + 2 * i) != key.code) continue;
    int32_t value = fieldI32(level, keysAt + 2 * count + 4 * i);
    if (value >= 0 && value < 256) return kBoundToBuiltin - value;
    return value >= 256 && value < 256 + 0x10000 ? value - 256 : -1;
  }
  return -1;
}

// The code position of the body to run, or an error text.
std::string entryAddress(const MacroFile& file, const RunOptions& options, int32_t& address) {
  if (!options.key.empty()) {
    address = keyBodyAddress(file.keyTables, options.key);
    if (address <= kBoundToBuiltin) {
      std::string_view name = builtinNameOf(kBoundToBuiltin - address);
      return "the key " + options.key + " is bound to the built-in " + std::string(name.empty() ? "command" : name) +
             ", not to a body";
    }
    return address < 0 ? "no body is bound to the key " + options.key : "";
  }
  if (!options.entry.empty()) {
    address = publicAddress(file.publics, options.entry);
    return address < 0 ? "no public procedure " + options.entry : "";
  }
  address = fieldI32(file.head, kEntryAddressOffset);
  return address < 0 ? "no Main procedure" : "";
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

RunOutcome finish(Machine& m, const RunOptions& options) {
  RunOutcome outcome;
  outcome.output = std::move(m.output);
  if (m.status == RunStatus::finished) {
    if (options.printBuffer) outcome.output += bufferText(m.text);
    return outcome;
  }
  outcome.exitCode = m.status == RunStatus::notSimulated ? kRunNotSimulated : kRunFault;
  outcome.error = m.fault;
  outcome.offset = m.instructionStart;
  return outcome;
}

}  // namespace

RunOutcome runMacro(std::span<const uint8_t> bytes, const RunOptions& options) {
  MacroFile file;
  RunOutcome failed;
  failed.exitCode = kRunFault;
  failed.error = readMacroFile(bytes, file);
  int32_t entry = -1;
  if (failed.error.empty()) failed.error = entryAddress(file, options, entry);
  if (failed.error.empty() && static_cast<size_t>(entry) >= file.code.size()) {
    failed.error = "the entry lies outside the code";
    failed.offset = entry;
  }
  if (!failed.error.empty()) return failed;
  Machine m;
  m.code.assign(file.code.begin(), file.code.end());
  if (file.head.size() == kConfigAreaSize) std::copy(file.head.begin(), file.head.end(), m.config.begin());
  else m.config = kDefaultConfigArea;
  loadText(m.text, options.text);
  m.sp -= kFrameLinkSize;  // the entry body's frame, as if it had been called
  m.frames.push_back(Frame{m.sp, 0, 0, 0});
  m.pc = static_cast<uint32_t>(entry);
  for (uint64_t steps = 0; running(m); ++steps) {
    if (steps == options.maxSteps) {
      m.instructionStart = m.pc;
      raiseFault(m, "more than " + std::to_string(options.maxSteps) + " steps");
      break;
    }
    if (options.trace) traceStep(m, options);
    step(m);
  }
  return finish(m, options);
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

}  // namespace orc
