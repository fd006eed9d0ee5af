#pragma once
// The operand descriptor through which every expression is compiled (its
// value types are those of symbols/value_types.h). While an operand is compiled the compiler also
// tracks whether its value is known at compile time: when both operands of an
// operator are constants, the code emitted for them is cut off again and the
// folded literal takes its place.
#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/value_types.h"

namespace orc {

// A by-reference string parameter's capacity lies in the slot this many bytes
// below the one holding its address.
inline constexpr int32_t kCapacitySlotDistance = 4;

// Bytes an integer operand counts as.
inline constexpr int32_t kIntegerLength = 4;
// Strings live in temporaries of this many characters unless a command or a
// slice says otherwise (procedure results and joined print lists included);
// it is also the largest capacity an instruction operand carries.
inline constexpr int32_t kStringCapacity = 255;

struct Operand {
  int32_t start = 0;       // codeLength when the operand's code began
  int32_t type = kTypeNone;  // a value type; for a variable its whole data type
  bool truthValue = false;  // comes from a comparison or logical operator: may need TOBOOL
  bool isConstant = false;  // the value is known at compile time
  int32_t length = 0;      // string: length or capacity; character 1; integer 4
  int32_t value = 0;       // integer or character constant
  bool ownsText = false;    // the constant text is this operand's own copy
  std::string ownText;           // the copy, while ownsText is set
  std::string_view sharedText;   // a named constant's text, never released here

  // The text of a string constant.
  std::string_view text() const { return ownsText ? std::string_view(ownText) : sharedText; }
};

inline int32_t valueType(int32_t type) { return type & kValueTypeBits; }
inline bool isNumeric(const Operand& op) { return (op.type & kClassNumeric) != 0; }
inline bool isStringClass(const Operand& op) { return (op.type & kClassString) != 0; }
inline bool isChar(const Operand& op) { return valueType(op.type) == kTypeChar; }
inline bool isString(const Operand& op) { return valueType(op.type) == kTypeString; }
// The length a value of `type` counts as when it is not a constant:
// `stringLength` for a string, 1 for a character, else an integer's.
inline int32_t valueLength(int32_t type, int32_t stringLength) {
  int32_t value = valueType(type);
  return value == kTypeString ? stringLength : value == kTypeChar ? 1 : kIntegerLength;
}

// The expression compiler's state in the Compiler.
struct ExpressionState {
  // Set at the start of every expression and by every binary operator; an
  // assignment inside an expression clears it. Conditions test it: a
  // condition that is only an assignment compares nothing.
  bool valueExpression = false;
  int primaryDepth = 0;  // primaries being compiled, one inside the other
};

}  // namespace orc
