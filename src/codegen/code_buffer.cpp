#include "codegen/code_buffer.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "codegen/opcodes.h"
#include "codegen/operand.h"
#include "compiler.h"

namespace orc {
namespace {

// Appends one byte; the caller has checked the room.
void putByte(CodeBuffer& code, uint32_t value) {
  code.bytes[static_cast<size_t>(code.codeLength)] = static_cast<uint8_t>(value);
  ++code.codeLength;
}

// codeRoom's test, without a report. The capacity never exceeds the bytes
// held: the driver sets it to the size it obtained, divertCode to the scratch
// buffer's size, restoreCode back to the saved pair.
inline bool hasRoom(const CodeBuffer& code, int count) {
  assert(code.codeCapacity >= 0 && static_cast<size_t>(code.codeCapacity) <= code.bytes.size());
  return count >= 0 && code.codeLength >= 0 && code.codeLength <= code.codeCapacity - count;
}

void reportTooLong(Compiler& c) {
  reportAtToken(c, Msg::MacroTooLong);
}

// The 16-bit offset operand of a variable instruction whose opcode is
// already written; an offset that does not fit is "Macro too long". A global
// offset is tested unsigned, a local one signed, so negative offsets pass.
void emitOffsetWord(Compiler& c, bool global, int32_t offset) {
  if (global ? static_cast<uint32_t>(offset) >= 65536 : offset >= 65536) {
    reportTooLong(c);
    return;
  }
  emitWord(c, static_cast<uint32_t>(offset));
}

// The four forms of one variable instruction.
struct VariableForms {
  uint8_t globalShort, globalLong, localShort, localLong;
};

// A global offset takes the u8 form up to 255 (tested unsigned), a local
// one the i8 form in -128..127; otherwise the 16-bit form.
void emitVariableOp(Compiler& c, bool global, int32_t offset, VariableForms forms) {
  if (global) {
    uint32_t position = static_cast<uint32_t>(offset);
    if (position <= 255) {
      emitOpWithByte(c, forms.globalShort, position);
      return;
    }
    emitOp(c, forms.globalLong);
    emitOffsetWord(c, true, offset);
  } else if (offset >= -128 && offset <= 127) {
    emitOpWithByte(c, forms.localShort, static_cast<uint32_t>(offset));
  } else {
    emitOp(c, forms.localLong);
    emitOffsetWord(c, false, offset);
  }
}

// The opcode byte at lastOpPos, or -1 when no peephole may look back.
int lastOpcode(const CodeBuffer& code) {
  if (code.lastOpPos < 0 || code.lastOpPos >= code.codeLength) return -1;
  return code.bytes[static_cast<size_t>(code.lastOpPos)];
}

}  // namespace

void putU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void putI32(std::vector<uint8_t>& out, uint32_t value) {
  putU16(out, value);
  putU16(out, value >> 16);
}

void patchU16(std::span<uint8_t> bytes, size_t position, uint32_t value) {
  bytes[position] = static_cast<uint8_t>(value);
  bytes[position + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t readU16(std::span<const uint8_t> bytes, size_t position) {
  return static_cast<uint16_t>(bytes[position] | (bytes[position + 1] << 8));
}

int32_t readI32(std::span<const uint8_t> bytes, size_t position) {
  uint32_t value = readU16(bytes, position) | (static_cast<uint32_t>(readU16(bytes, position + 2)) << 16);
  return static_cast<int32_t>(value);
}

// The test before every write: codeLength + count must stay within the
// capacity (and within the bytes actually held).
bool codeRoom(Compiler& c, int count) {
  if (hasRoom(c.code, count)) return true;
  reportTooLong(c);
  return false;
}

void emitByte(Compiler& c, uint32_t value) {
  if (codeRoom(c, 1)) putByte(c.code, value);
}

void emitWord(Compiler& c, uint32_t value) {
  if (!codeRoom(c, 2)) return;
  patchU16(c.code.bytes, static_cast<size_t>(c.code.codeLength), value);
  c.code.codeLength += 2;
}

void emitLong(Compiler& c, uint32_t value) {
  if (!codeRoom(c, 4)) return;
  auto at = static_cast<size_t>(c.code.codeLength);
  patchU16(c.code.bytes, at, value);
  patchU16(c.code.bytes, at + 2, value >> 16);
  c.code.codeLength += 4;
}

void emitAddressWord(Compiler& c, int32_t address) {
  if (address > UINT16_MAX) reportTooLong(c);
  emitWord(c, static_cast<uint32_t>(address));
}

void emitBytes(Compiler& c, std::span<const uint8_t> data) {
  if (!codeRoom(c, static_cast<int>(std::min<size_t>(data.size(), INT_MAX)))) return;
  std::copy(data.begin(), data.end(), c.code.bytes.begin() + c.code.codeLength);
  c.code.codeLength += static_cast<int>(data.size());
}

void emitZeros(Compiler& c, int count) {
  if (!codeRoom(c, count)) return;
  std::fill_n(c.code.bytes.begin() + c.code.codeLength, count, uint8_t{0});
  c.code.codeLength += count;
}

void emitOp(Compiler& c, uint8_t op) {
  if (!codeRoom(c, 1)) return;
  c.code.lastOpPos = c.code.codeLength;
  putByte(c.code, op);
}

// The room for both bytes is tested once; when it is short, the two writes
// go the usual way, so the opcode still goes out if it alone fits.
void emitOpWithByte(Compiler& c, uint8_t op, uint32_t operand) {
  CodeBuffer& code = c.code;
  if (!hasRoom(code, 2)) {
    emitOp(c, op);
    emitByte(c, operand);
    return;
  }
  code.lastOpPos = code.codeLength;
  putByte(code, op);
  putByte(code, operand);
}

// The shortest literal load: LDLIT1, LDLIT0, then by operand width.
void emitLoadInt(Compiler& c, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  if (value == 1) {
    emitOp(c, LDLIT1);
  } else if (value == 0) {
    emitOp(c, LDLIT0);
  } else if (value >= -128 && value <= 127) {
    emitOpWithByte(c, LDLITBYTE, bits);
  } else if (value >= -32768 && value <= 32767) {
    emitOp(c, LDLITINT);
    emitWord(c, bits);
  } else {
    emitOp(c, LDLITLONG);
    emitLong(c, bits);
  }
}

void emitLoadVar(Compiler& c, bool global, int32_t offset) {
  emitVariableOp(c, global, offset, {LDGLOBALB, LDGLOBAL, LDLOCALB, LDLOCAL});
}

void emitStoreVar(Compiler& c, bool global, int32_t offset) {
  emitVariableOp(c, global, offset, {STGLOBALB, STGLOBAL, STLOCALB, STLOCAL});
}

// The address of a string or array variable, always in the 16-bit form.
void emitVarAddress(Compiler& c, const Symbol& symbol) {
  emitOp(c, symbol.isGlobal ? LDGLOBALADDR : LDLOCALADDR);
  emitOffsetWord(c, symbol.isGlobal, symbol.address);
}

void emitAddressOf(Compiler& c, const Symbol& variable) {
  if ((variable.dataType & kTypeAddressSlot) != 0) {
    emitLoadVar(c, variable.isGlobal, variable.address);
  } else {
    emitVarAddress(c, variable);
  }
}

// A by-reference integer is stored through the reference pushed before the
// value was computed.
void emitStore(Compiler& c, const Symbol& symbol) {
  if ((symbol.dataType & kByReference) != 0) {
    emitOp(c, STIND);
    return;
  }
  emitStoreVar(c, symbol.isGlobal, symbol.address);
}

// A pushed literal 0 or 1 becomes the one-byte PUSHLIT0 or PUSHLIT1; the
// accumulator still holds the value afterwards.
void emitPush(Compiler& c) {
  CodeBuffer& code = c.code;
  int last = lastOpcode(code);
  if (last == LDLIT1 || last == LDLIT0) {
    code.bytes[static_cast<size_t>(code.lastOpPos)] = last == LDLIT1 ? PUSHLIT1 : PUSHLIT0;
    code.codeLength = code.lastOpPos + 1;
    return;
  }
  emitOp(c, PUSH);
}

// Codes below 256 are the opcode byte itself; higher ones go through the
// page byte 247 + (code >> 8) followed by the low byte.
void emitBuiltin(Compiler& c, int32_t code) {
  if (code < 0) return;
  uint32_t bits = static_cast<uint32_t>(code);
  if (bits <= 255) {
    emitOp(c, static_cast<uint8_t>(bits));
    return;
  }
  emitOp(c, static_cast<uint8_t>(kBuiltinPageBase + (bits >> 8)));
  emitByte(c, bits & 0xFF);
}

// Code bodies load the inline string with LDLITSTR; elsewhere the length
// word and the text are global data.
void emitString(Compiler& c, std::string_view text) {
  if (contextProperties(c.symbols.compileContext).executable) emitOp(c, LDLITSTR);
  emitWord(c, static_cast<uint32_t>(text.size()));
  emitBytes(c, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void emitSubstr(Compiler& c, uint8_t capacity) { emitOpWithByte(c, SUBSTR, capacity); }

void emitInitString(Compiler& c, int32_t offset) {
  emitOp(c, INITSTR);
  emitOffsetWord(c, false, offset);
}

// A second BITNOT or NEG right after the first removes both.
void emitOrCancel(Compiler& c, uint8_t op) {
  CodeBuffer& code = c.code;
  if (lastOpcode(code) == op) {
    code.codeLength = code.lastOpPos;
    code.lastOpPos = -1;
    return;
  }
  emitOp(c, op);
}

// The code ends with PUSH and the right operand. A right operand of 0 drops
// both; one of 1 turns the PUSH into INC or DEC.
void emitAddSub(Compiler& c, bool minus) {
  CodeBuffer& code = c.code;
  int last = code.lastOpPos >= 1 ? lastOpcode(code) : -1;
  if (last == LDLIT0) {
    code.codeLength = code.lastOpPos - 1;
    code.lastOpPos = -1;
  } else if (last == LDLIT1) {
    code.codeLength = code.lastOpPos;
    code.lastOpPos -= 1;
    code.bytes[static_cast<size_t>(code.lastOpPos)] = minus ? DEC : INC;
  } else {
    emitOp(c, minus ? SUB : ADD);
  }
}

void truncateCode(Compiler& c, int position) {
  c.code.codeLength = std::clamp(position, 0, c.code.codeLength);
  c.code.lastOpPos = -1;
}

void markJumpTarget(Compiler& c) { c.code.lastOpPos = -1; }

bool lastOpIs(const Compiler& c, uint8_t op) { return lastOpcode(c.code) == op; }

void patchCodeByte(Compiler& c, int32_t position, uint32_t value) {
  if (position < 0 || position >= c.code.codeLength) return;
  c.code.bytes[static_cast<size_t>(position)] = static_cast<uint8_t>(value);
}

void patchCodeLong(Compiler& c, int32_t position, uint32_t value) {
  if (position < 0 || position > c.code.codeLength - 4) return;
  patchU16(c.code.bytes, static_cast<size_t>(position), value);
  patchU16(c.code.bytes, static_cast<size_t>(position) + 2, value >> 16);
}

void divertCode(Compiler& c, RawBytes&& scratch, CodeDiversion& saved) {
  CodeBuffer& code = c.code;
  saved.bytes = std::move(code.bytes);
  saved.codeLength = code.codeLength;
  saved.codeCapacity = code.codeCapacity;
  saved.lastOpPos = code.lastOpPos;
  code.bytes = std::move(scratch);
  code.codeCapacity = static_cast<int>(std::min<size_t>(code.bytes.size(), INT_MAX));
  code.codeLength = 0;
  code.lastOpPos = -1;
}

RawBytes restoreCode(Compiler& c, CodeDiversion& saved) {
  CodeBuffer& code = c.code;
  RawBytes scratch = std::move(code.bytes);
  scratch.resize(static_cast<size_t>(code.codeLength));
  code.bytes = std::move(saved.bytes);
  code.codeLength = saved.codeLength;
  code.codeCapacity = saved.codeCapacity;
  code.lastOpPos = saved.lastOpPos;
  return scratch;
}

}  // namespace orc
