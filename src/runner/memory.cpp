// The machine's address space, value stack and frames: every access goes
// through memoryAt, which checks it against the one region it falls in.
#include <algorithm>
#include <cstdio>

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
  // Subtracting only after offset <= regionSize is known keeps the test free of wraparound, which
  // offset + size could suffer in 32 bits. In the 262144-byte stack, offset 262140 with size 4
  // passes, and 262141 fails because 3 bytes are left.
  return offset <= regionSize && size <= regionSize - offset;
}

}  // namespace

// Nothing is thrown: the caller carries on after a fault, so results computed afterwards are
// placeholders and `status` is what tells. A run that has already ended keeps its status and
// message.
void raiseFault(Machine& m, std::string what) {
  if (m.status != RunStatus::running) return;
  m.status = RunStatus::fault;
  m.fault = std::move(what);
}

bool running(const Machine& m) { return m.status == RunStatus::running; }

// The address picks the region by range, then its offset is checked against the region's real
// size, so the gaps between regions fault too: 0x00140000 falls in the stack's range, but its
// offset equals the stack size. A size of 0 there gives an empty span without a fault.
std::span<uint8_t> memoryAt(Machine& m, uint32_t address, uint32_t size) {
  if (address < kStackBase) {
    if (inside(address, size, m.code.size())) return std::span<uint8_t>(m.code).subspan(address, size);
  } else if (address < kConfigBase) {
    if (inside(address - kStackBase, size, m.stack.size()))
      return std::span<uint8_t>(m.stack).subspan(address - kStackBase, size);
  } else if (address < kScratchBase) {
    if (inside(address - kConfigBase, size, m.config.size()))
      return std::span<uint8_t>(m.config).subspan(address - kConfigBase, size);
  } else if (inside(address - kScratchBase, size, m.scratch.size())) {
    return std::span<uint8_t>(m.scratch).subspan(address - kScratchBase, size);
  }
  raiseFault(m, "address " + hexAddress(address) + " (" + std::to_string(size) + " bytes) outside memory");
  return {};
}

uint32_t load32(Machine& m, uint32_t address) {
  std::span<uint8_t> bytes = memoryAt(m, address, 4);
  if (bytes.empty()) return 0;
  // Low byte first. The top byte is widened to unsigned before its shift, since a promoted int
  // would shift into the sign bit.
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

std::string readString(Machine& m, uint32_t address) {
  std::span<uint8_t> head = memoryAt(m, address, 2);
  if (head.empty()) return {};
  uint32_t length = head[0] | head[1] << 8;
  // The text is checked separately from its length word, so a length that reaches past the region
  // faults and gives an empty string.
  std::span<uint8_t> text = memoryAt(m, address + 2, length);
  return std::string(text.begin(), text.end());
}

void writeString(Machine& m, uint32_t address, std::string_view text, uint32_t capacity) {
  uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(text.size()), capacity);
  // Length word and characters are checked as one block, so a write that does not fit changes
  // nothing.
  std::span<uint8_t> bytes = memoryAt(m, address, 2 + length);
  if (bytes.empty()) return;
  bytes[0] = static_cast<uint8_t>(length);
  bytes[1] = static_cast<uint8_t>(length >> 8);
  std::copy_n(text.begin(), length, bytes.begin() + 2);
}

uint32_t editorString(Machine& m, std::string_view text) {
  // Slots are 1026 bytes apart, so the third call returns 0x00300804. The ninth call reuses the
  // first slot, which limits how long a returned address keeps its text.
  uint32_t address = kScratchBase + m.nextScratch * kScratchSlotSize;
  m.nextScratch = (m.nextScratch + 1) % kScratchSlots;
  writeString(m, address, text, kScratchSlotSize - 2);
  return address;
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
  // Values pushed by the current body lie below its locals, so their lower edge is where its stack
  // is empty. With framePosition 0x13FFF4 and 8 bytes of locals the floor is 0x13FFEC: a pop at sp
  // 0x13FFE8 works, the next one faults.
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

// Needs a frame on `frames`. The whole item must fit: with 4 bytes of locals, offset -4 takes 4
// bytes but -2 does not, and offsets 0 to 11 are refused. The 0 returned on a fault is itself an
// address in the code image, so only the status shows failure.
uint32_t frameAddress(Machine& m, int32_t offset, uint32_t size) {
  const Frame& f = m.frames.back();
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
