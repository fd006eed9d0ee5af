#pragma once
// Data declarations: integer variables (and, in ".si" sources, integer
// arrays), string variables with a capacity, named constants and register
// sets. A global variable lives in the code buffer at the point where it is
// declared, between the procedures, and is addressed by its offset there; a
// local one lives in the frame of the body being compiled, at a negative
// offset. Procedures and their prefixes are in parse/procedures.h.
#include <cstdint>
#include <string_view>

namespace orc {

struct Compiler;
struct Symbol;

// The data type of an integer array: integer, array, its slot holds an
// address, by reference.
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

// A declared name must be an identifier: a keyword or any other token is
// reported as reserved (fatal) and its text serves as the name.
void checkDeclaredName(Compiler& c);
// Declares the current token's text in the global or the local scope.
Symbol& declareName(Compiler& c, bool global);
// Reads past the declared name, which must be an identifier: "<what>
// identifier expected" otherwise.
void passDeclaredName(Compiler& c, std::string_view what);

// entityName -> name
// Declares the current token as a procedure, menu, key definition, command
// map, help or data block in the global scope, completing an earlier forward
// declaration; reads the next token.
Symbol& declareGlobalEntity(Compiler& c, uint32_t kind, int32_t dataType, bool& existed);
// Redirects the pending jump references that wait for `entity`'s present
// address to the current code offset: an earlier forward declaration is
// being completed here, unless the compile context keeps its references (key
// definitions and menus resolve them through their own tables).
void redirectForwardReferences(Compiler& c, const Symbol& entity);

}  // namespace orc
