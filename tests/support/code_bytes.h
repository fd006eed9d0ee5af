#pragma once
// Expected code bytes, spelt out in tests.
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/opcodes.h"

namespace orc {

using Bytes = std::vector<uint8_t>;

inline Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An inline string: LDLITSTR, the length word, the text.
inline Bytes literal(std::string_view text, bool withOpcode = true) {
  Bytes out;
  out.reserve(text.size() + 3);
  if (withOpcode) out.push_back(LDLITSTR);
  out.push_back(static_cast<uint8_t>(text.size()));
  out.push_back(static_cast<uint8_t>(text.size() >> 8));
  for (char ch : text) out.push_back(static_cast<uint8_t>(ch));
  return out;
}

// The bytes as hexadecimal words, so that a mismatch shows where it lies.
inline std::string hex(const Bytes& bytes) {
  std::ostringstream out;
  for (uint8_t b : bytes) out << std::hex << static_cast<int>(b) << ' ';
  return out.str();
}

}  // namespace orc
