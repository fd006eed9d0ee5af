/*
 * Decodes one instruction from raw code bytes, driven by the opcode table. The record found for
 * the opcode gives the layout, which decides how many operand bytes must be present and how
 * readOperand extends them. Each length is checked before the bytes are read.
 */
#include "codegen/opcodes.h"

#include "codegen/code_buffer.h"

namespace orc {
namespace {

// The value of a fixed-size operand at `at` (already bounds-checked).
int32_t readOperand(std::span<const uint8_t> code, size_t at, OperandLayout layout) {
  // Signed and relative layouts go through a signed cast, so byte 0xFC reads as -4; the unsigned
  // ones would give 252.
  switch (layout) {
    case OperandLayout::i8: case OperandLayout::rel8:
      return static_cast<int8_t>(code[at]);
    case OperandLayout::u8: case OperandLayout::page:
      return code[at];
    case OperandLayout::i16: case OperandLayout::i16u8: case OperandLayout::rel16:
      return static_cast<int16_t>(readU16(code, at));
    case OperandLayout::u16: case OperandLayout::text:
      return readU16(code, at);
    case OperandLayout::i32:
      return readI32(code, at);
    case OperandLayout::none:
      return 0;
  }
  return 0;
}

}  // namespace

// The opcode's record gives the operand layout; an inline string adds its
// text, a jump its absolute target, a built-in call its code.
DecodeStatus decodeInstruction(std::span<const uint8_t> code, size_t offset, Instruction& out) {
  out = Instruction{};
  if (offset >= code.size()) return DecodeStatus::truncated;
  out.opcode = code[offset];
  out.info = opcodeInfo(out.opcode);
  if (out.info == nullptr) return DecodeStatus::unknownOpcode;
  OperandLayout layout = out.info->layout;
  size_t operandAt = offset + 1;
  size_t fixedBytes = static_cast<size_t>(operandBytes(layout));
  // `offset` lies inside the code, so operandAt is at most the size and the unsigned subtraction
  // cannot wrap.
  if (code.size() - operandAt < fixedBytes) return DecodeStatus::truncated;
  out.operand = readOperand(code, operandAt, layout);
  size_t length = 1 + fixedBytes;
  if (layout == OperandLayout::i16u8) out.operand2 = code[operandAt + 2];
  if (layout == OperandLayout::text) {
    out.textStart = operandAt + 2;
    if (code.size() - out.textStart < static_cast<size_t>(out.operand)) return DecodeStatus::truncated;
    length += static_cast<size_t>(out.operand);
  }
  // Displacements count from the operand, not the next instruction: a jump at 3 with operand 4
  // targets 4 + 4 = 8.
  if (layout == OperandLayout::rel8 || layout == OperandLayout::rel16)
    out.target = static_cast<int32_t>(operandAt) + out.operand;
  if (out.opcode <= kLastByteBuiltin) out.builtin = out.opcode;
  // Page byte 248 with operand 5 gives 1 * 256 + 5 = 261.
  if (layout == OperandLayout::page) out.builtin = (out.opcode - kBuiltinPageBase) * 256 + out.operand;
  out.length = static_cast<int>(length);
  return DecodeStatus::ok;
}

}  // namespace orc
