#include "expr/expressions.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/config_access.h"
#include "codegen/constant_folding.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/nesting.h"
#include "lex/char_classes.h"
#include "lex/key_names.h"
#include "expr/comparisons.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/suggestions.h"

namespace orc {
namespace {

// A character set is 256 bits.
constexpr int32_t kCharSetLength = 32;
// The byte of a menu record that holds its item count.
constexpr int32_t kMenuItemCountOffset = 3;

void reportTypeMismatch(Compiler& c, SourcePosition at) { reportAtPosition(c, Msg::TypeMismatch, at); }

void reportNotNumeric(Compiler& c, SourcePosition at) { reportAtPosition(c, Msg::NumericExpected, at); }

// The token text as the messages quote it (a number keeps its digits there).
std::string_view tokenText(const Compiler& c) { return std::string_view(c.token.text.data()); }

// The character a token code stands for: the first character of the class
// whose code it is ('?' for a code that no single character gives).
char tokenCharacter(int code) {
  for (int ch = 0; ch < 256; ++ch)
    if (kClassTokenCodes[static_cast<size_t>(charClass(ch))] == code) return static_cast<char>(ch);
  return '?';
}

// 336 "'x' expected" at the current token.
void reportExpectedToken(Compiler& c, int code) {
  char quoted[] = {'\'', tokenCharacter(code), '\'', '\0'};
  reportAtPosition(c, Msg::Expected, tokenPosition(c), {quoted});
}

// Replaces the operand's code by the constant `value` of `type`.
void setIntegerConstant(Compiler& c, Operand& op, int32_t value, int32_t type) {
  truncateCode(c, op.start);
  emitLoadInt(c, value);
  op.type = type;
  op.value = value;
  op.isConstant = true;
  op.truthValue = false;
  op.length = kIntegerLength;
}

// Replaces the operand's code by the constant string `text`, owned by it.
void setStringConstant(Compiler& c, Operand& op, std::string text) {
  truncateCode(c, op.start);
  emitString(c, text);
  op.ownText = std::move(text);
  op.ownsText = true;
  op.sharedText = {};
  op.type = kTypeString;
  op.length = static_cast<int32_t>(op.ownText.size());
  op.isConstant = true;
  op.truthValue = false;
}

// A constant's text; a character counts as its one-byte text.
std::string constantText(const Operand& op) {
  if (isChar(op)) return std::string(1, static_cast<char>(op.value));
  return std::string(op.text());
}

// An expression that must be numeric, into `op`. Its value is used as a
// number (an argument, a bound, a count), so a comparison kept as its left
// operand (x <> 0 is x) becomes 0 or 1.
int32_t compileNumericOperand(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileExpression(c, op);
  if (!isNumeric(op)) reportNotNumeric(c, at);
  normaliseTruth(c, op);
  return op.type;
}

// '(' expression ')' into `op`, with the keyword current.
void compileParenthesisedArgument(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  compileExpression(c, op);
  expectRParen(c);
}

// unary -> ('~' | 'not' | '-' | '+') primary
void compileUnary(Compiler& c, Operand& op) {
  int token = c.token.code;
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  compilePrimary(c, op);
  if (!isNumeric(op)) reportTypeMismatch(c, at);
  if (op.isConstant) {
    setIntegerConstant(c, op, foldUnary(token, op.value), token == TK_NOT ? kTypeTruth : kTypeInteger);
    return;
  }
  normaliseTruth(c, op);
  switch (token) {
    // The complement and the negation of a truth value are plain numbers:
    // no later TOBOOL may turn -1 back into 1.
    case TK_TILDE: emitOrCancel(c, BITNOT); op.type = kTypeInteger; op.truthValue = false; break;
    case TK_NOT: emitOp(c, NOT); break;
    case TK_MINUS: emitOrCancel(c, NEG); op.type = kTypeInteger; op.truthValue = false; break;
    case TK_PLUS: break;
    default: reportAtPosition(c, Msg::InvalidUnaryModifier, at);
  }
}

// A string literal's text as an operand. In a code body a one-character
// text is a character constant; elsewhere, and for any other length, the
// text is an owned string constant.
void compileLiteralText(Compiler& c, Operand& op, std::string_view text) {
  op.isConstant = true;
  if (contextProperties(c.symbols.compileContext).executable && text.size() == 1) {
    op.type = kTypeChar;
    op.value = static_cast<unsigned char>(text[0]);
    op.length = 1;
    emitLoadInt(c, op.value);
    return;
  }
  setStringConstant(c, op, std::string(text));
}

// operand -> string
void compileStringLiteral(Compiler& c, Operand& op) {
  compileLiteralText(c, op, c.token.view());
  nextToken(c);
}

// operand -> number   (0 and 1 are truth values)
void compileNumber(Compiler& c, Operand& op) {
  int32_t value = static_cast<int32_t>(c.token.value);
  setIntegerConstant(c, op, value, value == 0 || value == 1 ? kTypeTruth : kTypeInteger);
  nextToken(c);
}

// operand -> key   (also '<' or '<=' where an operand is expected, which the
// lexer reads again as a key literal)
void compileKeyLiteral(Compiler& c, Operand& op) {
  readKeyLiteral(c);
  uint16_t key = 0;
  if (!keyLiteralCode(c, c.token.view(), key)) key = 0;
  setIntegerConstant(c, op, key, kTypeInteger);
  nextToken(c);
}

// operand -> '(' expression ')'
void compileParenthesised(Compiler& c, Operand& op) {
  nextToken(c);
  compileExpression(c, op);
  expectRParen(c);
}

// operand -> name: a variable or named constant, or a call of a procedure,
// menu or built-in command.
void compileIdentifier(Compiler& c, Operand& op) {
  NameMeaning meaning = lookUpName(c, c.token.view(), tokenHash(c));
  Symbol* symbol = meaning.symbol;
  if (symbol == nullptr) {
    const BuiltinCommand* command = meaning.command;
    if (command == nullptr) {
      reportUndefinedSymbol(c);
      nextToken(c);
      return;
    }
    compileCallOperand(c, op, nullptr, command);
  } else if (symbol->kind == kKindProcedure || symbol->kind == kKindMenu) {
    compileCallOperand(c, op, symbol, nullptr);
  } else if (symbol->kind == kKindVariable) {
    compileFoundVariable(c, op, symbol);
    return;
  } else {
    reportAtPosition(c, Msg::InvalidUseOfIdentifier, tokenPosition(c), {c.token.view()});
    nextToken(c);
  }
  op.isConstant = false;
}

// abs -> 'abs' '(' expression ')'
// A negative constant is replaced by its negation; anything else gets ABS
// (a non-negative constant stays a constant with ABS after it).
void compileAbs(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileParenthesisedArgument(c, op);
  if (isStringClass(op)) reportTypeMismatch(c, at);
  if (op.isConstant && op.value < 0) {
    setIntegerConstant(c, op, foldUnary(TK_MINUS, op.value), op.type);
    return;
  }
  normaliseTruth(c, op);  // abs(x <> 0) is 1, not abs(x)
  emitOp(c, ABS);
}

// asc -> 'asc' '(' string ')'   the code of the first character
void compileAsc(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileParenthesisedArgument(c, op);
  if (!isStringClass(op)) reportTypeMismatch(c, at);
  if (op.isConstant && isString(op) && op.text().empty()) reportAtPosition(c, Msg::SyntaxError, at);
  stringToChar(c, op, true);
  op.type = kTypeInteger;
  op.length = kIntegerLength;
}

// chr -> 'chr' '(' numeric ')'   the value taken as a character; no code
void compileChr(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileParenthesisedArgument(c, op);
  if (isStringClass(op)) reportTypeMismatch(c, at);
  if (op.isConstant && (op.value < 0 || op.value > 255)) reportAtPosition(c, Msg::ConstantOutOfRange, at);
  op.type = kTypeChar;
  op.length = 1;
  op.truthValue = false;
}

// length -> 'length' '(' string ')'
void compileLength(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileParenthesisedArgument(c, op);
  if (!isStringClass(op)) reportTypeMismatch(c, at);
  if (isChar(op)) {
    if (op.isConstant) truncateCode(c, op.start);
    emitLoadInt(c, 1);
    op.value = 1;
  } else if (op.isConstant) {
    int32_t length = static_cast<int32_t>(op.text().size());
    releaseText(op);
    setIntegerConstant(c, op, length, kTypeInteger);
  } else {
    emitOp(c, STRLEN);
  }
  op.type = kTypeInteger;
  op.length = kIntegerLength;
}

// The item count of a menu whose record is placed, or -1.
int32_t menuItemCount(const Compiler& c, const Symbol& menu) {
  if ((menu.flags & kFlagDefinition) == 0) return -1;
  int64_t position = static_cast<int64_t>(menu.address) + kMenuItemCountOffset;
  if (menu.address < 0 || position >= c.code.codeLength) return -1;
  return c.code.bytes[static_cast<size_t>(position)];
}

// The size that `sizeof` gives for `symbol`, a constant unless it is loaded
// here (a by-reference string parameter's capacity is loaded from its
// capacity slot). False after a message.
bool sizeOfSymbol(Compiler& c, const Symbol* symbol, SourcePosition at, int32_t& size, bool& loaded) {
  loaded = false;
  if (symbol != nullptr && symbol->kind == kKindMenu) size = menuItemCount(c, *symbol);
  if (symbol == nullptr || (symbol->kind == kKindMenu && size < 0)) {
    reportAtPosition(c, Msg::NotYetDeclared, at, {c.token.view()});
    return false;
  }
  if (symbol->kind == kKindMenu) return true;
  if (symbol->kind != kKindVariable) {
    reportAtPosition(c, Msg::Expected, at, {"Variable or Menu identifier"});
    return false;
  }
  if (symbol->dataType == kTypeString) {
    size = symbol->size;
  } else if (symbol->dataType == (kByReference | kTypeAddressSlot | kTypeString)) {
    emitLoadVar(c, symbol->isGlobal, static_cast<int32_t>(static_cast<uint32_t>(symbol->address) - kCapacitySlotDistance));
    loaded = true;
  } else if ((symbol->dataType & kTypeArray) != 0) {
    size = symbol->count;
  } else {
    reportAtPosition(c, Msg::SizeNotKnown, at, {c.token.view()});
    return false;
  }
  return true;
}

// sizeof -> 'sizeof' '(' name ')'   looked up without counting as a use
void compileSizeof(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  SourcePosition at = tokenPosition(c);
  if (c.token.code != TK_IDENT) reportAtPosition(c, Msg::Expected, at, {"Variable or Menu identifier"});
  bool marking = c.symbols.referenceMarking;
  c.symbols.referenceMarking = false;
  const Symbol* symbol = findSymbol(c, c.token.view(), tokenHash(c));
  c.symbols.referenceMarking = marking;
  int32_t size = 0;
  bool loaded = false;
  sizeOfSymbol(c, symbol, at, size, loaded);
  nextToken(c);
  expectRParen(c);
  if (loaded) {
    op.isConstant = false;
  } else {
    setIntegerConstant(c, op, size, kTypeInteger);
  }
  op.type = kTypeInteger;
  op.length = kIntegerLength;
}

// str -> 'str' '(' numeric [ ',' numeric ] ')'
// Calls Str into a temporary. In ".si" sources two constants are converted
// here instead, and the temporary is given back.
void compileStr(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  TempState before = c.body.temps;
  allocTemp(c, kStringCapacity);
  emitPush(c);
  Operand value;
  compileNumericOperand(c, value);
  emitOp(c, PUSHLONG);
  Operand base;
  if (c.token.code == TK_COMMA) {
    nextToken(c);
    compileNumericOperand(c, base);
  } else {
    emitLoadInt(c, 0);  // the editor reads base 0 as 10
    base.isConstant = true;
  }
  emitOp(c, PUSHINT);
  emitBuiltin(c, kCodeStr);
  expectRParen(c);
  op.type = kTypeString;
  op.isConstant = false;
  op.length = kStringCapacity;
  std::string text;
  if (c.options.siMode && value.isConstant && base.isConstant && numberText(value.value, base.value, text)) {
    c.body.temps = before;
    setStringConstant(c, op, std::move(text));
  }
}

// keyname -> 'keyname' '(' numeric ')'
// A constant key becomes the literal of its name (empty for key 0).
void compileKeyname(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  compileNumericOperand(c, op);
  if (op.isConstant) {
    std::string name;
    if (op.value != 0) keyName(static_cast<uint16_t>(op.value), name);
    truncateCode(c, op.start);
    compileLiteralText(c, op, name);
  } else {
    emitOp(c, PUSHINT);
    allocTemp(c, kStringCapacity);
    emitPush(c);
    emitBuiltin(c, kCodeKeyName);
    op.type = kTypeString;
    op.length = kStringCapacity;
  }
  expectRParen(c);
}

// minmax -> ('min' | 'max') '(' numeric ',' numeric ')'   never folded
void compileMinMax(Compiler& c, Operand& op) {
  uint8_t opcode = c.token.code == TK_MIN ? MIN : MAX;
  nextToken(c);
  expectLParen(c);
  Operand first;
  compileNumericOperand(c, first);
  emitPush(c);
  expectComma(c);
  Operand second;
  compileNumericOperand(c, second);
  emitOp(c, opcode);
  expectRParen(c);
  op.type = kTypeInteger;
  op.length = kIntegerLength;
  op.isConstant = false;
}

bool tokenIsWord(const Compiler& c, std::string_view word) { return equalsNoCase(c.token.view(), word); }

// The words that may stand before a colour name, in their order, and what
// each adds.
struct ColorWord {
  std::string_view word;
  int32_t amount;
};
constexpr ColorWord kColorWords[] = {{kColorBlink, 128}, {kColorIntense, 128}, {kColorBright, 8}};

// A colour name's number 0..7; an unknown name is reported and counts 0.
int32_t readColorName(Compiler& c) {
  int32_t color = findColorName(c.token.view());
  if (color < 0) {
    reportUndefinedSymbol(c);
    color = 0;
  }
  nextToken(c);
  return color;
}

// color -> 'color' '(' ['blink'] ['intense'] ['bright'] name ['on' name] ')'
// foreground + 16 * background, +128 for blink or intense, +8 for bright.
void compileColor(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  int32_t value = 0;
  for (auto [word, amount] : kColorWords) {
    if (!tokenIsWord(c, word)) continue;
    value += amount;
    nextToken(c);
  }
  value += readColorName(c);
  if (tokenIsWord(c, kColorOn)) {
    nextToken(c);
    value += 16 * readColorName(c);
  }
  expectRParen(c);
  setIntegerConstant(c, op, value, kTypeInteger);
}

// set -> ('chrset' | 'tabset') '(' string ')'
// A constant text becomes the 32-byte set itself; any other is built by the
// editor's ChrSet at run time (a tab set must be constant).
void compileSet(Compiler& c, Operand& op) {
  bool tabs = c.token.code == TK_TABSET;
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  expectLParen(c);
  Operand argument;
  compileStringExpression(c, argument);
  if (argument.isConstant) {
    CharSet set{};
    bool valid = tabs ? buildTabSet(argument.text(), set) : buildCharSet(argument.text(), set);
    releaseText(argument);
    if (!valid) reportAtPosition(c, tabs ? Msg::InvalidTabSet : Msg::InvalidCharacterSet, at);
    setStringConstant(c, op, std::string(set.begin(), set.end()));
  } else {
    if (tabs) reportAtPosition(c, Msg::ConstantStringRequired, at);
    emitPush(c);
    allocTemp(c, kCharSetLength);
    emitOp(c, SWAP);
    emitOp(c, PUSHSTRVAL);
    emitBuiltin(c, kCodeChrSet);
    op.type = kTypeString;
    op.length = kCharSetLength;
    op.isConstant = false;
  }
  expectRParen(c);
}

// defined -> 'defined' '(' name ')'   (only inside a #if condition)
void compileDefined(Compiler& c, Operand& op) {
  nextToken(c);
  expectLParen(c);
  bool found = findSymbol(c, c.token.view(), tokenHash(c)) != nullptr;
  nextToken(c);
  expectRParen(c);
  setIntegerConstant(c, op, found ? 1 : 0, kTypeInteger);
}

// operand -> 'iif' '(' condition ',' expression ',' expression ')'
void compileIifOperand(Compiler& c, Operand& op) {
  op.type = compileIif(c);
  op.isConstant = false;
  op.length = valueLength(op.type, kStringCapacity);
}

// Any token that starts no operand: reported, and taken as the constant 0.
void compileUnknownOperand(Compiler& c, Operand& op) {
  reportAtPosition(c, Msg::UnknownOperand, tokenPosition(c), {tokenText(c)});
  setIntegerConstant(c, op, 0, kTypeInteger);
}

// configIndex -> (cfgint | cfgstr) '(' name ')'   the number of a setting,
// for ".si" sources; elsewhere the words start no operand.
void compileConfigQuery(Compiler& c, Operand& op) {
  if (!c.options.siMode) {
    compileUnknownOperand(c, op);
    return;
  }
  setIntegerConstant(c, op, compileConfigIndex(c, c.token.code), kTypeInteger);
}

// operand -> the form the current token selects.
void compileOperand(Compiler& c, Operand& op) {
  switch (c.token.code) {
    case TK_IDENT: compileIdentifier(c, op); break;
    case TK_LPAREN: compileParenthesised(c, op); break;
    case TK_LT:
    case TK_LE:
    case TK_KEY: compileKeyLiteral(c, op); break;
    case TK_STRING: compileStringLiteral(c, op); break;
    case TK_NUMBER: compileNumber(c, op); break;
    case TK_ABS: compileAbs(c, op); break;
    case TK_ASC: compileAsc(c, op); break;
    case TK_CHR: compileChr(c, op); break;
    case TK_LENGTH: compileLength(c, op); break;
    case TK_SIZEOF: compileSizeof(c, op); break;
    case TK_STR: compileStr(c, op); break;
    case TK_KEYNAME: compileKeyname(c, op); break;
    case TK_MIN:
    case TK_MAX: compileMinMax(c, op); break;
    case TK_COLOR: compileColor(c, op); break;
    case TK_CHRSET:
    case TK_TABSET: compileSet(c, op); break;
    case TK_IIF: compileIifOperand(c, op); break;
    case TK_CFGINT:
    case TK_CFGSTR: compileConfigQuery(c, op); break;
    case TK_DEFINED: compileDefined(c, op); break;
    default: compileUnknownOperand(c, op);
  }
}

// The right operand of a binary operator of `precedence`: one primary and
// the operators that bind tighter.
void compileRightOperand(Compiler& c, Operand& right, int precedence) {
  compilePrimary(c, right);
  while (isBinaryOperator(c.token.code) && operatorInfo(c.token.code).precedence < precedence)
    applyOperator(c, right);
}

// Both operands constant: the code of both gives way to the result.
void foldNumeric(Compiler& c, Operand& left, const Operand& right, int token, SourcePosition at) {
  FoldResult result = foldBinary(token, left.value, right.value);
  if (result.status == FoldStatus::divisionByZero) reportAtPosition(c, Msg::DivisionByZero, at);
  if (result.status == FoldStatus::invalidOperator) reportAtPosition(c, Msg::InvalidConstantOperator, at);
  if (token == TK_AND || token == TK_OR) dropLastFixup(c);  // the short-circuit jump is gone
  setIntegerConstant(c, left, result.value, operatorInfo(token).truth ? kTypeTruth : kTypeInteger);
}

// A binary operator whose right operand is being compiled.
struct PendingOperator {
  int token = 0;
  SourcePosition at;               // the operator
  int32_t mark = 0;           // where the operator's own code began
  int32_t shortCircuit = 0;   // the placeholder of an `and` or `or`
  bool plainPush = false;     // the left value went out with PUSH, not fused into PUSHLIT0/1
};

// The instruction of a numeric operator over a non-constant pair.
// The peepholes that read a trailing LDLIT0/LDLIT1 as the right operand and
// drop the PUSH before it are used only where that is what the code holds:
// a constant right operand after a plain PUSH (`i < j and 1` also ends in
// LDLIT1, and a left LDLIT1 fused into PUSHLIT1 must stay).
void emitNumericOperator(Compiler& c, Operand& left, const Operand& right, const PendingOperator& pending) {
  int token = pending.token;
  const OperatorInfo& info = operatorInfo(token);
  int32_t resultType = info.truth ? kTypeTruth : kTypeInteger;
  bool literalRight = right.isConstant && pending.plainPush;
  if (token == TK_PLUS || token == TK_MINUS) {
    if (literalRight) emitAddSub(c, token == TK_MINUS);
    else emitOp(c, token == TK_MINUS ? SUB : ADD);
    left.type = resultType;
  } else if ((token == TK_NE || token == TK_EQEQ) && literalRight && right.value == 0) {
    truncateCode(c, pending.mark);  // PUSH and the 0 go; the left value decides
    if (token == TK_EQEQ) emitOp(c, NOT);
  } else if (token == TK_AND || token == TK_OR) {
    bool integer = valueType(left.type) == kTypeInteger || valueType(right.type) == kTypeInteger;
    left.type = integer ? kTypeInteger : kTypeTruth;
    // No instruction here and lastOpPos left alone: a NOT that ends the
    // right operand merges into a conditional jump that follows, and that
    // jump's threading retargets the short-circuit jump landing on it.
    bindPlaceholder(c, pending.shortCircuit, c.code.codeLength);
  } else if (info.opcode != 0) {
    emitOp(c, info.opcode);
    left.type = resultType;
  } else {
    reportAtPosition(c, Msg::InvalidOperation, pending.at);
  }
}

// A binary operator with a numeric left operand.
void applyNumericOperator(Compiler& c, Operand& left) {
  PendingOperator pending{c.token.code, tokenPosition(c), c.code.codeLength};
  int token = pending.token;
  bool logical = token == TK_AND || token == TK_OR;
  if (logical) {
    pending.shortCircuit = emitJump(c, token == TK_AND ? JMPF : JMPT, -1, false);
  } else {
    normaliseTruth(c, left);
    pending.mark = c.code.codeLength;  // x <> 0 drops the PUSH and the 0, never the TOBOOL
    emitPush(c);
    pending.plainPush = lastOpIs(c, PUSH) && c.code.lastOpPos == c.code.codeLength - 1;
  }
  nextToken(c);
  SourcePosition rightAt = tokenPosition(c);
  Operand right;
  compileRightOperand(c, right, operatorInfo(token).precedence);
  if (!isNumeric(right)) reportTypeMismatch(c, rightAt);
  if (left.isConstant && right.isConstant) {
    foldNumeric(c, left, right, token, pending.at);
    return;
  }
  left.truthValue = operatorInfo(token).truth;
  left.isConstant = false;
  left.length = kIntegerLength;
  if (!logical) normaliseTruth(c, right);
  emitNumericOperator(c, left, right, pending);
}

// One `+` of a concatenation. The left string is copied into a temporary
// first, unless the expression has one already that holds the left value
// with room for the whole result; the right operand is appended to it. A
// slice's or a character's temporary is only as large as its own text, so
// a join onto it gets a temporary of its own.
void concatenate(Compiler& c, Operand& left) {
  TempState& temps = c.body.temps;
  TempState before = temps;
  bool tookTemp = temps.tempActive == 0 || isChar(left) || left.length < kStringCapacity;
  if (tookTemp) copyIntoTemp(c, isChar(left) ? STRSETCHR : STRCOPY, kStringCapacity);
  emitPush(c);
  nextToken(c);
  SourcePosition rightAt = tokenPosition(c);
  Operand right;
  compilePrimary(c, right);
  if (!isStringClass(right)) reportTypeMismatch(c, rightAt);
  if (left.isConstant && right.isConstant) {
    if (tookTemp) temps = before;  // the joined literal needs no temporary
    setStringConstant(c, left, constantText(left) + constantText(right));
    return;
  }
  emitOpWithByte(c, isChar(right) ? STRAPPENDCHR : STRAPPEND, kStringCapacity);
  releaseText(left);
  left.type = kTypeString;
  left.isConstant = false;
  left.length = kStringCapacity;
}

// A character on the left of a string: the code is left char, PUSH, right
// string; the left side is made a one-character string under the right one.
void leftCharToString(Compiler& c, const Operand& left) {
  emitOp(c, SWAP);
  if (left.isConstant) {
    char ch = static_cast<char>(left.value);
    emitString(c, std::string_view(&ch, 1));
  } else {
    copyIntoTemp(c, STRSETCHR, 1);
  }
  emitOp(c, SWAP);
}

// A comparison with a string-class left operand; the right operand is one
// primary. The result is a truth value, not a constant even when folded.
void compareStrings(Compiler& c, Operand& left, int token) {
  emitPush(c);
  nextToken(c);
  SourcePosition rightAt = tokenPosition(c);
  Operand right;
  compilePrimary(c, right);
  if (!isStringClass(right)) reportTypeMismatch(c, rightAt);
  if (left.isConstant && right.isConstant) {
    int32_t result = foldTextComparison(token, constantText(left), constantText(right));
    truncateCode(c, left.start);
    emitLoadInt(c, result);
    left.value = result;
  } else {
    if (isString(left) && isChar(right)) charToString(c, right, true);
    if (isChar(left) && isString(right)) leftCharToString(c, left);
    uint8_t opcode = operatorInfo(token).opcode;
    emitOp(c, isChar(left) && isChar(right) ? opcode : stringComparisonOpcode(opcode));
  }
  releaseText(left);
  left.type = kTypeTruth;
  left.isConstant = false;
  left.length = kIntegerLength;
  left.truthValue = false;
}

// A binary operator with a string-class left operand: `+` or a comparison.
void applyStringOperator(Compiler& c, Operand& left) {
  SourcePosition at = tokenPosition(c);
  if (!isStringClass(left)) reportTypeMismatch(c, at);
  int token = c.token.code;
  if (token == TK_PLUS) {
    while (c.token.code == TK_PLUS) concatenate(c, left);
  } else if (token >= TK_GT && token <= TK_EQEQ) {
    compareStrings(c, left, token);
  } else {
    reportTypeMismatch(c, at);
    nextToken(c);  // when the report returns, go on past the operator
  }
}

// A named constant: its text or value, a constant of the symbol's type.
void compileNamedConstant(Compiler& c, Operand& op, const Symbol& constant) {
  nextToken(c);
  op.isConstant = true;
  if (constant.dataType == kTypeString) {
    op.sharedText = constant.text;
    op.length = static_cast<int32_t>(constant.text.size());
    emitString(c, constant.text);
  } else {
    op.value = constant.aux;
    emitLoadInt(c, constant.aux);
  }
}

// sliceCount -> ':' count   with the start compiled; returns the capacity.
int32_t compileSliceCount(Compiler& c, const Operand& first, int32_t capacity) {
  nextToken(c);
  emitPush(c);
  Operand count;
  compileNumericOperand(c, count);
  emitPush(c);
  if (!first.isConstant || !count.isConstant) return capacity;
  if (first.value <= 0 || count.value <= 0) return 0;
  return std::min(count.value, kStringCapacity);
}

// sliceEnd -> '..' end   with the start compiled; returns the capacity.
// Constant bounds push the end itself; others push end - start + 1.
int32_t compileSliceEnd(Compiler& c, const Operand& first, int32_t capacity) {
  nextToken(c);
  emitPush(c);
  int32_t mark = c.code.codeLength;
  emitPush(c);
  Operand last;
  compileNumericOperand(c, last);
  if (!first.isConstant || !last.isConstant) {
    emitOp(c, SUB);
    emitOp(c, NEG);
    emitOp(c, INC);
    emitPush(c);
    return capacity;
  }
  truncateCode(c, mark);
  emitLoadInt(c, last.value);
  emitPush(c);
  if (first.value <= 0 || last.value <= 0 || last.value < first.value) return 0;
  int64_t span = static_cast<int64_t>(last.value) - first.value + 1;
  return static_cast<int32_t>(std::min<int64_t>(span, kStringCapacity));
}

// slice -> '[' start ( ':' count | '..' end | ) ']'
// With the string's address in the accumulator; the substring goes into a
// temporary of the capacity the bounds allow. `s[i]` is read as `s[i:1]`.
void compileSlice(Compiler& c, Operand& op, const Symbol& variable) {
  emitPush(c);
  nextToken(c);
  Operand first;
  compileNumericOperand(c, first);
  int32_t capacity = (variable.dataType & kTypeAddressSlot) != 0 ? kStringCapacity : variable.size;
  switch (c.token.code) {
    case TK_RBRACKET: replayAsSlice(c); [[fallthrough]];
    case TK_COLON: capacity = compileSliceCount(c, first, capacity); break;
    case TK_DOTDOT: capacity = compileSliceEnd(c, first, capacity); break;
    default: reportExpectedToken(c, TK_RBRACKET); return;
  }
  allocTemp(c, capacity);
  emitSubstr(c, static_cast<uint8_t>(std::clamp(capacity, 0, kStringCapacity)));
  expectRBracket(c);
  op.type = kTypeString;
  op.length = capacity;
}

// A string variable: its address (a parameter's slot holds it), and a slice.
void compileStringVariable(Compiler& c, Operand& op, const Symbol& variable) {
  emitAddressOf(c, variable);
  if (c.token.code == TK_LBRACKET) compileSlice(c, op, variable);
}

// arrayElement -> '[' index ']'   for an integer array (".si" sources)
void compileArrayElement(Compiler& c, Operand& op, const Symbol& array) {
  emitVarAddress(c, array);
  emitPush(c);
  expectLBracket(c);
  Operand index;
  compileNumericOperand(c, index);
  expectRBracket(c);
  emitOp(c, INDEX);
  emitWord(c, static_cast<uint32_t>(array.count));
  emitOp(c, LDIND);
  op.length = kIntegerLength;
}

// An integer variable's value. False when an '=' makes it the target of an
// assignment, whose value then stays in the accumulator.
bool compileIntegerVariable(Compiler& c, Operand& op, Symbol& variable) {
  bool array = c.options.siMode && (variable.dataType & kTypeArray) != 0;
  if (array) compileArrayElement(c, op, variable);
  if (c.token.code == TK_ASSIGN) {
    compileAssignment(c, variable, true);
    return false;
  }
  if (!array) {
    emitLoadVar(c, variable.isGlobal, variable.address);
    if ((variable.dataType & kTypeAddressSlot) != 0) emitOp(c, LDIND);
  }
  return true;
}

// For a register set, the member named after its '.'; any other symbol as
// it is.
Symbol* qualifySymbol(Compiler& c, Symbol* symbol) {
  if (symbol == nullptr || symbol->dataType != kRegisterSetType) return symbol;
  symbol->flags |= kFlagReferenced | kFlagsDefined;
  nextToken(c);
  expectToken(c, TK_DOT);
  if (symbol->members == nullptr) return nullptr;
  return findInScope(c, c.token.view(), *symbol->members);
}

}  // namespace

uint32_t tokenHash(const Compiler& c) {
  const Token& token = c.token;
  if (token.code != TK_IDENT) return identifierHash(token.view());
  assert(token.hash == identifierHash(token.view()));  // the lexer's hash of the name's text
  return token.hash;
}

int32_t compileExpression(Compiler& c, Operand& op) {
  int32_t savedActive = c.body.temps.tempActive;
  c.body.temps.tempActive = 0;
  op.truthValue = false;
  c.expressions.valueExpression = true;
  compilePrimary(c, op);
  while (isBinaryOperator(c.token.code)) applyOperator(c, op);
  c.body.temps.tempActive = savedActive;
  return op.type;
}

int32_t compilePrimary(Compiler& c, Operand& op) {
  NestingLevel level(c, c.expressions.primaryDepth);  // every nested expression passes here
  op.start = c.code.codeLength;
  op.isConstant = true;
  op.type = kTypeNone;
  op.truthValue = false;
  op.value = 0;
  op.length = 0;
  releaseText(op);
  if (isUnaryOperator(c.token.code)) {
    compileUnary(c, op);
  } else {
    compileOperand(c, op);
  }
  return op.type;
}

int32_t applyOperator(Compiler& c, Operand& left) {
  c.expressions.valueExpression = true;
  if (c.token.code == TK_IN) {
    compileIn(c, left);
    left.type = kTypeTruth;
    left.isConstant = false;
    left.truthValue = false;
    left.length = kIntegerLength;
  } else if (isNumeric(left)) {
    applyNumericOperator(c, left);
  } else {
    applyStringOperator(c, left);
  }
  return left.type;
}

int32_t compileNumericExpression(Compiler& c) {
  Operand op;
  return compileNumericOperand(c, op);
}


int32_t compileConstantInt(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  int32_t fixupsBefore = jumpTable(c).count;
  Operand op;
  compileNumericOperand(c, op);
  if (!op.isConstant) reportAtPosition(c, Msg::ConstantExpected, at);
  truncateCode(c, op.start);
  dropFixupsAfter(c, fixupsBefore);  // the code is gone, and with it every jump it made
  return op.isConstant ? op.value : 0;
}

int32_t compileAnyExpression(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileExpression(c, op);
  charToString(c, op, true);
  if (!isNumeric(op) && !isStringClass(op)) reportAtPosition(c, Msg::StringOrNumericExpected, at);
  return op.type;
}

int32_t compileStringExpression(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  op.length = 0;
  compileExpression(c, op);
  if (!isStringClass(op)) reportTypeMismatch(c, at);
  charToString(c, op, true);
  return op.length;
}

int32_t compileConstantString(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileStringExpression(c, op);
  if (!op.isConstant) reportAtPosition(c, Msg::ConstantStringRequired, at);
  return op.length;
}

int32_t constantStringLength(Compiler& c) {
  Operand op;
  int32_t length = compileConstantString(c, op);
  releaseText(op);
  return length;
}

int32_t compileStringValue(Compiler& c) {
  Operand op;
  int32_t length = compileStringExpression(c, op);
  releaseText(op);
  return length;
}

int32_t readConstantString(Compiler& c, std::string& out) {
  Operand op;
  int32_t length = compileConstantString(c, op);
  out.assign(op.text());
  truncateCode(c, op.start);
  releaseText(op);
  return length;
}

int32_t compileCharArgument(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileExpression(c, op);
  if (!isStringClass(op)) reportTypeMismatch(c, at);
  stringToChar(c, op, true);
  return op.type;
}

int32_t compileCharValue(Compiler& c) {
  Operand op;
  return compileCharArgument(c, op);
}

void charToString(Compiler& c, Operand& op, bool emit) {
  if (!isChar(op)) return;
  op.type = kTypeString;
  op.length = 1;
  if (op.isConstant) {
    op.ownText.assign(1, static_cast<char>(op.value));
    op.ownsText = true;
    op.sharedText = {};
    if (!emit) return;
    truncateCode(c, op.start);
    emitString(c, op.ownText);
  } else if (emit) {
    copyIntoTemp(c, STRSETCHR, 1);
  }
}

// An empty constant string has no first character; its code is taken as 0.
void stringToChar(Compiler& c, Operand& op, bool emit) {
  if (!isString(op)) return;
  if (op.isConstant) {
    std::string_view text = op.text();
    op.value = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    releaseText(op);
    if (emit) {
      truncateCode(c, op.start);
      emitLoadInt(c, op.value);
    }
  } else if (emit) {
    emitOp(c, INC);  // past the length word to the first character
    emitOp(c, INC);
    emitOp(c, LDBYTEIND);
  }
  op.type = kTypeChar;
  op.length = 1;
}

void normaliseTruth(Compiler& c, Operand& op) {
  if (!op.truthValue || valueType(op.type) != kTypeInteger) return;
  emitOp(c, TOBOOL);
  op.type = kTypeTruth;
  op.truthValue = false;
}

void releaseText(Operand& op) {
  if (op.ownsText) {
    op.ownText.clear();
    op.ownsText = false;
    op.length = 0;
  }
  op.sharedText = {};
}

void compileVariable(Compiler& c, Operand& op) { compileFoundVariable(c, op, findSymbol(c, c.token.view(), tokenHash(c))); }

void compileFoundVariable(Compiler& c, Operand& op, Symbol* found) {
  Symbol* symbol = qualifySymbol(c, found);
  if (symbol == nullptr || symbol->kind != kKindVariable) {
    offerSuggestions(c, c.token.view());
    reportAtPosition(c, Msg::VariableNotFound, tokenPosition(c), {c.token.view()});
    op.type = kTypeNone;
    nextToken(c);
    return;
  }
  releaseText(op);
  op.isConstant = false;
  op.start = c.code.codeLength;
  op.length = symbol->size;
  op.type = symbol->dataType;
  if ((symbol->flags & kFlagBuiltIn) != 0) {
    compileNamedConstant(c, op, *symbol);
    return;
  }
  if ((symbol->flags & kFlagDefinition) != 0) {
    nextToken(c);
    if ((symbol->dataType & kClassString) != 0) compileStringVariable(c, op, *symbol);
    else compileIntegerVariable(c, op, *symbol);
    return;
  }
  // Not given a value yet: the warning names the variable as written here.
  SourcePosition at = tokenPosition(c);
  std::string name(c.token.view());
  nextToken(c);
  if ((symbol->dataType & kClassString) != 0) {
    compileStringVariable(c, op, *symbol);
  } else if (!compileIntegerVariable(c, op, *symbol)) {
    return;
  }
  reportAtPosition(c, Msg::UsedBeforeInitialization, at, {name});
}

Symbol* findQualifiedSymbol(Compiler& c) { return qualifySymbol(c, findSymbol(c, c.token.view(), tokenHash(c))); }

void expectToken(Compiler& c, int code) {
  if (c.token.code == code) {
    nextToken(c);
    return;
  }
  reportExpectedToken(c, code);
}

void expectLParen(Compiler& c) { expectToken(c, TK_LPAREN); }
void expectRParen(Compiler& c) { expectToken(c, TK_RPAREN); }
void expectLBracket(Compiler& c) { expectToken(c, TK_LBRACKET); }
void expectRBracket(Compiler& c) { expectToken(c, TK_RBRACKET); }
void expectComma(Compiler& c) { expectToken(c, TK_COMMA); }
void expectAssign(Compiler& c) { expectToken(c, TK_ASSIGN); }

void expectKeyword(Compiler& c, int code) {
  if (c.token.code == code) {
    nextToken(c);
    return;
  }
  const Keyword* keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                        [code](const Keyword& k) { return k.code == code; });
  if (keyword == std::end(kKeywords)) {
    reportAtPosition(c, Msg::KeywordNotInTable, tokenPosition(c));
    return;
  }
  reportAtPosition(c, Msg::KeywordExpected, tokenPosition(c), {keyword->spelling});
}

}  // namespace orc
