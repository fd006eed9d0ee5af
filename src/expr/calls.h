#pragma once
// Calls of the editor's built-in commands, of the macro's own procedures,
// external (dll) procedures and menus, and the assignment. A built-in call
// is driven by the command's record: its result type, its call form and its
// argument list, in which every argument has a type (what the caller may
// write there) and a passing mode (the instruction that hands the value to
// the editor). A procedure's parameter list has the same layout.
#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/operand.h"
#include "symbols/builtin_tables.h"

namespace orc {

struct Compiler;
struct Symbol;

struct CallState {
  // On while the arguments of a call are compiled (saved and restored, so it
  // nests); the configuration access reads it.
  bool inArguments = false;
};

// Argument types beyond the value types of operand.h.
inline constexpr int32_t kArgTypeProcedure = 0x42;        // the name of a procedure
inline constexpr int32_t kArgTypeRegisterSet = 0x100;     // the name of a register set
inline constexpr int32_t kArgTypeVariable = 0x800;        // any integer or string variable
inline constexpr int32_t kArgTypeIntVariable = 0xC12;     // an integer variable
inline constexpr int32_t kArgTypeStringVariable = 0xC28;  // a string variable
inline constexpr int32_t kArgTypeKeyDef = 0x3000;         // | 0x400: a parameter holding one
inline constexpr int32_t kArgTypeCmdMap = 0x4000;
inline constexpr int32_t kArgTypeMenu = 0x5000;
inline constexpr int32_t kArgTypeMenuOrIntVariable = 0x5C12;
inline constexpr int32_t kArgTypeDataDef = 0x6000;
inline constexpr int32_t kArgTypeHelpDef = 0x7000;
// Bit 0x40 of a type: left out, the argument passes -1.
inline constexpr int32_t kArgTypeOmittedIsMinusOne = 0x40;

// Passing modes: bit 0x8000 lets the argument be written empty (it passes
// -1); bit 0x4000 with a size in the low byte passes a work buffer of that
// size beside the value; the rest selects the instruction.
inline constexpr int32_t kModeMayBeEmpty = 0x8000;
inline constexpr int32_t kModeWorkBuffer = 0x4000;
inline constexpr int32_t kModeLong = 4;

// The argument descriptors of one call: a built-in command's argument list,
// or a procedure's parameter list (the pair (count, 0), then one pair
// (type, mode) per parameter).
struct CallArguments {
  std::span<const ArgDesc> commandArgs;
  std::span<const int32_t> parameterPairs;  // the pairs after (count, 0)

  int32_t count() const;
  ArgDesc at(int32_t index) const;
};

CallArguments commandArguments(const BuiltinCommand& command);
CallArguments procedureArguments(const Symbol& procedure);

// arguments -> [argument {',' argument}]   with the current token after '('.
// Compiles each argument by its type and hands it over by its passing mode;
// the last `optional` arguments may be left out before the ')'. `name` is the
// command's name ("SubStr" passes 255 for a left-out length).
void compileArguments(Compiler& c, const CallArguments& list, int32_t optional, std::string_view name);

// builtinCall -> name '(' arguments | printList | count ')'
// The current token is the name. Returns the result type.
int32_t compileBuiltinCall(Compiler& c, const BuiltinCommand& command);
// count -> [expression]   for a command without arguments, with the current
// token after '(': an optional repeat count, a loop around the call or the
// call unrolled.
void compileRepeatCall(Compiler& c, const BuiltinCommand& command);
// printList -> item {(',' | ';') item}
// item -> expression [':' width [':' fill [':' base]]]
// The items of Format, Message, Warn, Write and WriteLine joined into one
// string, left in the accumulator.
void compilePrintList(Compiler& c);
// procCall -> name '(' arguments ')'   for a procedure, an external
// procedure or a menu; the current token is its name. Returns the result type.
int32_t compileProcCall(Compiler& c, Symbol& procedure);
// commandCall -> name '(' ... ')'   a call by name at statement level and in
// key and menu commands: a global procedure or menu, else a built-in command.
// Returns the result type.
int32_t compileCommandCall(Compiler& c);

// A call inside an expression. The current token is the name: `procedure`
// is the procedure or menu it names, or null when `command` is the built-in
// command it names. Fills `op` with the call's result (never a constant).
void compileCallOperand(Compiler& c, Operand& op, Symbol* procedure, const BuiltinCommand* command);

// assignment -> [slice | '[' index ']'] '=' expression
// The current token follows the variable's name; `indexed` allows a slice
// of a string or an element of an integer array before the '='. Inside an
// expression the assigned value stays in the accumulator.
void compileAssignment(Compiler& c, Symbol& variable, bool indexed);

}  // namespace orc
