#pragma once
// The instruction set, generated from opcodes.def: the opcode names, the
// record of each instruction (mnemonic, opcode range, operand layout) and a
// decoder for one instruction. The emitters, the jump shortening and the
// disassembler all read this one table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orc {

// What follows an opcode byte; see the header of opcodes.def.
enum class OperandLayout : uint8_t { none, i8, u8, i16, u16, i32, i16u8, text, rel8, rel16, page };

// The opcode bytes by name. BUILTIN is the first byte of the built-in calls
// 0..109, BUILTINPAGE the first of the five page bytes 248..252.
enum Opcode : uint8_t {
#define ORC_OPCODE(name, first, last, layout) name = first,
#include "codegen/opcodes.def"
#undef ORC_OPCODE
};

// The fixup kind of an absolute 16-bit address operand; never an opcode.
inline constexpr int kAddressFixup = 148;
// Built-in codes up to this one are called by a single opcode byte.
inline constexpr int kLastByteBuiltin = 109;
// Built-in codes from 256 on go through a page byte: 247 + (code >> 8).
inline constexpr int kBuiltinPageBase = 247;
inline constexpr int kLastPagedBuiltin = 1535;

struct OpcodeInfo {
  std::string_view mnemonic;
  uint8_t first;  // the opcode range the record covers
  uint8_t last;
  OperandLayout layout;
};

inline constexpr OpcodeInfo kOpcodeTable[] = {
#define ORC_OPCODE(name, first, last, layout) {#name, first, last, OperandLayout::layout},
#include "codegen/opcodes.def"
#undef ORC_OPCODE
};
inline constexpr int kOpcodeRecords = static_cast<int>(std::size(kOpcodeTable));

// Operand bytes that follow the opcode (for `text` the length word only).
constexpr int operandBytes(OperandLayout layout) {
  switch (layout) {
    case OperandLayout::i8: case OperandLayout::u8: case OperandLayout::rel8: case OperandLayout::page:
      return 1;
    case OperandLayout::i16: case OperandLayout::u16: case OperandLayout::rel16: case OperandLayout::text:
      return 2;
    case OperandLayout::i16u8:
      return 3;
    case OperandLayout::i32:
      return 4;
    case OperandLayout::none:
      return 0;
  }
  return 0;
}

namespace detail {

// Records in ascending order with disjoint ranges; 148 covered by none.
constexpr bool opcodeTableIsOrdered() {
  int previousLast = -1;
  for (const OpcodeInfo& info : kOpcodeTable) {
    if (info.first > info.last || info.first <= previousLast) return false;
    if (info.first <= kAddressFixup && kAddressFixup <= info.last) return false;
    previousLast = info.last;
  }
  return true;
}

// For every byte value, the index of the record covering it, or -1.
constexpr std::array<int16_t, 256> buildOpcodeIndex() {
  std::array<int16_t, 256> index{};
  index.fill(-1);
  for (int i = 0; i < kOpcodeRecords; ++i)
    for (int op = kOpcodeTable[i].first; op <= kOpcodeTable[i].last; ++op) index[op] = static_cast<int16_t>(i);
  return index;
}
inline constexpr std::array<int16_t, 256> kOpcodeIndex = buildOpcodeIndex();

}  // namespace detail

static_assert(detail::opcodeTableIsOrdered(), "opcodes.def: records must ascend and not overlap");
static_assert(kOpcodeRecords == 97, "opcodes.def: one record per instruction");
static_assert(JMPS == JMP + 3 && JMPTS == JMPT + 3 && JMPFS == JMPF + 3, "short jumps follow the long ones by 3");
static_assert(kOpcodeTable[0].last == kLastByteBuiltin, "the single-byte built-in calls end at 109");
static_assert(BUILTINPAGE == kBuiltinPageBase + 1 &&
                  (kOpcodeTable[kOpcodeRecords - 1].last - kBuiltinPageBase) * 256 + 255 == kLastPagedBuiltin,
              "page bytes 248..252 reach built-in code 1535");

// The record of an opcode byte, or null for a byte that is never an opcode.
constexpr const OpcodeInfo* opcodeInfo(uint8_t op) {
  int index = detail::kOpcodeIndex[op];
  return index < 0 ? nullptr : &kOpcodeTable[index];
}

// The bytes of an instruction without inline text: the opcode and its
// operand, as the table gives them; 0 for a byte that is never an opcode.
constexpr int instructionLength(uint8_t op) {
  int index = detail::kOpcodeIndex[op];
  return index < 0 ? 0 : 1 + operandBytes(kOpcodeTable[index].layout);
}
// A body's FRAME, which an empty frame removes again.
inline constexpr int kFrameLength = instructionLength(FRAME);
static_assert(kFrameLength == 3, "FRAME carries a u16 frame size");

// The displacements a jump's operand carries: one signed byte in the short
// form, two in the long one.
inline constexpr int64_t kShortJumpMin = INT8_MIN;
inline constexpr int64_t kShortJumpMax = INT8_MAX;
inline constexpr int64_t kLongJumpMin = INT16_MIN;
inline constexpr int64_t kLongJumpMax = INT16_MAX;

// The short form of a jump kind or jump opcode (JMP and JMPS give JMPS, and
// so on), or 0 for anything that is not one of the six jumps.
constexpr int shortJumpOf(int op) {
  if (op >= JMP && op <= JMPF) return op + 3;
  if (op >= JMPS && op <= JMPFS) return op;
  return 0;
}

// One decoded instruction.
struct Instruction {
  const OpcodeInfo* info = nullptr;
  uint8_t opcode = 0;
  int length = 0;        // opcode and operand bytes (an inline string's text included)
  int32_t operand = 0;   // the first operand, sign- or zero-extended by its layout
  int32_t operand2 = 0;  // i16u8: the size byte
  int32_t builtin = -1;  // the built-in code called, or -1
  int32_t target = -1;   // jumps: the absolute target position
  size_t textStart = 0;  // text: position of the string's first character
};

enum class DecodeStatus { ok, unknownOpcode, truncated };

// Decodes the instruction that starts at `offset` of `code`. `unknownOpcode`
// for a byte that is never an opcode, `truncated` when the operands run past
// the end of `code` (or `offset` is not inside it).
DecodeStatus decodeInstruction(std::span<const uint8_t> code, size_t offset, Instruction& out);

}  // namespace orc
