// The machine's address space, value stack and frames: every access goes
// through memoryAt, which checks it against the one region it falls in.
#include <algorithm>
#include <cstdio>

#include "lex/key_names.h"
#include "runner/machine.h"

namespace orc {
namespace {

std::string hexAddress(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", address);
  return text;
}

// `size` bytes at `offset` of a region of `regionSize` bytes.
bool inside(uint32_t offset, uint32_t size, size_t regionSize) {
  // Comparing `size` with what is left, instead of adding it to `offset`, keeps a huge offset or
  // size from wrapping round to a small sum; the first test keeps the subtraction from going below
  // zero.
  return offset <= regionSize && size <= regionSize - offset;
}

uint32_t resultAddress(uint32_t slot) { return kResultBase + slot * kResultSlotSize; }

// Only marks the slot dead and reusable; the caller must also drop its entry from `m.results`.
void freeResult(Machine& m, uint32_t slot) {
  m.resultAlive[slot] = 0;
  m.freeResults.push_back(slot);
}

// True while the code can still reach the result: its address is in the
// accumulator or among the values the current body has pushed.
bool reachable(Machine& m, uint32_t address) {
  if (m.acc == address) return true;
  if (m.frames.empty()) return false;
  const Frame& f = m.frames.back();
  // The stack grows downwards, so the body's pushed values lie from `m.sp` up to the lower end of
  // its locals.
  uint32_t floor = f.framePosition - static_cast<uint32_t>(f.localBytes);
  if (floor < m.sp) return false;
  for (uint32_t at = m.sp; at + 4 <= floor; at += 4) {
    const uint8_t* word = m.stack.data() + (at - kStackBase);
    if ((word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24) == address) return true;
  }
  // A scan that finds nothing is charged as steps, so that searching a deep stack counts towards
  // the step limit.
  m.steps += (floor - m.sp) / 4 / kCharactersPerStep;
  return false;
}

// Frees the current body's newest result strings that the code can no
// longer reach (the newest first: an older one stays while a newer one is
// alive above it).
void collectResults(Machine& m) {
  // Entries of a shallower depth belong to callers, whose pushed values `reachable` does not scan,
  // so the loop stops at them.
  while (!m.results.empty() && m.results.back().frameDepth >= m.frames.size() &&
         !reachable(m, resultAddress(m.results.back().slot))) {
    freeResult(m, m.results.back().slot);
    m.results.pop_back();
  }
}

}  // namespace

void raiseFault(Machine& m, std::string what) {
  // The first fault wins: helpers may carry on after a failure without replacing the message that
  // explains it.
  if (m.status != RunStatus::running) return;
  m.status = RunStatus::fault;
  m.fault = std::move(what);
}

bool running(const Machine& m) { return m.status == RunStatus::running; }

// The address alone picks the region, and the whole range must fit in it, so an access that runs
// over a region's end faults. An empty span means a fault or a size of zero. The span points into
// the machine's vectors: one into the result strings must not be kept across `editorString`, which
// may resize them.
std::span<uint8_t> memoryAt(Machine& m, uint32_t address, uint32_t size) {
  if (address < kStackBase) {
    if (inside(address, size, m.code.size())) return std::span<uint8_t>(m.code).subspan(address, size);
  } else if (address < kConfigBase) {
    if (inside(address - kStackBase, size, m.stack.size()))
      return std::span<uint8_t>(m.stack).subspan(address - kStackBase, size);
  } else if (address < kResultBase) {
    if (inside(address - kConfigBase, size, m.config.size()))
      return std::span<uint8_t>(m.config).subspan(address - kConfigBase, size);
  } else {
    uint32_t slot = (address - kResultBase) / kResultSlotSize;
    uint32_t offset = (address - kResultBase) % kResultSlotSize;
    // The offset is checked against a single slot, so no access runs on into the neighbouring
    // string, and a freed slot faults.
    if (slot < m.resultAlive.size() && m.resultAlive[slot] != 0 && inside(offset, size, kResultSlotSize))
      return std::span<uint8_t>(m.resultBytes).subspan(size_t{slot} * kResultSlotSize + offset, size);
  }
  raiseFault(m, "address " + hexAddress(address) + " (" + std::to_string(size) + " bytes) outside memory");
  return {};
}

// Reads little-endian. A failed read gives 0, which is also a valid value, so only `running` tells
// them apart.
uint32_t load32(Machine& m, uint32_t address) {
  std::span<uint8_t> bytes = memoryAt(m, address, 4);
  if (bytes.empty()) return 0;
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void store32(Machine& m, uint32_t address, uint32_t value) {
  std::span<uint8_t> bytes = memoryAt(m, address, 4);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint8_t load8(Machine& m, uint32_t address) {
  std::span<uint8_t> bytes = memoryAt(m, address, 1);
  return bytes.empty() ? 0 : bytes[0];
}

// A string is a two-byte little-endian length and then its characters: 1, 0, 'x' reads as "x". A
// length that runs past the region faults and gives an empty string.
std::string readString(Machine& m, uint32_t address) {
  std::span<uint8_t> head = memoryAt(m, address, 2);
  if (head.empty()) return {};
  uint32_t length = head[0] | head[1] << 8;
  std::span<uint8_t> text = memoryAt(m, address + 2, length);
  return std::string(text.begin(), text.end());
}

// `capacity` counts characters without the two length bytes; longer text is cut silently. The full
// range is checked before the first byte is written, so a fault leaves memory unchanged.
void writeString(Machine& m, uint32_t address, std::string_view text, uint32_t capacity) {
  uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(text.size()), capacity);
  std::span<uint8_t> bytes = memoryAt(m, address, 2 + length);
  if (bytes.empty()) return;
  bytes[0] = static_cast<uint8_t>(length);
  bytes[1] = static_cast<uint8_t>(length >> 8);
  std::copy_n(text.begin(), length, bytes.begin() + 2);
}

uint32_t editorString(Machine& m, std::string_view text) {
  // Collecting first means the limit counts only strings that could not be freed. A returned
  // address must therefore reach the accumulator or the stack before the next call, or its slot
  // may be reused.
  collectResults(m);
  if (m.results.size() >= kResultSlotLimit) {
    raiseFault(m, "more than " + std::to_string(kResultSlotLimit) + " result strings in use");
    return 0;
  }
  uint32_t slot = 0;
  if (!m.freeResults.empty()) {
    slot = m.freeResults.back();
    m.freeResults.pop_back();
  } else {
    slot = static_cast<uint32_t>(m.resultAlive.size());
    m.resultAlive.push_back(0);
    m.resultBytes.resize(m.resultBytes.size() + kResultSlotSize);
  }
  // The slot must be alive before `writeString`, since `memoryAt` refuses dead slots.
  m.resultAlive[slot] = 1;
  m.results.push_back(ResultString{slot, m.frames.size()});
  uint32_t address = resultAddress(slot);
  writeString(m, address, text, kResultSlotSize - 2);
  return address;
}

// Drops the results of bodies deeper than `depth`, except one whose address is in the accumulator:
// that is the return value, and it passes to `depth`. With entries at depths 1, 2, 2, `depth` 1
// and the last in the accumulator, the middle one is freed and the last is kept at depth 1.
void releaseResults(Machine& m, size_t depth) {
  size_t kept = m.results.size();
  while (kept > 0 && m.results[kept - 1].frameDepth > depth) --kept;
  std::vector<ResultString> handed;
  for (size_t i = kept; i < m.results.size(); ++i) {
    if (resultAddress(m.results[i].slot) == m.acc) handed.push_back(ResultString{m.results[i].slot, depth});
    else freeResult(m, m.results[i].slot);
  }
  m.results.resize(kept);
  m.results.insert(m.results.end(), handed.begin(), handed.end());
}

TextBuffer& currentBuffer(Machine& m) { return m.buffers[m.current]; }

void chargeCharacters(Machine& m, size_t characters) { m.steps += characters / kCharactersPerStep; }

// The total spans all the buffers, so an edit that succeeded in its own buffer can still end the
// run here.
bool editDone(Machine& m, Edit edit) {
  size_t total = 0;
  for (const TextBuffer& b : m.buffers) total += b.textBytes;
  switch (edit) {
    case Edit::lineTooLong:
      raiseFault(m, "a line longer than " + std::to_string(kLineLengthLimit) + " characters");
      return false;
    case Edit::tooManyLines:
      raiseFault(m, "a buffer of more than " + std::to_string(m.lineLimit) + " lines");
      return false;
    default: break;
  }
  if (total > m.textByteLimit)
    raiseFault(m, "more than " + std::to_string(m.textByteLimit) + " characters in the buffers");
  return edit == Edit::done && running(m);
}

bool withinStepLimit(Machine& m) {
  // Bulk charges can carry `steps` past the limit without ever equalling it, hence the ordering
  // test.
  if (m.steps < m.stepLimit) return true;
  raiseFault(m, "more than " + std::to_string(m.stepLimit) + " steps");
  return false;
}

bool scriptKeyIs(const ScriptItem& item, std::string_view name) {
  return item.isKey && item.key == parseKeyName(name).code;
}

// Each call uses up one item, and `scriptNext` also tells `finish` how many were left over.
const ScriptItem* nextScripted(Machine& m, std::string_view asker) {
  if (m.scriptNext < m.script.size()) return &m.script[m.scriptNext++];
  raiseFault(m, "no scripted answer left for " + std::string(asker));
  return nullptr;
}

void printText(Machine& m, std::string_view text) {
  // Tested before anything is written, so text that would pass the limit is dropped whole. The
  // count also covers text handed to `m.print`, which never enters `m.output`.
  if (m.outputBytes + text.size() > kOutputLimit) return raiseFault(m, "more output than a run may print");
  m.outputBytes += text.size();
  chargeCharacters(m, text.size());
  if (m.print) m.print(text);
  else m.output += text;
}

void push(Machine& m, uint32_t value) {
  if (m.sp - kStackBase < 4) {
    raiseFault(m, "stack overflow");
    return;
  }
  m.sp -= 4;
  store32(m, m.sp, value);
}

uint32_t pop(Machine& m) {
  // The floor is the lower end of the locals, or the top of the stack without a frame, so a pop
  // cannot eat into locals.
  uint32_t floor = m.frames.empty() ? kStackBase + kStackSize : m.frames.back().framePosition -
                                                                   static_cast<uint32_t>(m.frames.back().localBytes);
  if (m.sp + 4 > floor) {
    raiseFault(m, "pop from an empty stack");
    return 0;
  }
  uint32_t value = load32(m, m.sp);
  m.sp += 4;
  return value;
}

uint32_t frameAddress(Machine& m, int32_t offset, uint32_t size) {
  const Frame& f = m.frames.back();
  // Locals lie below the frame position and parameters above the frame link. With 4 bytes of
  // locals, offset -4 and size 4 end exactly at 0 and pass; -8 starts too low, and -2 would run
  // into the link.
  bool local = offset < 0 && offset >= -f.localBytes && offset + static_cast<int32_t>(size) <= 0;
  bool parameter = offset >= kFrameLinkSize && offset + static_cast<int32_t>(size) <= kFrameLinkSize + f.paramBytes;
  if (!local && !parameter) {
    raiseFault(m, "frame offset " + std::to_string(offset) + " outside the frame (" + std::to_string(f.localBytes) +
                      " bytes of locals, " + std::to_string(f.paramBytes) + " of parameters)");
    return 0;
  }
  return f.framePosition + static_cast<uint32_t>(offset);
}

}  // namespace orc
