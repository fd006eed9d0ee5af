#pragma once
// Statements. The expression compiler calls into this room for the two
// operands that share the comparison scheme of `case`: `iif` and the `in`
// operator. This version compiles neither yet; both end the compile with a
// clear "not supported" message.
#include <cstdint>

#include "codegen/operand.h"

namespace orc {

struct Compiler;

// iif -> 'iif' '(' condition ',' expression ',' expression ')'
// With `iif` current; returns the type of the result (that of its first
// branch), left in the accumulator.
int32_t compileIif(Compiler& c);
// membership -> expression 'in' item { ',' item }   item -> value [ '..' value ]
// With `in` current and the value of `left` in the accumulator; leaves 1 or
// 0 there.
void compileIn(Compiler& c, const Operand& left);

}  // namespace orc
