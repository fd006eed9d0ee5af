#pragma once
// Statements: the statement lists of procedure bodies, key assignments and
// command-map entries, and the nested bodies of the control statements. The
// expression compiler calls into this room for the two operands that share
// the comparison scheme of `case`: `iif` and the `in` operator. This version
// compiles only empty statement lists, and neither `iif` nor `in`; each ends
// the compile with a clear "not supported" message.
#include <cstdint>

#include "codegen/operand.h"

namespace orc {

struct Compiler;

// statementList -> { statement }
// Compiles statements until the current token ends the list in the current
// compile context; the terminating token stays current.
void compileStatementList(Compiler& c);
// True when the current token ends a statement list in the current compile
// context.
bool isStatementListEnd(const Compiler& c);

// iif -> 'iif' '(' condition ',' expression ',' expression ')'
// With `iif` current; returns the type of the result (that of its first
// branch), left in the accumulator.
int32_t compileIif(Compiler& c);
// membership -> expression 'in' item { ',' item }   item -> value [ '..' value ]
// With `in` current and the value of `left` in the accumulator; leaves 1 or
// 0 there.
void compileIn(Compiler& c, const Operand& left);

}  // namespace orc
