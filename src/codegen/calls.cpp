#include "codegen/calls.h"

#include "codegen/code_buffer.h"
#include "codegen/expressions.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "symbols/builtin_tables.h"

namespace orc {
namespace {

// What this version cannot compile yet ends the compile with a clear word.
[[noreturn]] void notSupported(Compiler& c, std::string_view what, std::string_view name) {
  reportMessage(c, 333, c.token.fileIndex, c.token.line, c.token.column,
                formatMessage("%s '%s' is not supported by this version of the compiler", {what, name}));
  finishRun(c);
}

// The operand a call leaves: its result type, never a constant.
void setCallResult(Operand& op, const BuiltinCommand& command) {
  op.type = command.returnType;
  op.isConstant = 0;
  op.truthValue = 0;
  op.length = command.returnType == kTypeString ? command.resultLength
              : command.returnType == kTypeChar  ? 1
                                                 : kIntegerLength;
}

// builtinCall -> name '(' ')'   for a command of call form 0 or 1 without
// arguments. A string result is made in a temporary of the command's
// result length, pushed before the call; results of commands from code
// 1024 on are copied into it after the call.
void compileBuiltinWithoutArguments(Compiler& c, Operand& op, const BuiltinCommand& command) {
  std::string name(c.token.view());
  int32_t savedActive = c.frame.temps.tempActive;
  c.frame.temps.tempActive = 0;
  if (command.note != nullptr)
    reportMessage(c, 227, c.token.fileIndex, c.token.line, c.token.column,
                  formatMessage("'%s' not supported in the Win32 version. %s", {name, command.note}));
  nextToken(c);
  expectLParen(c);
  if (c.token.code != TK_RPAREN) notSupported(c, "A call with arguments of", name);
  bool stringResult = command.returnType == kTypeString;
  if (stringResult) {
    allocTemp(c, command.resultLength);
    emitPush(c);
  }
  emitBuiltin(c, static_cast<int16_t>(command.code));
  if (stringResult && command.code >= kCodeCopiedResult) {
    emitOp(c, STRCOPY);
    emitByte(c, command.resultLength);
  }
  expectRParen(c);
  c.frame.temps.tempActive = savedActive;
  setCallResult(op, command);
}

}  // namespace

void compileCallOperand(Compiler& c, Operand& op, Symbol* procedure, const BuiltinCommand* command) {
  std::string name(c.token.view());
  if (procedure != nullptr || command == nullptr) notSupported(c, "The call of", name);
  uint8_t form = command->form & kFormMask;
  bool ordinary = form == kFormOrdinary || form == kFormArgsNext;
  if (!ordinary || command->args != nullptr) notSupported(c, "The call of", name);
  compileBuiltinWithoutArguments(c, op, *command);
}

void compileAssignment(Compiler& c, Symbol& variable, bool) {
  notSupported(c, "An assignment inside an expression to", variable.name);
}

}  // namespace orc
