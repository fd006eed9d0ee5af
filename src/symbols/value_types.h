#pragma once
// Value types and data-type bits: the vocabulary in which symbols, built-in
// commands, expressions and calls speak of values. Every room may use it.
#include <cstdint>

namespace orc {

// Value types: the low 6 bits of a variable's data type, and the result types
// of the built-in commands. Bit 0x10 is the numeric class, 0x20 the string
// class; 0 is "no value" (a call of something that returns nothing).
inline constexpr int32_t kTypeNone = 0;
inline constexpr int32_t kTypeTruth = 0x11;    // 0 or 1
inline constexpr int32_t kTypeInteger = 0x12;  // 32-bit signed
inline constexpr int32_t kTypeChar = 0x24;     // the accumulator holds the code 0..255
inline constexpr int32_t kTypeString = 0x28;   // the accumulator holds the string's address
inline constexpr int32_t kClassNumeric = 0x10;
inline constexpr int32_t kClassString = 0x20;
inline constexpr int32_t kClassBits = 0x30;
inline constexpr int32_t kValueTypeBits = 0x3F;

// Data type bits of variables that change the code.
inline constexpr int32_t kTypeArray = 0x200;        // integer array (".si" sources only)
inline constexpr int32_t kTypeAddressSlot = 0x400;  // the slot holds the value's address
inline constexpr int32_t kByReference = 0x800;      // a by-reference parameter

}  // namespace orc
