// The instructions: one function per family, one dispatch switch. The
// order of operands is the compiler's: a two-operand instruction combines
// the popped value (left) with the accumulator (right).
#include "runner/machine.h"

#include <algorithm>

#include "codegen/constant_folding.h"
#include "codegen/opcodes.h"
#include "runner/builtins.h"

namespace orc {
namespace {

int32_t signedOf(uint32_t value) { return static_cast<int32_t>(value); }

// The token of the binary operator an opcode belongs to, 0 for none; the
// arithmetic is the compiler's own folding, so a run computes exactly what
// a folded constant would be.
constexpr int binaryTokenOf(uint8_t opcode) {
  for (const OperatorInfo& info : kOperatorRecords)
    if (info.binary && info.opcode == opcode) return info.token;
  return 0;
}

void binaryOperator(Machine& m, uint8_t opcode) {
  uint32_t left = pop(m);
  if (opcode == MIN || opcode == MAX) {
    bool leftSmaller = signedOf(left) < signedOf(m.acc);
    m.acc = (opcode == MIN) == leftSmaller ? left : m.acc;
    return;
  }
  m.acc = static_cast<uint32_t>(foldBinary(binaryTokenOf(opcode), signedOf(left), signedOf(m.acc)).value);
}

void unaryOperator(Machine& m, uint8_t opcode) {
  switch (opcode) {
    case INC: m.acc += 1; break;
    case DEC: m.acc -= 1; break;
    case TOBOOL: m.acc = m.acc != 0; break;
    case ABS: m.acc = signedOf(m.acc) < 0 ? 0u - m.acc : m.acc; break;
    case BITNOT: m.acc = ~m.acc; break;
    case NOT: m.acc = m.acc == 0; break;
    case NEG: m.acc = 0u - m.acc; break;
    default: break;
  }
}

void stringComparison(Machine& m, uint8_t opcode) {
  std::string right = readString(m, m.acc);
  std::string left = readString(m, pop(m));
  int order = compareTexts(left, right);
  switch (opcode) {
    case SLT: m.acc = order < 0; break;
    case SGT: m.acc = order > 0; break;
    case SLE: m.acc = order <= 0; break;
    case SGE: m.acc = order >= 0; break;
    case SEQ: m.acc = order == 0; break;
    default: m.acc = order != 0; break;
  }
}

// The jump forms: taken always, on a non-zero or on a zero accumulator.
void jump(Machine& m, const Instruction& ins) {
  uint8_t kind = static_cast<uint8_t>(shortJumpOf(ins.opcode));
  bool taken = kind == JMPS || (kind == JMPTS && m.acc != 0) || (kind == JMPFS && m.acc == 0);
  if (taken) m.pc = static_cast<uint32_t>(ins.target);
}

// LOOPBACK: the count of a repeated call waits on the stack; count it down
// and go back while some remain, else drop it.
void loopBack(Machine& m, const Instruction& ins) {
  uint32_t count = pop(m) - 1;
  if (signedOf(count) > 0) {
    push(m, count);
    m.pc = static_cast<uint32_t>(ins.target);
  }
}

void callProcedure(Machine& m, uint32_t address) {
  if (m.frames.size() >= kCallDepthLimit) return raiseFault(m, "calls nested deeper than " +
                                                                 std::to_string(kCallDepthLimit));
  push(m, m.pc);
  push(m, m.frames.back().framePosition);
  push(m, 0);
  m.frames.push_back(Frame{m.sp, m.pc, 0, 0});
  m.pc = address;
}

void returnFromBody(Machine& m) {
  Frame f = m.frames.back();
  m.frames.pop_back();
  releaseResults(m, m.frames.size());
  if (m.frames.empty()) {
    m.status = RunStatus::finished;
    return;
  }
  m.sp = f.framePosition + static_cast<uint32_t>(kFrameLinkSize + f.paramBytes);
  m.pc = f.returnAddress;
}

// FRAME: room for the declared locals and the temporaries, cleared.
void openFrame(Machine& m, int32_t size) {
  Frame& f = m.frames.back();
  if (static_cast<uint32_t>(size) > m.sp - kStackBase) return raiseFault(m, "stack overflow");
  f.localBytes = size;
  m.sp = f.framePosition - static_cast<uint32_t>(size);
  std::span<uint8_t> locals = memoryAt(m, m.sp, static_cast<uint32_t>(size));
  std::fill(locals.begin(), locals.end(), 0);
}

// Loads and stores of integers: frame slots, globals in the image, and
// through an address.
void variableInstruction(Machine& m, const Instruction& ins) {
  int32_t offset = ins.operand;
  uint32_t global = static_cast<uint32_t>(offset);
  switch (ins.opcode) {
    case LDLOCAL: case LDLOCALB: m.acc = load32(m, frameAddress(m, offset, 4)); break;
    case LDLOCALADDR: m.acc = frameAddress(m, offset, 1); break;
    case LDGLOBAL: case LDGLOBALB: m.acc = load32(m, global); break;
    case LDGLOBALADDR:
      if (global >= m.code.size()) raiseFault(m, "global offset outside the code");
      m.acc = global;
      break;
    case LDBYTEIND: m.acc = load8(m, m.acc); break;
    case STRLEN: m.acc = static_cast<uint32_t>(readString(m, m.acc).size()); break;
    case LDIND: m.acc = load32(m, m.acc); break;
    case STLOCAL: case STLOCALB: store32(m, frameAddress(m, offset, 4), m.acc); break;
    case STGLOBAL: case STGLOBALB: store32(m, global, m.acc); break;
    case STIND: store32(m, pop(m), m.acc); break;
    default: raiseFault(m, "no instruction");
  }
}

// The configuration instructions on the area the run started with: the
// integer words (16 bits, read unsigned) and the string records, whose
// strings start at their length word.
void configInstruction(Machine& m, const Instruction& ins) {
  size_t index = static_cast<size_t>(ins.operand);
  bool isString = ins.opcode == QUERYSTR || ins.opcode == SETSTR;
  if (isString ? index >= kStringSettingCount : index >= kIntSettingCount)
    return raiseFault(m, "no configuration " + std::string(isString ? "string " : "word ") + std::to_string(index));
  switch (ins.opcode) {
    case QUERYINT: m.acc = intSetting(settingsPart(m.config), index); break;
    case SETINT: storeIntSetting(settingsPart(m.config), index, static_cast<uint16_t>(m.acc)); break;
    case TOGGLE:
      m.acc = intSetting(settingsPart(m.config), index) == 0;
      storeIntSetting(settingsPart(m.config), index, static_cast<uint16_t>(m.acc));
      break;
    case QUERYSTR: m.acc = kConfigBase + static_cast<uint32_t>(stringSettingOffset(index)) + 2; break;
    default: storeStringSetting(settingsPart(m.config), index, readString(m, m.acc)); break;
  }
}

// INDEX: the element address from the base (popped) and the index, which
// counts from 0 and must lie below the element count (the operand).
void indexElement(Machine& m, const Instruction& ins) {
  uint32_t base = pop(m);
  int32_t index = signedOf(m.acc);
  int32_t count = ins.operand;
  if (index < 0 || index >= count)
    return raiseFault(m, "index " + std::to_string(index) + " outside the array of " + std::to_string(count) +
                             " elements");
  m.acc = base + 4 * static_cast<uint32_t>(index);
}

void stackInstruction(Machine& m, uint8_t opcode) {
  switch (opcode) {
    case PUSHLIT0: m.acc = 0; push(m, 0); break;
    case PUSHLIT1: m.acc = 1; push(m, 1); break;
    case POP: m.acc = pop(m); break;
    case PUSH: case PUSHLONG: case PUSHSTRVAL: push(m, m.acc); break;
    case PUSHBYTE: push(m, m.acc & 0xFF); break;
    case PUSHINT: push(m, static_cast<uint32_t>(static_cast<int16_t>(m.acc))); break;
    case DUP: { uint32_t top = pop(m); push(m, top); push(m, top); break; }
    case SWAP: { uint32_t top = pop(m); push(m, m.acc); m.acc = top; break; }
    default: break;
  }
}

}  // namespace

void step(Machine& m) {
  Instruction ins;
  m.instructionStart = m.pc;
  DecodeStatus status = decodeInstruction(m.code, m.pc, ins);
  if (status == DecodeStatus::unknownOpcode) return raiseFault(m, "no instruction");
  if (status == DecodeStatus::truncated) return raiseFault(m, "instruction cut short by the end of the code");
  m.pc += static_cast<uint32_t>(ins.length);
  if (ins.builtin >= 0) return callBuiltin(m, ins.builtin);
  uint8_t op = ins.opcode;
  switch (op) {
    case PARAMS: m.frames.back().paramBytes = ins.operand; break;
    case FRAME: openFrame(m, ins.operand); break;
    case RET: returnFromBody(m); break;
    case HALT: m.status = RunStatus::finished; break;
    case CALL: callProcedure(m, static_cast<uint32_t>(ins.operand)); break;
    case LDLIT0: m.acc = 0; break;
    case LDLIT1: m.acc = 1; break;
    case LDLITBYTE: case LDLITINT: case LDLITLONG: m.acc = static_cast<uint32_t>(ins.operand); break;
    case LOOPBACK: loopBack(m, ins); break;
    case JMP: case JMPT: case JMPF: case JMPS: case JMPTS: case JMPFS: jump(m, ins); break;
    case INC: case DEC: case TOBOOL: case ABS: case BITNOT: case NOT: case NEG: unaryOperator(m, op); break;
    case SLT: case SGT: case SLE: case SGE: case SEQ: case SNE: stringComparison(m, op); break;
    case INDEX: indexElement(m, ins); break;
    case CALLDLL: case DLLFRAME: raiseFault(m, "external procedures cannot be run here"); break;
    case MENU: case MENUARG: raiseFault(m, "menus cannot be run here"); break;
    case PUSHLIT0: case PUSHLIT1: case POP: case PUSH: case PUSHBYTE: case PUSHINT: case PUSHLONG:
    case PUSHSTRVAL: case DUP: case SWAP:
      stackInstruction(m, op);
      break;
    case QUERYINT: case QUERYSTR: case SETINT: case SETSTR: case TOGGLE: configInstruction(m, ins); break;
    default:
      if (binaryTokenOf(op) != 0 || op == MIN || op == MAX) binaryOperator(m, op);
      else if (op >= LDLOCAL && op <= STIND) variableInstruction(m, ins);
      else stringInstruction(m, ins);
  }
  if (m.pc >= m.code.size() && running(m)) raiseFault(m, "the code runs off its end");
}

}  // namespace orc
