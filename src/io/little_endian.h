#pragma once
// Fields of fixed records (file headers, the configuration area, help
// heads), little-endian whatever the host. Usable at compile time, so that
// default images are constant data. The caller keeps the offset inside the
// record.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orc {

constexpr void setFieldU16(std::span<uint8_t> record, size_t offset, uint32_t value) {
  record[offset] = static_cast<uint8_t>(value);
  record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

constexpr void setFieldI32(std::span<uint8_t> record, size_t offset, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

constexpr uint16_t fieldU16(std::span<const uint8_t> record, size_t offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

constexpr int32_t fieldI32(std::span<const uint8_t> record, size_t offset) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace orc
