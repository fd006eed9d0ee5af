#pragma once
// Little-endian numbers in byte records. Every multi-byte number that goes
// into an output file is written through these, never by copying a host
// struct; the readers serve the tools that take such files apart. Callers
// check the record's bounds; the helpers only place the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orc {

// Writes the low 16 bits of `value` at `at`.
constexpr void patchU16(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes the 32 bits of `value` (two's complement for a negative one) at `at`.
constexpr void patchI32(std::span<uint8_t> bytes, size_t at, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Appends the low 16 bits of `value`.
inline void putU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends the 32 bits of `value`.
inline void putI32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

constexpr uint16_t getU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

constexpr int16_t getI16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int16_t>(getU16(bytes, at));
}

constexpr uint32_t getU32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

constexpr int32_t getI32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int32_t>(getU32(bytes, at));
}

}  // namespace orc
