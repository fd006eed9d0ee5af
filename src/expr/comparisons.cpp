#include "expr/comparisons.h"

#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/lexer.h"

namespace orc {
namespace {

// A character compared with a string of another length than one: they are
// compared as strings.
bool comparesCharAsString(const Operand& left, const Operand& value) {
  return valueType(left.type) == kTypeChar && isString(value) && value.length != 1;
}

// With the accumulator holding a character: the one-character string made
// of it at run time, in a temporary.
void emitCharAsString(Compiler& c) {
  emitPush(c);
  allocTemp(c, 1);
  emitOp(c, SWAP);
  emitOp(c, STRSETCHR);
  emitByte(c, 1);
}

// EQ or LT, or their string forms; returns the instruction.
uint8_t emitComparisonOp(Compiler& c, Bound bound, bool strings) {
  uint8_t op = bound == Bound::equal ? (strings ? SEQ : EQ) : (strings ? SLT : LT);
  emitOp(c, op);
  return op;
}

}  // namespace

void compileCondition(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  Operand condition;
  compileExpression(c, condition);
  if (!isNumeric(condition)) reportAtPosition(c, Msg::NumericExpected, at);
  if (!c.expressions.valueExpression) reportAtPosition(c, Msg::ComparisonRequired, at);
}

void compileItemValue(Compiler& c, const Operand& left, Operand& value) {
  SourcePosition at = tokenPosition(c);
  compileExpression(c, value);
  if ((value.type & kClassBits) != (left.type & kClassBits)) reportAtPosition(c, Msg::TypeMismatch, at);
}

uint8_t emitComparison(Compiler& c, const Operand& left, Operand& value, Bound bound) {
  if (comparesCharAsString(left, value)) {
    emitOp(c, SWAP);  // the character into the accumulator, the string onto the stack
    emitCharAsString(c);
    if (bound != Bound::upper) emitOp(c, SWAP);
    return emitComparisonOp(c, bound, true);
  }
  bool strings = valueType(left.type) == kTypeString;
  if (strings) {
    charToString(c, value, true);
  } else if (valueType(left.type) == kTypeChar) {
    stringToChar(c, value, true);
  }
  if (bound == Bound::upper) emitOp(c, SWAP);
  return emitComparisonOp(c, bound, strings);
}

namespace {

// The test high < x of an `in` range, with high just compiled and x in its
// slot: the comparison's conversions apply to high, and the instruction is
// taken back to be emitted once x is loaded.
void emitInUpperBound(Compiler& c, const Operand& left, Operand& high, int32_t slot) {
  if (comparesCharAsString(left, high)) {
    emitPush(c);
    emitLoadVar(c, false, slot);
    emitCharAsString(c);
    emitOp(c, SLT);
    return;
  }
  uint8_t op = emitComparison(c, left, high, Bound::lower);
  truncateCode(c, c.code.codeLength - 1);
  emitPush(c);
  emitLoadVar(c, false, slot);
  emitOp(c, op);
}

// inRange -> low '..' high   (low compiled, `..` current), with x pushed.
// Leaves 1 when low <= x <= high; a failed lower bound arrives at the end
// with 0. Returns the skip placeholder, which later ranges share.
int32_t compileInRange(Compiler& c, const Operand& left, Operand& low, int32_t slot, int32_t skip) {
  emitComparison(c, left, low, Bound::lower);
  emitOp(c, NOT);
  skip = emitJump(c, JMPF, skip, false);
  nextToken(c);
  Operand high;
  compileItemValue(c, left, high);
  emitInUpperBound(c, left, high, slot);
  emitOp(c, NOT);
  markJumpTarget(c);  // the skip lands after the NOT: no jump may merge it
  bindPlaceholder(c, skip, c.code.codeLength);
  return skip;
}

// iifBranch -> expression   a constant character becomes a string.
void compileIifBranch(Compiler& c, Operand& branch) {
  compileExpression(c, branch);
  if (branch.isConstant && isStringClass(branch)) {
    charToString(c, branch, true);
    branch.type = kTypeString;
  }
}

}  // namespace

// The condition's jumps may merge a NOT; the two values are compiled with
// plain jumps, and nothing may look back across the join.
int32_t compileIif(Compiler& c) {
  bool savedPlain = c.body.plainJumps;
  nextToken(c);
  expectLParen(c);
  c.body.plainJumps = false;
  compileCondition(c);
  int32_t skip = emitJump(c, JMPF, kNewPlaceholder, true);
  c.body.plainJumps = true;
  expectComma(c);
  Operand first;
  compileIifBranch(c, first);
  int32_t end = emitJump(c, JMP, kNewPlaceholder, false);
  bindPlaceholder(c, skip, c.code.codeLength);
  expectComma(c);
  SourcePosition at = tokenPosition(c);
  Operand second;
  compileIifBranch(c, second);
  bindPlaceholder(c, end, c.code.codeLength);
  expectRParen(c);
  if ((first.type & kClassBits) != (second.type & kClassBits)) reportAtPosition(c, Msg::TypeMismatch, at);
  c.body.plainJumps = savedPlain;
  markJumpTarget(c);
  return first.type;
}

// x is kept in its own slot and pushed for each item; a matching item
// jumps to the end with 1 in the accumulator.
void compileIn(Compiler& c, const Operand& left) {
  int32_t savedBase = c.body.temps.tempBase;
  int32_t slot = allocIntegerTemp(c);
  emitStoreVar(c, false, slot);
  emitPush(c);
  int32_t found = -1;
  int32_t skip = -1;
  while (true) {
    nextToken(c);  // past `in` or `,`
    Operand value;
    compileItemValue(c, left, value);
    if (c.token.code == TK_DOTDOT) {
      skip = compileInRange(c, left, value, slot, skip);
    } else {
      emitComparison(c, left, value, Bound::equal);
    }
    if (c.token.code != TK_COMMA) break;
    found = emitJump(c, JMPT, found, true);
    emitLoadVar(c, false, slot);
    emitPush(c);
  }
  if (found != -1) bindPlaceholder(c, found, c.code.codeLength);
  c.body.temps.tempBase = savedBase;
}

}  // namespace orc
