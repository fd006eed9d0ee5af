#include "expr/calls.h"

#include <cstdint>
#include <string>

#include "codegen/code_buffer.h"
#include "expr/config_access.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "symbols/builtin_tables.h"
#include "symbols/suggestions.h"

namespace orc {
namespace {

// The record after `command` in the table: the variant a form-1 command
// uses when it is called with arguments.
const BuiltinCommand& argumentVariant(const BuiltinCommand& command) {
  std::span<const BuiltinCommand> table = builtinCommands();
  auto index = static_cast<size_t>(&command - table.data());
  return index + 1 < table.size() ? table[index + 1] : command;
}

// Forms 0 and 1: a string result is made in a temporary pushed before the
// arguments; the editor's own texts (codes from 1024 on) are copied into it.
void compileOrdinaryCall(Compiler& c, const BuiltinCommand& command) {
  bool stringResult = command.returnType == kTypeString;
  if (stringResult) {
    allocTemp(c, command.resultLength);
    emitPush(c);
  }
  if (command.args != nullptr) {
    compileArguments(c, commandArguments(command), command.optionalArgs, command.name);
    emitBuiltin(c, static_cast<int16_t>(command.code));  // Addr (65535) emits no call
  } else {
    compileRepeatCall(c, command);
  }
  if (stringResult && command.code >= kCodeCopiedResult) emitOpWithByte(c, STRCOPY, command.resultLength);
}

// Form 10: the joined items, then the command. WriteLine writes its items
// with Write first; without items it is the WriteLine call alone. Format
// calls nothing: the joined string is its value.
void compilePrintCommand(Compiler& c, const BuiltinCommand& command) {
  bool writeLine = command.code == kCodeWriteLine;
  if (writeLine && c.token.code == TK_RPAREN) {
    emitBuiltin(c, kCodeWriteLine);
    return;
  }
  compilePrintList(c);
  if (writeLine) emitBuiltin(c, kCodeWrite);
  if (command.code != 0) emitBuiltin(c, command.code);
}

// The record a call uses and its result type.
struct BuiltinResult {
  const BuiltinCommand* record;
  int32_t type;
};

// builtinCall, returning the record actually called.
BuiltinResult compileBuiltin(Compiler& c, const BuiltinCommand& named) {
  SourcePosition at = tokenPosition(c);
  int32_t savedActive = c.body.temps.tempActive;
  c.body.temps.tempActive = 0;
  if (named.note != nullptr)
    reportAtPosition(c, Msg::NotSupportedInWin32, at, {c.token.view(), named.note});
  nextToken(c);
  expectLParen(c);
  const BuiltinCommand* command = &named;
  uint8_t form = named.form & kFormMask;
  if (form == kFormArgsNext && c.token.code != TK_RPAREN) command = &argumentVariant(named);
  int32_t type = command->returnType;
  if (form == kFormOrdinary || form == kFormArgsNext) {
    compileOrdinaryCall(c, *command);
  } else if (form >= kFormQuery && form <= kFormToggleInt) {
    type = form <= kFormSet ? compileConfigAccess(c, form) : compileIndexedConfigAccess(c, form);
  } else if (form == kFormPrintList) {
    compilePrintCommand(c, *command);
  } else {
    reportSyntaxError(c);
  }
  expectRParen(c);
  c.body.temps.tempActive = savedActive;
  return {command, type};
}

// An external procedure: its arguments in a frame of their own, then
// CALLDLL with its entry in the dll block (always known: the block precedes
// every call).
void compileExternalCall(Compiler& c, Symbol& procedure) {
  emitOp(c, DLLFRAME);
  compileArguments(c, procedureArguments(procedure), 0, "");
  emitOp(c, CALLDLL);
  emitAddressWord(c, procedure.address);
}

// The operand of CALL or MENU: the address of a placed body, else an
// address fixup whose placeholder id the symbol keeps until its body comes.
void emitCallTarget(Compiler& c, uint8_t op, Symbol& target) {
  emitOp(c, op);
  if ((target.flags & kFlagDefinition) == 0) target.address = addAddressFixup(c, c.code.codeLength, target.address);
  emitAddressWord(c, target.address);
}

// A call of a menu, with an optional string argument.
void compileMenuCall(Compiler& c, Symbol& menu) {
  uint8_t op = MENU;
  if (c.token.code != TK_RPAREN) {
    compileStringValue(c);
    op = MENUARG;
  }
  emitCallTarget(c, op, menu);
}

// The data type bits that choose how an assignment stores its value.
constexpr int32_t kStoreBits = kByReference | kClassBits;

// targetSlice -> '[' start ('..' end | ':' count | ) ']'
// Pushes the start and the count; the '..' form pushes start - end - 1 in
// the count's place.
void compileTargetSlice(Compiler& c) {
  expectLBracket(c);
  compileNumericExpression(c);
  emitPush(c);
  switch (c.token.code) {
    case TK_DOTDOT:
      nextToken(c);
      emitPush(c);
      compileNumericExpression(c);
      emitOp(c, SUB);
      emitOp(c, DEC);
      break;
    case TK_RBRACKET: emitLoadInt(c, 1); break;
    case TK_COLON:
      nextToken(c);
      compileNumericExpression(c);
      break;
    default: reportSyntaxError(c);
  }
  emitPush(c);
  expectRBracket(c);
}

// targetElement -> '[' index ']'   of an integer array: pushes the element's
// address. INDEX bounds the index by its operand, so an assigned element is
// bounded by the element count as a read one is (the array's byte size would
// let a write run four times past the end).
void compileTargetElement(Compiler& c, const Symbol& array) {
  emitVarAddress(c, array);
  emitPush(c);
  expectLBracket(c);
  compileNumericExpression(c);
  expectRBracket(c);
  emitOp(c, INDEX);
  emitWord(c, static_cast<uint32_t>(array.count));
  emitPush(c);
}

// Pushes what the store needs to find the target: the reference a
// by-reference parameter holds, or the address of a string.
void pushAssignmentTarget(Compiler& c, const Symbol& variable, SourcePosition at) {
  int32_t type = variable.dataType;
  if ((type & kByReference) != 0 && (type & kTypeArray) == 0) {
    emitLoadVar(c, variable.isGlobal, variable.address);
    emitPush(c);
  } else if ((type & kClassString) != 0) {
    if ((type & kTypeAddressSlot) != 0) reportAtPosition(c, Msg::ConstantStringParameter, at);
    emitVarAddress(c, variable);
    emitPush(c);
  }
}

// Stores the value in the accumulator into the target, by the target's type:
// a whole string takes a character or a string, a slice a string.
void storeAssignedValue(Compiler& c, const Symbol& variable, Operand& value, bool whole, SourcePosition at) {
  auto capacity = static_cast<uint32_t>(variable.size);
  switch (variable.dataType & kStoreBits) {
    case kClassNumeric: emitStoreVar(c, variable.isGlobal, variable.address); break;
    case kClassString:
      if (whole) {
        emitOpWithByte(c, isChar(value) ? STRSETCHR : STRCOPY, capacity);
      } else {
        charToString(c, value, true);
        emitOpWithByte(c, STRSLICESET, capacity);
      }
      break;
    case kByReference | kClassNumeric: emitOp(c, STIND); break;
    case kByReference | kClassString:
      if (!whole) charToString(c, value, true);
      emitPush(c);
      emitLoadVar(c, variable.isGlobal, variable.address - kCapacitySlotDistance);
      emitOp(c, !whole ? STRSLICESETVAR : isChar(value) ? STRSETCHRVAR : STRCOPYVAR);
      break;
    default: reportAtPosition(c, Msg::InvalidAssignment, at);
  }
}

// The operand a call leaves: its result type, never a constant.
void setCallResult(Operand& op, int32_t type, int32_t stringLength) {
  releaseText(op);
  op.type = type;
  op.isConstant = false;
  op.truthValue = false;
  op.length = valueLength(type, stringLength);
}

}  // namespace

int32_t compileBuiltinCall(Compiler& c, const BuiltinCommand& command) { return compileBuiltin(c, command).type; }

// The count is a number of calls. A constant count of at most 255 whose
// calls take fewer bytes than the loop is unrolled; a count that is not
// constant is tested first, so that a count of 0 skips the loop.
void compileRepeatCall(Compiler& c, const BuiltinCommand& command) {
  auto code = static_cast<int16_t>(command.code);
  if (c.token.code == TK_RPAREN) {
    emitBuiltin(c, code);
    return;
  }
  if ((command.form & kFormRepeat) == 0) return;  // the ')' the caller expects is missing
  int32_t start = c.code.codeLength;
  SourcePosition at = tokenPosition(c);
  Operand count;
  compileExpression(c, count);
  if (!isNumeric(count)) reportAtPosition(c, Msg::NumericExpected, at);
  int32_t skip = -1;
  if (!count.isConstant) {
    emitOp(c, JMPFS);
    skip = c.code.codeLength;
    emitByte(c, 0);
  }
  emitPush(c);
  int32_t call = c.code.codeLength;
  emitBuiltin(c, code);
  int32_t callBytes = c.code.codeLength - call;
  emitOpWithByte(c, LOOPBACK, static_cast<uint32_t>(-(callBytes + 1)));  // back to the call
  if (count.isConstant) {
    if (count.value <= 255 && int64_t{callBytes} * count.value < c.code.codeLength - start) {
      truncateCode(c, start);
      for (int32_t n = 0; n < count.value; ++n) emitBuiltin(c, code);
    }
  } else if (skip < c.code.codeLength) {
    c.code.bytes[static_cast<size_t>(skip)] = static_cast<uint8_t>(c.code.codeLength - skip);
  }
}

int32_t compileProcCall(Compiler& c, Symbol& procedure) {
  // Only a name that cannot be called is reported, after the token has moved
  // on: its text is kept for that case alone.
  bool callable = procedure.kind == kKindMenu || procedure.kind == kKindProcedure;
  std::string name(callable ? std::string_view() : c.token.view());
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  expectLParen(c);
  bool stringResult = procedure.dataType == kTypeString;
  if (stringResult) {
    allocTemp(c, kStringCapacity);
    emitPush(c);
  }
  if (procedure.kind == kKindMenu) {
    compileMenuCall(c, procedure);
  } else if (procedure.kind == kKindProcedure && (procedure.flags & kFlagExternal) != 0) {
    compileExternalCall(c, procedure);
  } else if (procedure.kind == kKindProcedure) {
    compileArguments(c, procedureArguments(procedure), 0, "");
    emitCallTarget(c, CALL, procedure);
  } else {
    offerSuggestions(c, name);
    reportAtPosition(c, Msg::ProcedureNotFound, at, {name});
  }
  expectRParen(c);
  if (stringResult) emitOpWithByte(c, STRCOPY, kStringCapacity);
  return procedure.dataType;
}

int32_t compileCommandCall(Compiler& c) {
  if (Symbol* symbol = findInScope(c, c.token.view(), tokenHash(c), c.symbols.global)) return compileProcCall(c, *symbol);
  if (const BuiltinCommand* command = findBuiltinCommand(c.token.view(), c.options.siMode))
    return compileBuiltinCall(c, *command);
  reportUndefinedSymbol(c);
  nextToken(c);
  return kTypeNone;
}

void compileCallOperand(Compiler& c, Operand& op, Symbol* procedure, const BuiltinCommand* command) {
  if (procedure != nullptr) {
    setCallResult(op, compileProcCall(c, *procedure), kStringCapacity);
  } else if (command != nullptr) {
    BuiltinResult result = compileBuiltin(c, *command);
    setCallResult(op, result.type, result.record->resultLength);
  }
}

void compileAssignment(Compiler& c, Symbol& variable, bool indexed) {
  bool savedPlainJumps = c.body.plainJumps;
  c.body.plainJumps = true;
  SourcePosition at = tokenPosition(c);
  bool whole = true;
  if (indexed && c.token.code == TK_LBRACKET) {
    if ((variable.dataType & kClassString) != 0) {
      compileTargetSlice(c);
      whole = false;
    } else if ((variable.dataType & kTypeArray) != 0) {
      compileTargetElement(c, variable);
    }
  }
  expectAssign(c);
  pushAssignmentTarget(c, variable, at);
  Operand value;
  compileExpression(c, value);
  normaliseTruth(c, value);
  storeAssignedValue(c, variable, value, whole, at);
  if (((variable.dataType ^ value.type) & kClassBits) != 0) reportAtPosition(c, Msg::TypeMismatch, at);
  variable.flags |= kFlagsDefined;
  c.body.plainJumps = savedPlainJumps;
  c.expressions.valueExpression = false;
}

}  // namespace orc
