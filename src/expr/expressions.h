#pragma once
// Expressions, compiled in one pass operand by operand into accumulator code:
// a binary operator is its left operand, PUSH, its right operand and the
// operator's instruction. Constant operands are folded as they meet, by
// cutting their code off again and emitting the result in its place. Also
// here: the typed entry points that statements and declarations call, the
// conversions between characters and strings, and the small helpers that
// demand a particular token.
#include <cstdint>
#include <string>

#include "codegen/operand.h"

namespace orc {

struct Compiler;
struct Symbol;

// The identifierHash of the current token's text, which the symbol lookups
// take: the lexer's own hash for a name.
uint32_t tokenHash(const Compiler& c);

// expression -> primary { binaryOperator primary }
// Fills `op`; returns its type. Keeps the caller's tempActive.
int32_t compileExpression(Compiler& c, Operand& op);
// primary -> { unaryOperator } operand
int32_t compilePrimary(Compiler& c, Operand& op);
// The binary operator at the current token, its right operand and the
// operators that bind tighter than it; the result replaces `left`.
int32_t applyOperator(Compiler& c, Operand& left);

// An expression that must be numeric (else the fatal 336), used as a
// number: a comparison kept as its left operand (x <> 0 is x) becomes 0 or 1.
int32_t compileNumericExpression(Compiler& c);
// A numeric expression known at compile time (else 211); its code is
// discarded and the value returned.
int32_t compileConstantInt(Compiler& c);
// A numeric or string expression; a character becomes a string (else 345).
int32_t compileAnyExpression(Compiler& c, Operand& op);
// A string expression (else 302); a character becomes a one-character
// string. Returns the length or capacity.
int32_t compileStringExpression(Compiler& c, Operand& op);
// As compileStringExpression; the string must be known at compile time
// (else 212).
int32_t compileConstantString(Compiler& c, Operand& op);
// compileConstantString without keeping the text; the code stays.
int32_t constantStringLength(Compiler& c);
// compileStringExpression without keeping a constant text.
int32_t compileStringValue(Compiler& c);
// A constant string copied into `out`; its code is discarded.
int32_t readConstantString(Compiler& c, std::string& out);
// A string expression whose first character is the value (else 302).
int32_t compileCharArgument(Compiler& c, Operand& op);
int32_t compileCharValue(Compiler& c);

// A character operand becomes a one-character string; with `emit` its code
// is rewritten to produce the string.
void charToString(Compiler& c, Operand& op, bool emit);
// A string operand becomes its first character; with `emit` its code is
// rewritten to produce the character code.
void stringToChar(Compiler& c, Operand& op, bool emit);
// A result that came from a comparison or logical operator and is typed
// integer is made 0 or 1 (TOBOOL) before it is used as a value.
void normaliseTruth(Compiler& c, Operand& op);
// Drops the constant text of `op`: text, length and ownsText become empty
// when the text was its own copy.
void releaseText(Operand& op);

// variable -> name [ '.' member ] [ slice | '[' index ']' ]
// A variable or named constant as an operand; the current token is its name.
void compileVariable(Compiler& c, Operand& op);
// compileVariable for the symbol the current token's name was found as (null
// when it was not found), so that the name is not looked up twice.
void compileFoundVariable(Compiler& c, Operand& op, Symbol* found);
// The symbol the current token names; for a register set, the member after
// its '.' (the member's name is then the current token). Null when not found.
Symbol* findQualifiedSymbol(Compiler& c);

// Each reads past the token with `code`, or reports the fatal 336 naming it.
void expectToken(Compiler& c, int code);
void expectLParen(Compiler& c);
void expectRParen(Compiler& c);
void expectLBracket(Compiler& c);
void expectRBracket(Compiler& c);
void expectComma(Compiler& c);
void expectAssign(Compiler& c);
// Reads past the keyword with `code`, or reports 336 naming its spelling
// (347 when no keyword has that code).
void expectKeyword(Compiler& c, int code);

}  // namespace orc
