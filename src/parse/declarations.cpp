#include "parse/declarations.h"

#include <algorithm>
#include <climits>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "parse/procedures.h"

namespace orc {
namespace {

// The members of a register set, in the order of their offsets 0, 4 ... 36.
constexpr std::string_view kRegisterNames[] = {"flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"};
static_assert(std::size(kRegisterNames) * 4 == kRegisterSetSize);

// Where a symbol was declared.
SourcePosition declaredAt(const Symbol& symbol) { return {symbol.declFile, symbol.declLine, symbol.declColumn}; }

// Declarations outside a body are global.
bool declaresGlobals(const Compiler& c) { return contextProperties(c.symbols.compileContext).declaresGlobals; }

// Takes `bytes` more of the body's declared local data for the variable
// declared at `at` and returns the frame offset of their lowest byte; past
// 32,767 bytes the compile stops.
int32_t allocateLocal(Compiler& c, int64_t bytes, SourcePosition at) {
  int32_t& localsSize = c.body.localsSize;
  if (localsSize + bytes > kLocalDataMax) {
    reportAtPosition(c, Msg::LocalDataTooLarge, at);
    bytes = 0;
  }
  localsSize += static_cast<int32_t>(bytes);
  return -localsSize;
}

// Appends `bytes` zero bytes of global data to the code buffer and returns
// their offset; data that does not fit is "Macro too long".
int32_t reserveGlobal(Compiler& c, int64_t bytes) {
  int32_t address = c.code.codeLength;
  emitZeros(c, static_cast<int>(std::min<int64_t>(bytes, INT_MAX)));
  return address;
}

// The temporaries of the previous statement are released, as at every
// statement start.
void releaseStatementTemps(Compiler& c) {
  resetStatementTemps(c);
  c.body.temps.tempOffset = c.body.localsSize;
}

// At the top level the global data a declaration list appended counts for
// the map summary.
void countVariableBytes(Compiler& c, bool atTopLevel, int32_t listStart) {
  if (atTopLevel) c.declarations.variableBytes += c.code.codeLength - listStart;
}

// declarator -> name        (outside ".si" sources)
// One integer's 4 bytes: in the code buffer, or in the frame.
Symbol& declareInteger(Compiler& c) {
  checkDeclaredName(c);
  bool global = declaresGlobals(c);
  Symbol& variable = declareName(c, global);
  variable.address = global ? reserveGlobal(c, 4) : allocateLocal(c, 4, declaredAt(variable));
  variable.kind = kKindVariable;
  variable.dataType = kTypeInteger;
  variable.flags = 0;
  passDeclaredName(c, "variable or constant");
  return variable;
}

// arrayDeclarator -> name ['[' [count] ']']       (".si" sources)
// A plain integer is an array form of one element; its storage is reserved
// once, after the brackets. A global `[]` is open: its size comes from its
// initial elements.
Symbol& declareArrayForm(Compiler& c) {
  checkDeclaredName(c);
  bool global = declaresGlobals(c);
  Symbol& variable = declareName(c, global);
  variable.kind = kKindVariable;
  variable.dataType = kTypeInteger;
  variable.flags = 0;
  variable.count = 0;
  passDeclaredName(c, "variable or constant");
  if (c.token.code == TK_LBRACKET) {
    variable.dataType = kIntegerArrayType;
    nextToken(c);
    if (c.token.code != TK_RBRACKET || !global) {
      variable.count = compileConstantInt(c);
      if (variable.count <= 0) reportAtToken(c, Msg::SyntaxError);
    } else {
      variable.count = -1;
    }
    expectToken(c, TK_RBRACKET);
  }
  int64_t bytes = 4 * static_cast<int64_t>(std::max(variable.count, 1));
  variable.address = global ? reserveGlobal(c, bytes) : allocateLocal(c, bytes, declaredAt(variable));
  variable.size = 4;
  return variable;
}

// Element `index` of a global array gets `value`. An open array grows by
// one element at the end of the code buffer for each element after its
// first.
void storeElement(Compiler& c, const Symbol& array, int64_t index, int32_t value) {
  int64_t position = array.address + 4 * index;
  if (position == c.code.codeLength) {
    emitLong(c, static_cast<uint32_t>(value));
  } else if (position + 4 <= c.code.codeLength) {
    patchCodeLong(c, static_cast<int32_t>(position), static_cast<uint32_t>(value));
  }
}

// elementList -> '[' [value {',' value}] ']'
// Elements beyond a fixed size are read and dropped, with one warning at
// the comma that begins the first of them.
void readElementList(Compiler& c, Symbol& array) {
  expectToken(c, TK_LBRACKET);
  bool open = array.count == -1;
  int64_t index = 0;
  if (c.token.code != TK_RBRACKET) {
    for (;;) {
      int32_t value = compileConstantInt(c);
      if (open || index < array.count) storeElement(c, array, index, value);
      if (c.token.code != TK_COMMA) break;
      if (++index == array.count && !open)
        reportAtToken(c, Msg::TooManyElementsInArray);
      nextToken(c);
    }
  }
  expectToken(c, TK_RBRACKET);
  if (open) array.count = static_cast<int32_t>(std::min<int64_t>(index + 1, INT32_MAX));
}

// initialValue -> ['=' (value | elementList)]
// A global's value goes into its storage; a local is assigned at run time.
// An open array must be initialised.
void initialiseInteger(Compiler& c, Symbol& variable) {
  if (declaresGlobals(c)) {
    if (c.token.code == TK_ASSIGN || variable.count == -1) {
      expectToken(c, TK_ASSIGN);
      if ((variable.dataType & kTypeArray) != 0)
        readElementList(c, variable);
      else
        patchCodeLong(c, variable.address, static_cast<uint32_t>(compileConstantInt(c)));
    }
    variable.flags |= kFlagsDefined;
  } else if (c.token.code == TK_ASSIGN) {
    compileAssignment(c, variable, false);
    variable.flags = (variable.flags & ~kFlagReferenced) | kFlagsDefined;
  }
  if (c.declarations.externalMode) variable.flags |= kFlagReferenced;
}

// A capacity in characters: 0 to 255, also when written negative.
int32_t readCapacity(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  int32_t capacity = compileConstantInt(c);
  if (static_cast<uint32_t>(capacity) <= static_cast<uint32_t>(kStringCapacityMax)) return capacity;
  reportAtPosition(c, Msg::InvalidStringLength, at);
  return std::clamp(capacity, 0, kStringCapacityMax);
}

// A global string in the code buffer: its u16 length, then `size` bytes,
// the initial text and zeros. Without a capacity the text's length is the
// capacity, at most 255 characters (what string instructions can carry).
void placeGlobalString(Compiler& c, Symbol& string) {
  string.address = c.code.codeLength;
  bool open = c.token.code == TK_RBRACKET;
  int32_t capacity = open ? 0 : readCapacity(c);
  expectToken(c, TK_RBRACKET);
  string.flags = c.declarations.externalMode ? kFlagsDefined | kFlagReferenced : kFlagsDefined;
  std::string text;
  if (c.token.code == TK_ASSIGN) {
    nextToken(c);
    SourcePosition textAt = tokenPosition(c);
    Operand value;
    compileConstantString(c, value);  // at the top level: the length word and the text
    text = value.text();
    releaseText(value);
    if (open) capacity = std::min(static_cast<int32_t>(text.size()), kStringCapacityMax);
    if (static_cast<int32_t>(text.size()) > capacity || text.size() > kInitialTextMax) {
      reportAtPosition(c, Msg::StringTruncated, textAt);
      text.resize(static_cast<size_t>(capacity));
    }
  } else if (open) {
    reportAtPosition(c, Msg::ConstantExpected, declaredAt(string));
  }
  truncateCode(c, string.address);  // the text is written again, with its final length
  emitWord(c, static_cast<uint32_t>(text.size()));
  emitBytes(c, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  emitZeros(c, capacity - static_cast<int32_t>(text.size()));
  string.size = capacity;
}

// A local string: its length word and capacity in the frame; it starts
// empty or with its assigned initial value.
void placeLocalString(Compiler& c, Symbol& string) {
  if (c.token.code == TK_RBRACKET) reportAtToken(c, Msg::LengthRequired);
  int32_t capacity = readCapacity(c);
  string.size = capacity;
  string.address = allocateLocal(c, capacity + 2, declaredAt(string));
  expectToken(c, TK_RBRACKET);
  if (c.token.code == TK_ASSIGN) {
    compileAssignment(c, string, false);
    string.flags &= ~kFlagReferenced;
  } else {
    emitInitString(c, string.address);
  }
}

// stringDeclarator -> name '[' [capacity] ']' ['=' text]
void declareString(Compiler& c) {
  releaseStatementTemps(c);
  checkDeclaredName(c);
  bool global = declaresGlobals(c);
  Symbol& string = declareName(c, global);
  string.dataType = kTypeString;
  string.kind = kKindVariable;
  passDeclaredName(c, "variable");
  expectToken(c, TK_LBRACKET);
  if (global)
    placeGlobalString(c, string);
  else
    placeLocalString(c, string);
}

// One register of a set: global registers follow each other in the code
// buffer, local ones in the frame space the set took.
void declareRegister(Compiler& c, Symbol& set, int index) {
  bool existed = false;
  Symbol& member = declareSymbol(c, kRegisterNames[index], *set.members, set.isGlobal ? kDeclGlobal : 0,
                                 set.declFile, set.declLine, set.declColumn, existed);
  member.kind = kKindVariable;
  member.dataType = kTypeInteger;
  // A register counts as set and used: the call made through the set fills
  // and reads all ten, so no single register is worth a usage note.
  member.flags = kFlagsDefined | kFlagReferenced;
  member.parent = &set;
  if (set.isGlobal) {
    member.address = reserveGlobal(c, 4);
  } else {
    allocateLocal(c, 4, declaredAt(set));
    member.address = set.address + 4 * index;
  }
}

// The value of a constant: a one-character string literal is its
// character's code.
int32_t readConstantValue(Compiler& c) {
  if (c.token.code == TK_STRING && c.token.length == 1) {
    int32_t code = static_cast<unsigned char>(c.token.text[0]);
    nextToken(c);
    return code;
  }
  return compileConstantInt(c);
}

}  // namespace

// The token's text as written (a number token has no length of its own).
std::string_view writtenText(const Compiler& c) { return c.token.text.data(); }

void checkDeclaredName(Compiler& c) {
  if (c.token.code != TK_IDENT) reportAtToken(c, Msg::ReservedKeyword, {writtenText(c)});
}

namespace {

// The lexer's hash serves when `name` is the current token's text itself.
uint32_t hashOfName(const Compiler& c, std::string_view name) {
  std::string_view token = c.token.view();
  return name.data() == token.data() && name.size() == token.size() ? tokenHash(c) : identifierHash(name);
}

}  // namespace

Symbol& declareName(Compiler& c, bool global) {
  bool existed = false;
  Scope& scope = global ? c.symbols.global : c.symbols.local;
  std::string_view name = writtenText(c);
  return declareSymbol(c, name, hashOfName(c, name), scope, global ? kDeclGlobal : 0, c.token.fileIndex,
                       c.token.line, c.token.column, existed);
}

void passDeclaredName(Compiler& c, std::string_view what) {
  if (c.token.code != TK_IDENT) {
    reportAtToken(c, Msg::Expected, {std::string(what) + " identifier"});
    return;
  }
  nextToken(c);
}

// declareIntegers: `integer proc` at the top level is a procedure; otherwise
// a list of declarators with their initial values.
void declareIntegers(Compiler& c, bool atTopLevel) {
  nextToken(c);
  if (atTopLevel && c.token.code == TK_PROC) {
    declareProcedure(c, kTypeInteger);
    return;
  }
  int32_t listStart = c.code.codeLength;
  for (;;) {
    Symbol& variable = c.options.siMode ? declareArrayForm(c) : declareInteger(c);
    initialiseInteger(c, variable);
    if (c.token.code != TK_COMMA) break;
    nextToken(c);
  }
  countVariableBytes(c, atTopLevel, listStart);
}

// declareStrings: `string proc` at the top level is a procedure; otherwise
// a list of string declarators.
void declareStrings(Compiler& c, bool atTopLevel) {
  nextToken(c);
  if (atTopLevel && c.token.code == TK_PROC) {
    declareProcedure(c, kTypeString);
    return;
  }
  int32_t listStart = c.code.codeLength;
  for (;;) {
    declareString(c);
    if (c.token.code != TK_COMMA) break;
    nextToken(c);
  }
  countVariableBytes(c, atTopLevel, listStart);
}

// declareConstants: a name without a value takes the previous value of the
// list plus 1 (the first such name 1). Constants of a key-definition
// section are global, those of bodies and other sections local.
void declareConstants(Compiler& c) {
  uint32_t previous = 0;
  for (;;) {
    checkDeclaredName(c);
    Symbol& constant = declareName(c, contextProperties(c.symbols.compileContext).definesGlobals);
    nextToken(c);
    uint32_t value = previous + 1;
    if (c.token.code == TK_ASSIGN) {
      nextToken(c);
      value = static_cast<uint32_t>(readConstantValue(c));
    }
    previous = value;
    constant.kind = kKindVariable;
    constant.dataType = kTypeInteger;
    constant.aux = static_cast<int32_t>(value);
    constant.flags = kFlagsConstant;
    if (c.token.code != TK_COMMA) break;
    nextToken(c);
  }
}

// declareRegisterSet: the set and its ten registers. A global set's
// registers follow each other in the code buffer; a local set takes 40
// bytes of the frame.
void declareRegisterSet(Compiler& c) {
  nextToken(c);
  checkDeclaredName(c);
  bool global = declaresGlobals(c);
  Symbol& set = declareName(c, global);
  set.kind = kKindVariable;
  set.dataType = kRegisterSetType;
  set.flags = 0;
  set.size = kRegisterSetSize;
  set.members = &newMemberScope(c, global);
  set.address = global ? c.code.codeLength : -c.body.localsSize - kRegisterSetSize;
  nextToken(c);
  for (int i = 0; i < static_cast<int>(std::size(kRegisterNames)); ++i) declareRegister(c, set, i);
}

// compileLocalDeclarations: declarations and directives, up to the first
// statement.
void compileLocalDeclarations(Compiler& c) {
  for (;;) {
    switch (c.token.code) {
      case TK_STRING_KW: declareStrings(c, false); break;
      case TK_INTEGER: declareIntegers(c, false); break;
      case TK_CONSTANT:
        nextToken(c);
        declareConstants(c);
        break;
      case TK_REGISTER: declareRegisterSet(c); break;
      case TK_HASH: handleDirective(c); break;
      default: return;
    }
  }
}

void redirectForwardReferences(Compiler& c, const Symbol& entity) {
  if (contextProperties(c.symbols.compileContext).redirectsForward)
    redirectGlobalFixups(c, entity.address, c.code.codeLength);
}

Symbol& declareGlobalEntity(Compiler& c, uint32_t kind, int32_t dataType, bool& existed) {
  const Token& t = c.token;
  std::string_view name = t.view();  // valid until the nextToken below
  if (t.code != TK_IDENT) reportAtToken(c, Msg::ReservedKeyword, {name});
  Symbol& symbol = declareSymbol(c, name, tokenHash(c), c.symbols.global, kDeclGlobal | kDeclReturnExisting,
                                 t.fileIndex, t.line, t.column, existed);
  if (!existed) {
    symbol.kind = kind;
    symbol.dataType = dataType;
    symbol.flags = c.symbols.publicMode ? kFlagPublic : 0;
  } else {
    if (symbol.kind != kind || symbol.dataType != dataType)
      reportAtToken(c, Msg::Redeclaration, {name});
    // `public` on a later declaration (the body after a plain `forward`)
    // makes the name public as well.
    if (c.symbols.publicMode) symbol.flags |= kFlagPublic;
    if (!c.symbols.forwardMode) {
      if ((symbol.flags & (kFlagDefinition | kFlagValueSet)) != 0)
        reportAtToken(c, Msg::DuplicateIdentifier, {name});
      redirectForwardReferences(c, symbol);
      symbol.declFile = t.fileIndex, symbol.declLine = t.line, symbol.declColumn = t.column;
    }
  }
  nextToken(c);
  return symbol;
}

}  // namespace orc
