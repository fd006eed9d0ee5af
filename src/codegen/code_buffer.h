#pragma once
// The code buffer: one byte array holding the code and the global data of
// the compiled macro. Globals are addressed by their offset in it. Every
// write goes through the emitters below, which check the fixed capacity
// first and report "Macro too long" (332) instead of writing past it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/raw_bytes.h"

namespace orc {

struct Compiler;
struct Symbol;

// 65,504 bytes keep every code offset within 16 bits.
inline constexpr int kCodeBufferSize = 65504;

struct CodeBuffer {
  RawBytes bytes;  // allocated by the driver before the compile, not zero-filled
  int codeLength = 0;
  int codeCapacity = 0;        // the size finally obtained
  int lastOpPos = -1;          // start of the last instruction; -1 after a truncation
};

// Little-endian numbers in byte vectors (file records) and byte spans. The
// span forms expect the caller to have checked the position.
void putU16(std::vector<uint8_t>& out, uint32_t value);
void putI32(std::vector<uint8_t>& out, uint32_t value);
void patchU16(std::span<uint8_t> bytes, size_t position, uint32_t value);
uint16_t readU16(std::span<const uint8_t> bytes, size_t position);
int32_t readI32(std::span<const uint8_t> bytes, size_t position);

// True when `count` more bytes fit the buffer; otherwise reports 332 at the
// current token (which ends the run, except while burning in).
bool codeRoom(Compiler& c, int count);

// Raw writes: data bytes and operands; lastOpPos is not changed.
void emitByte(Compiler& c, uint32_t value);
void emitWord(Compiler& c, uint32_t value);
void emitLong(Compiler& c, uint32_t value);
void emitBytes(Compiler& c, std::span<const uint8_t> data);
// A code address operand (a CALL, MENU, CALLDLL or LDLITINT target, or a
// placeholder id) as u16; an address above 65535 is "Macro too long".
void emitAddressWord(Compiler& c, int32_t address);
void emitZeros(Compiler& c, int count);

// Instruction emitters.
void emitOp(Compiler& c, uint8_t op);
// An instruction with a one-byte operand.
void emitOpWithByte(Compiler& c, uint8_t op, uint32_t operand);
void emitLoadInt(Compiler& c, int32_t value);
void emitLoadVar(Compiler& c, bool global, int32_t offset);
void emitStoreVar(Compiler& c, bool global, int32_t offset);
void emitVarAddress(Compiler& c, const Symbol& symbol);
// The address of a variable's value: loaded from the slot when the slot
// holds it (parameters), else emitVarAddress.
void emitAddressOf(Compiler& c, const Symbol& variable);
void emitStore(Compiler& c, const Symbol& symbol);
void emitPush(Compiler& c);
void emitBuiltin(Compiler& c, int32_t code);
void emitString(Compiler& c, std::string_view text);
void emitSubstr(Compiler& c, uint8_t capacity);
void emitInitString(Compiler& c, int32_t offset);
void emitOrCancel(Compiler& c, uint8_t op);
void emitAddSub(Compiler& c, bool minus);
// Discards the code from `position` on; no peephole looks back past it.
void truncateCode(Compiler& c, int position);
// A jump lands at the current position: no peephole may look back past it.
void markJumpTarget(Compiler& c);
// True when the last instruction emitted is `op` and no peephole barrier
// lies after it.
bool lastOpIs(const Compiler& c, uint8_t op);
// Rewrite bytes emitted earlier whose value became known later (initial
// values, a dll block's name offsets and convention bytes). Nothing when
// they lie outside the code written so far (they did not fit).
void patchCodeByte(Compiler& c, int32_t position, uint32_t value);
void patchCodeLong(Compiler& c, int32_t position, uint32_t value);

// The four fields of the code buffer, kept aside while the emitters write
// into a scratch buffer of another room (the text packer).
struct CodeDiversion {
  RawBytes bytes;
  int codeLength = 0;
  int codeCapacity = 0;
  int lastOpPos = -1;
};

// Points the emitters at `scratch`, whose size is their capacity, writing from
// its start; the code buffer waits in `saved`.
void divertCode(Compiler& c, RawBytes&& scratch, CodeDiversion& saved);
// Puts the code buffer back and returns the scratch bytes, cut to the length
// the emitters reached.
RawBytes restoreCode(Compiler& c, CodeDiversion& saved);

}  // namespace orc
