// The string instructions. Every store cuts the text at the capacity the
// instruction carries (or, for a by-reference parameter, the capacity the
// caller passed beside the reference); a destination keeps its address in
// the accumulator afterwards.
#include <algorithm>

#include "codegen/opcodes.h"
#include "runner/machine.h"

namespace orc {
namespace {

int32_t signedOf(uint32_t value) { return static_cast<int32_t>(value); }

std::string charText(uint32_t code) { return std::string(1, static_cast<char>(code & 0xFF)); }

// Stores `text` into the destination at `target`, cut at `capacity`.
void storeInto(Machine& m, uint32_t target, const std::string& text, uint32_t capacity) {
  writeString(m, target, text, capacity);
  m.acc = target;
}

// `count` characters of `text` from 1-based `start`: empty for a start or a
// count of 0 or less, clipped to the end of the text.
std::string substring(const std::string& text, int32_t start, int32_t count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

// The characters `start` .. `start` + `count` - 1 of `text` replaced by
// `value`. A negative count is the `..` form's, the negated number of
// characters. A start past the end extends the text with blanks up to it.
std::string replaceSlice(std::string text, int32_t start, int32_t count, const std::string& value) {
  int64_t length = count < 0 ? -int64_t{count} : count;
  size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
  if (from > 0xFFFF) from = 0xFFFF;
  if (text.size() < from) text.resize(from, ' ');
  size_t cut = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(text.size() - from)));
  text.replace(from, cut, value);
  return text;
}

// STRSLICESET / STRSLICESETVAR: the stack holds start and count under the
// target's address.
void sliceStore(Machine& m, uint32_t target, uint32_t capacity, const std::string& value) {
  int32_t count = signedOf(pop(m));
  int32_t start = signedOf(pop(m));
  storeInto(m, target, replaceSlice(readString(m, target), start, count, value), capacity);
}

// PUSHSTRBUF / PUSHCSTRBUF: the accumulator's string copied into a work
// buffer in the frame, whose address is passed.
void pushStringBuffer(Machine& m, const Instruction& ins) {
  uint32_t buffer = frameAddress(m, ins.operand, 2);
  if (!running(m)) return;
  writeString(m, buffer, readString(m, m.acc), static_cast<uint32_t>(ins.operand2));
  push(m, buffer);
}

// SUBSTR: string, start and count on the stack (count on top); the
// substring goes into the temporary in the accumulator.
void substringInto(Machine& m, uint32_t capacity) {
  uint32_t target = m.acc;
  int32_t count = signedOf(pop(m));
  int32_t start = signedOf(pop(m));
  std::string text = readString(m, pop(m));
  storeInto(m, target, substring(text, start, count), capacity);
}

}  // namespace

void stringInstruction(Machine& m, const Instruction& ins) {
  uint32_t capacity = static_cast<uint32_t>(ins.operand);
  switch (ins.opcode) {
    case INITSTR: writeString(m, frameAddress(m, ins.operand, 2), "", 0); break;
    case LDLITSTR: m.acc = m.instructionStart + 1; break;
    case STRCOPY: { std::string text = readString(m, m.acc); storeInto(m, pop(m), text, capacity); break; }
    case STRSETCHR: storeInto(m, pop(m), charText(m.acc), capacity); break;
    case STRAPPEND: case STRAPPENDCHR: {
      std::string tail = ins.opcode == STRAPPEND ? readString(m, m.acc) : charText(m.acc);
      uint32_t target = pop(m);
      storeInto(m, target, readString(m, target) + tail, capacity);
      break;
    }
    case STRCOPYVAR: case STRSETCHRVAR: {
      uint32_t source = pop(m);
      std::string text = ins.opcode == STRCOPYVAR ? readString(m, source) : charText(source);
      storeInto(m, pop(m), text, m.acc);
      break;
    }
    case SUBSTR: substringInto(m, capacity); break;
    case STRSLICESET: { std::string value = readString(m, m.acc); sliceStore(m, pop(m), capacity, value); break; }
    case STRSLICESETVAR: {
      uint32_t varCapacity = m.acc;
      std::string value = readString(m, pop(m));
      sliceStore(m, pop(m), varCapacity, value);
      break;
    }
    case PUSHSTRBUF: case PUSHCSTRBUF: pushStringBuffer(m, ins); break;
    default: raiseFault(m, "no instruction");
  }
}

}  // namespace orc
