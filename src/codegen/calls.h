#pragma once
// Calls of built-in commands, procedures and menus, and the assignment.
// This version compiles only calls of built-in commands without arguments
// inside expressions; every other call and the assignment end the compile
// with a clear "not supported" message.
#include "codegen/operand.h"

namespace orc {

struct Compiler;
struct Symbol;
struct BuiltinCommand;

// A call inside an expression. The current token is the name: `procedure`
// is the procedure or menu it names, or null when `command` is the built-in
// command it names. Fills `op` with the call's result (never a constant).
void compileCallOperand(Compiler& c, Operand& op, Symbol* procedure, const BuiltinCommand* command);

// assignment -> variable [ slice | '[' index ']' ] '=' expression
// The current token follows the variable's name; `indexed` allows a slice
// or an array index before the '='.
void compileAssignment(Compiler& c, Symbol& variable, bool indexed);

}  // namespace orc
