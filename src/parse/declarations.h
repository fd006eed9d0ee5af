#pragma once
// Data declarations: integer variables (and, in ".si" sources, integer
// arrays), string variables with a capacity, named constants and register
// sets. A global variable lives in the code buffer at the point where it is
// declared, between the procedures, and is addressed by its offset there; a
// local one lives in the frame of the body being compiled, at a negative
// offset. Procedures and their prefixes are in parse/procedures.h.
#include <cstdint>
#include <string>
#include <string_view>

namespace orc {

struct Compiler;
struct Symbol;

// Value types of variables and constants, and the bits a variable's data
// type adds to them.
inline constexpr int32_t kTruthType = 0x11;
inline constexpr int32_t kIntegerType = 0x12;
inline constexpr int32_t kCharType = 0x24;
inline constexpr int32_t kStringType = 0x28;
inline constexpr int32_t kNumericClass = 0x10;
inline constexpr int32_t kStringClass = 0x20;
inline constexpr int32_t kArrayBit = 0x200;
inline constexpr int32_t kAddressSlotBit = 0x400;  // the slot holds the value's address
inline constexpr int32_t kIntegerArrayType = 0xE12;

// Declared local data of one body may not pass this many bytes: frame
// offsets are signed 16-bit numbers.
inline constexpr int32_t kLocalDataMax = 32767;
// String instructions carry a capacity in one byte.
inline constexpr int32_t kStringCapacityMax = 255;
// A global string's initial text is kept up to this length.
inline constexpr int32_t kInitialTextMax = 1024;
// A register set holds ten 4-byte registers.
inline constexpr int32_t kRegisterSetSize = 40;

// Declaration state that outlives one declaration.
struct DeclarationState {
  // The procedure whose declaration started last; `return` reads its result
  // type. It is not cleared when the body ends.
  Symbol* currentProcedure = nullptr;
  // On inside `dll` (and `binary`) blocks: no bodies, other passing kinds,
  // every procedure redeclaration is an error.
  bool externalMode = false;
  // Code bytes of the body that endOfBody closed last.
  int32_t bodySize = 0;
  // Bytes of global data that top-level declaration lists appended: the
  // map summary's "Variable:" total.
  int32_t variableBytes = 0;
};

// integerDeclaration -> integer declarator { ',' declarator }
//                     | integer procedureDeclaration      (top level only)
// Entered with `integer` current.
void declareIntegers(Compiler& c, bool atTopLevel);
// stringDeclaration -> string name '[' [capacity] ']' ['=' text] { ',' ... }
//                    | string procedureDeclaration        (top level only)
// Entered with `string` current.
void declareStrings(Compiler& c, bool atTopLevel);
// constantDeclaration -> name ['=' value] { ',' name ['=' value] }
// Entered with the first name current (the caller has read past `constant`).
void declareConstants(Compiler& c);
// registerDeclaration -> register name
// Entered with `register` current.
void declareRegisterSet(Compiler& c);
// localDeclarations -> { integer ... | string ... | constant ... | register ... | directive }
// The declarations at the start of a procedure body.
void compileLocalDeclarations(Compiler& c);

// Constant values of declarations. The expression compiler's constant entry
// points are not part of this build yet; until they are, a constant value is
// one operand: a number, a string literal or the name of a constant, with
// any number of unary minus signs in front. readConstantOperand is the one
// place that knows this; the three functions after it are shaped as the
// expression compiler's compileConstantInt, constantStringLength and
// readConstantString and become calls of them.
struct ConstantOperand {
  int32_t type = 0;         // kIntegerType, kCharType or kStringType; 0 for no value
  bool isConstant = false;
  int32_t value = 0;        // integers and characters
  std::string text;         // strings
};
ConstantOperand readConstantOperand(Compiler& c);
// An integer constant; a string is "numeric expression expected" (336), a
// value only known at run time "constant expression expected" (211).
int32_t constantIntValue(Compiler& c);
// A constant string, emitted where it stands (at the top level as its u16
// length and its text); returns its length. Stores the text in `text`.
int32_t constantTextValue(Compiler& c, std::string& text);
// A constant string that is only read, not emitted.
std::string constantNameValue(Compiler& c);

// The assignment of a local variable's initial value, entered with `=`
// current, compiled as an assignment statement would compile it. Until the
// statement compiler's compileAssignment is part of this build the value is
// a constant operand (readConstantOperand).
void assignInitialValue(Compiler& c, Symbol& variable);

// A source position, kept for a message about a construct once its first
// token has been read past.
struct SourcePosition {
  int file = 0;
  int line = 0;
  int column = 0;
};
SourcePosition tokenPosition(const Compiler& c);
void reportAtPosition(Compiler& c, int number, SourcePosition at, std::string_view text);

// A declared name must be an identifier: a keyword or any other token is
// reported as reserved (fatal) and its text serves as the name.
void checkDeclaredName(Compiler& c);
// Declares the current token's text in the global or the local scope.
Symbol& declareName(Compiler& c, bool global);
// Reads past the declared name, which must be an identifier: "<what>
// identifier expected" otherwise.
void passDeclaredName(Compiler& c, std::string_view what);
// Writes a 32-bit value into data already in the code buffer (nothing when
// that data did not fit).
void patchGlobalLong(Compiler& c, int32_t address, int32_t value);

// Requires the current token to have `code` and reads past it; otherwise
// 336 "'x' expected" with the token's character. The expression compiler's
// expectToken takes this over.
void requireToken(Compiler& c, int code);
// Requires the keyword `code`; otherwise 336 "'word' keyword expected".
void requireKeyword(Compiler& c, int code);

}  // namespace orc
