#pragma once
// The comparison scheme that `case`, the `in` operator and `iif` share: a
// condition, the comparison of a left side with an item value (equality or
// one bound of a range, with the character/string conversions), and the two
// expression forms built on it. The statements compile `case` through it.
#include <cstdint>

namespace orc {

struct Compiler;
struct Operand;

// How a value is compared with the selector of a `case` or the left side
// of `in`: equality, selector < value, or value < selector.
enum class Bound { equal, lower, upper };

// condition -> expression
// Must be numeric, and must compare something: an assignment inside it
// (`if x = 1`) clears the value-expression flag.
void compileCondition(Compiler& c);
// item value -> expression   of the same kind as the left side
void compileItemValue(Compiler& c, const Operand& left, Operand& value);
// The comparison of the left operand (on the stack) with the value just
// compiled (in the accumulator). A string left side takes a character value
// as a one-character string; a character left side takes a one-character
// string as its character, and is itself made a string for a longer one.
// Returns the comparison instruction, the last one emitted.
uint8_t emitComparison(Compiler& c, const Operand& left, Operand& value, Bound bound);

// iif -> iif '(' condition ',' expression ',' expression ')'
// As a statement or an operand, with `iif` current; the value is left in
// the accumulator. Returns the type of the result (that of its first
// branch).
int32_t compileIif(Compiler& c);
// membership -> expression in item {',' item}      item -> value ['..' value]
// With `in` current and the value of `left` in the accumulator; leaves 1 or
// 0 there, an integer truth value.
void compileIn(Compiler& c, const Operand& left);

}  // namespace orc
