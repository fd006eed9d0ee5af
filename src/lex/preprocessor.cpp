#include "lex/preprocessor.h"

#include <iterator>
#include <string_view>

#include "compiler.h"
#include "lex/key_names.h"
#include "lex/lexer.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"

namespace orc {
namespace {

// The directive names, matched as whole words without regard to case; a
// directive's number is its position here.
constexpr std::string_view kDirectiveNames[] = {
    "include", "define", "ifdef", "ifndef", "ifexist", "ifnexist", "if",
    "else",    "endif",  "error", "warning", "warn",   "message",
};
enum Directive : int {
  kInclude, kDefine, kIfDef, kIfNDef, kIfExist, kIfNExist, kIf,
  kElse, kEndIf, kError, kWarning, kWarn, kMessage, kDirectiveCount,
};
constexpr int kNoDirective = -1;
static_assert(std::size(kDirectiveNames) == kDirectiveCount);

constexpr bool isConditional(int directive) { return directive >= kIfDef && directive <= kIf; }

// Where a token began, kept while later tokens are read.
struct TokenPosition {
  int file = 0;
  int line = 0;
  int column = 0;
};

TokenPosition positionOf(const Token& token) { return {token.fileIndex, token.line, token.column}; }

void reportAt(Compiler& c, int number, const TokenPosition& at, std::string_view text) {
  reportMessage(c, number, at.file, at.line, at.column, text);
}

void reportAtToken(Compiler& c, int number, std::string_view text) {
  reportAt(c, number, positionOf(c.token), text);
}

// The token's spelling up to its terminating NUL: number tokens keep their
// digits there although their length is 0.
std::string_view tokenText(const Token& token) { return std::string_view(token.text.data()); }

int findDirective(std::string_view name) {
  for (int i = 0; i < kDirectiveCount; ++i)
    if (equalsNoCase(kDirectiveNames[i], name)) return i;
  return kNoDirective;
}

// Requires the token `code`, spelt `spelling`, and reads past it.
void expectToken(Compiler& c, int code, char spelling) {
  if (c.token.code == code) {
    nextToken(c);
    return;
  }
  const char quoted[] = {'\'', spelling, '\'', '\0'};
  reportAtToken(c, 336, formatMessage("%s expected", {quoted}));
}

// ---------------------------------------------------------------------------
// Constant expressions of the directives.

// A value of a directive expression; every operand the directives accept is
// a number. `start` is where the operand began, for the messages about it.
struct DirectiveValue {
  uint32_t value = 0;
  bool isConstant = true;
  TokenPosition start;
};

DirectiveValue evaluateExpression(Compiler& c);

constexpr bool isUnaryOperator(int code) {
  return code == TK_TILDE || code == TK_NOT || code == TK_MINUS || code == TK_PLUS;
}

// The binding of a binary operator, a smaller number binding tighter; 0 for
// a token that is no binary operator.
constexpr int binaryPrecedence(int code) {
  switch (code) {
    case TK_MOD: case TK_SLASH: case TK_STAR: return 3;
    case TK_MINUS: case TK_PLUS: return 5;
    case TK_SHR: case TK_SHL: return 6;
    case TK_GT: case TK_GE: case TK_LE: case TK_LT: return 7;
    case TK_NE: case TK_EQEQ: return 8;
    case TK_AMP: return 9;
    case TK_CARET: return 10;
    case TK_BAR: return 11;
    case TK_IN: return 12;
    case TK_AND: return 13;
    case TK_OR: return 14;
    case TK_ASSIGN: return 15;
    default: return 0;
  }
}

uint32_t truth(bool value) { return value ? 1u : 0u; }

uint32_t foldUnary(int code, uint32_t value) {
  switch (code) {
    case TK_TILDE: return ~value;
    case TK_NOT: return truth(value == 0);
    case TK_MINUS: return 0u - value;
    default: return value;
  }
}

// Quotient or remainder, truncated toward zero. A divisor of 0 is warning
// 103 and gives 0; the most negative number divided by -1 wraps to itself,
// with remainder 0.
uint32_t foldDivision(Compiler& c, int code, uint32_t left, uint32_t right, const TokenPosition& at) {
  if (right == 0) {
    reportAt(c, 103, at, "Division by zero");
    return 0;
  }
  int32_t dividend = static_cast<int32_t>(left);
  int32_t divisor = static_cast<int32_t>(right);
  if (divisor == -1) return code == TK_MOD ? 0u : 0u - left;
  return static_cast<uint32_t>(code == TK_MOD ? dividend % divisor : dividend / divisor);
}

// Shifts by a count taken as unsigned: 32 places or more shift every bit
// out, leaving 0, or for `shr` of a negative number -1.
uint32_t foldShift(int code, uint32_t left, uint32_t count) {
  bool negative = static_cast<int32_t>(left) < 0;
  if (count >= 32) return code == TK_SHR && negative ? 0xFFFFFFFFu : 0u;
  if (code == TK_SHL) return left << count;
  return static_cast<uint32_t>(static_cast<int32_t>(left) >> count);
}

// Folds a binary operator over two constants; comparisons are signed.
uint32_t foldBinary(Compiler& c, int code, uint32_t left, uint32_t right, const TokenPosition& at) {
  int32_t l = static_cast<int32_t>(left);
  int32_t r = static_cast<int32_t>(right);
  switch (code) {
    case TK_MOD: case TK_SLASH: return foldDivision(c, code, left, right, at);
    case TK_STAR: return left * right;
    case TK_MINUS: return left - right;
    case TK_PLUS: return left + right;
    case TK_SHR: case TK_SHL: return foldShift(code, left, right);
    case TK_GT: return truth(l > r);
    case TK_GE: return truth(l >= r);
    case TK_LE: return truth(l <= r);
    case TK_LT: return truth(l < r);
    case TK_NE: return truth(l != r);
    case TK_EQEQ: return truth(l == r);
    case TK_AMP: return left & right;
    case TK_CARET: return left ^ right;
    case TK_BAR: return left | right;
    case TK_AND: return truth(left != 0 && right != 0);
    case TK_OR: return truth(left != 0 || right != 0);
    default:
      reportAt(c, 347, at, "Invalid constant operator");
      return left;
  }
}

bool isRegisterSet(const Symbol& symbol) {
  return symbol.kind == kKindVariable && symbol.dataType == kRegisterSetType;
}

// A register set's member: `Set.Member`, with the set's name current. The
// set counts as referenced and defined; the member's name stays current.
Symbol* findMember(Compiler& c, Symbol& set) {
  set.flags |= kFlagReferenced | kFlagsDefined;
  nextToken(c);
  expectToken(c, TK_DOT, '.');
  return set.members != nullptr ? findInScope(c, tokenText(c.token), *set.members) : nullptr;
}

// The symbol the current name (or `Set.Member`) stands for, or none.
Symbol* findQualifiedSymbol(Compiler& c) {
  Symbol* symbol = findSymbol(c, tokenText(c.token));
  return symbol != nullptr && isRegisterSet(*symbol) ? findMember(c, *symbol) : symbol;
}

// A name as an operand: a declared integer constant gives its value; a
// variable, a procedure, a menu or a built-in command is no constant.
void evaluateName(Compiler& c, DirectiveValue& result) {
  result.isConstant = false;
  Symbol* symbol = findSymbol(c, tokenText(c.token));
  if (symbol == nullptr) {
    if (findBuiltinCommand(tokenText(c.token), c.reader.siMode) == nullptr) reportUndefinedSymbol(c);
  } else if (isRegisterSet(*symbol)) {
    symbol = findMember(c, *symbol);
    if (symbol == nullptr) reportAtToken(c, 318, formatMessage("Variable '%s' not found", {tokenText(c.token)}));
  }
  if (symbol != nullptr && symbol->kind == kKindVariable) {
    if ((symbol->dataType & 0x20) != 0) reportAtToken(c, 336, "numeric expression expected");
    result.isConstant = (symbol->flags & kFlagBuiltIn) != 0;
    if (result.isConstant) result.value = static_cast<uint32_t>(symbol->aux);
  } else if (symbol != nullptr && symbol->kind != kKindProcedure && symbol->kind != kKindMenu) {
    reportAtToken(c, 328, formatMessage("Invalid use of identifier '%s'", {tokenText(c.token)}));
  }
  nextToken(c);
}

// defined -> 'defined' '(' name ')': 1 when the name is declared.
void evaluateDefined(Compiler& c, DirectiveValue& result) {
  nextToken(c);
  expectToken(c, TK_LPAREN, '(');
  result.value = truth(findSymbol(c, tokenText(c.token)) != nullptr);
  nextToken(c);
  expectToken(c, TK_RPAREN, ')');
}

// A key literal, `<Ctrl A>`, as its key code; an unknown key is reported and
// counts as 0.
void evaluateKey(Compiler& c, DirectiveValue& result) {
  readKeyLiteral(c);
  uint16_t code = 0;
  if (keyLiteralCode(c, c.token.view(), code)) result.value = code;
  nextToken(c);
}

// primary -> { unaryOperator } ( number | name | defined | key | '(' expression ')' )
DirectiveValue evaluatePrimary(Compiler& c) {
  DirectiveValue result;
  result.start = positionOf(c.token);
  int code = c.token.code;
  if (isUnaryOperator(code)) {
    nextToken(c);
    DirectiveValue operand = evaluatePrimary(c);
    result.value = foldUnary(code, operand.value);
    result.isConstant = operand.isConstant;
    return result;
  }
  switch (code) {
    case TK_NUMBER: result.value = c.token.value; nextToken(c); break;
    case TK_IDENT: evaluateName(c, result); break;
    case TK_DEFINED: evaluateDefined(c, result); break;
    case TK_LT: case TK_LE: case TK_KEY: evaluateKey(c, result); break;
    case TK_STRING: reportAtToken(c, 336, "numeric expression expected"); break;
    case TK_LPAREN: {
      nextToken(c);
      DirectiveValue inner = evaluateExpression(c);
      expectToken(c, TK_RPAREN, ')');
      result.value = inner.value;
      result.isConstant = inner.isConstant;
      break;
    }
    default: reportAtToken(c, 204, formatMessage("Unknown operand '%s'", {tokenText(c.token)})); break;
  }
  return result;
}

// membership -> 'in' item { ',' item },  item -> expression [ '..' expression ]
// Tested when the macro runs, so never a constant.
void evaluateMembership(Compiler& c, DirectiveValue& left) {
  do {
    nextToken(c);
    evaluateExpression(c);
    if (c.token.code == TK_DOTDOT) {
      nextToken(c);
      evaluateExpression(c);
    }
  } while (c.token.code == TK_COMMA);
  left.isConstant = false;
}

// The binary operator at the current token, its right operand and every
// operator after it that binds tighter; the result replaces `left`.
// Operators of equal binding associate to the left.
void applyOperator(Compiler& c, DirectiveValue& left) {
  int code = c.token.code;
  int precedence = binaryPrecedence(code);
  if (code == TK_IN) {
    evaluateMembership(c, left);
    return;
  }
  nextToken(c);
  DirectiveValue right = evaluatePrimary(c);
  for (int next = binaryPrecedence(c.token.code); next != 0 && next < precedence; next = binaryPrecedence(c.token.code))
    applyOperator(c, right);
  if (!left.isConstant || !right.isConstant) {
    if (code == TK_ASSIGN) reportAtToken(c, 333, "invalid operation");
    left.isConstant = false;
    return;
  }
  left.value = foldBinary(c, code, left.value, right.value, left.start);
}

// expression -> primary { binaryOperator primary }
DirectiveValue evaluateExpression(Compiler& c) {
  DirectiveValue value = evaluatePrimary(c);
  while (binaryPrecedence(c.token.code) != 0) applyOperator(c, value);
  return value;
}

// ---------------------------------------------------------------------------
// The directives.

// include -> '#include' fileName: the included file is read from here on;
// the rest of this line follows when it ends.
void includeFile(Compiler& c) {
  nextToken(c);
  TokenPosition at = positionOf(c.token);
  std::string name;
  readFileName(c, name, true);
  openSource(c, name, at.file, at.line, at.column);
  nextToken(c);
}

// The compile contexts whose #define names are global: the top level and
// key assignments (whose bodies share the names of the top level).
constexpr int kTopLevelContext = 0;
constexpr int kKeyAssignmentContext = 4;

Scope& defineScope(Compiler& c) {
  int context = c.code.compileContext;
  return context == kTopLevelContext || context == kKeyAssignmentContext ? c.symbols.global : c.symbols.local;
}

// define -> '#define' name ( oneCharacterString | constantExpression )
void defineConstant(Compiler& c) {
  nextToken(c);
  if (c.token.code != TK_IDENT)
    reportAtToken(c, 342, formatMessage("Reserved keyword '%s'", {tokenText(c.token)}));
  Scope& scope = defineScope(c);
  bool existed = false;
  Symbol& symbol = declareSymbol(c, tokenText(c.token), scope, &scope == &c.symbols.global ? kDeclGlobal : 0,
                                 c.token.fileIndex, c.token.line, c.token.column, existed);
  nextToken(c);
  int32_t value = 0;
  if (c.token.code == TK_STRING && c.token.length == 1) {
    value = static_cast<unsigned char>(c.token.text[0]);
    nextToken(c);
  } else {
    value = evaluateDirectiveExpression(c);
  }
  symbol.kind = kKindVariable;
  symbol.dataType = 0x12;
  symbol.flags = kFlagsConstant;
  symbol.aux = value;
}

// ifdef -> '#ifdef' name ['.' member]: whether the name is declared; the
// name stays current. The name is read with unknown `_NAME_` constants
// unreported: `_UI_MACRO_` is a declared symbol here, not a predefined
// constant of the lexer.
bool isDeclared(Compiler& c) {
  c.lex.reportUnknown = false;
  nextToken(c);
  return findQualifiedSymbol(c) != nullptr;
}

// ifexist -> '#ifexist' fileName: whether a plain file (no directory, hidden
// or system entry) matches the name, which may hold wildcards.
bool fileExists(Compiler& c) {
  nextToken(c);
  std::string name;
  readFileName(c, name, true);
  std::vector<FindEntry> found = c.platform.findFiles(name);
  c.lex.reportUnknown = false;
  return acceptFindResult(c, found, 0) < found.size();
}

// if -> '#if' constantExpression, in which `defined` is a keyword.
bool isConditionTrue(Compiler& c) {
  addKeyword(c, kDefinedWord, TK_DEFINED);
  nextToken(c);
  c.lex.reportUnknown = false;
  int32_t value = evaluateDirectiveExpression(c);
  removeKeyword(c, kDefinedWord);
  return value != 0;
}

// The five conditionals: a true condition opens its branch, which is
// compiled; a false one skips to the matching #else or #endif. The condition
// of #if leaves the token after it current already; the others leave their
// operand current.
void conditional(Compiler& c, int directive, const TokenPosition& hash) {
  bool savedReportUnknown = c.lex.reportUnknown;
  bool isTrue = false;
  switch (directive) {
    case kIfDef: isTrue = isDeclared(c); break;
    case kIfNDef: isTrue = !isDeclared(c); break;
    case kIfExist: isTrue = fileExists(c); break;
    case kIfNExist: isTrue = !fileExists(c); break;
    default: isTrue = isConditionTrue(c); break;
  }
  if (isTrue) {
    if (directive != kIf) nextToken(c);
    ++c.preprocessor.ifDepth;
  } else {
    skipBranch(c, hash.line, hash.column, true);
  }
  c.lex.reportUnknown = savedReportUnknown;
}

// else -> '#else': the branch being compiled ends here, and everything up to
// the matching #endif is skipped.
void elseBranch(Compiler& c, const TokenPosition& hash) {
  skipBranch(c, hash.line, hash.column, false);
  if (c.preprocessor.ifDepth <= 0) {
    reportAt(c, 323, hash, "No #if directive");
  } else {
    --c.preprocessor.ifDepth;
  }
}

// endif -> '#endif'
void endConditional(Compiler& c, const TokenPosition& hash) {
  if (c.preprocessor.ifDepth <= 0) reportAt(c, 323, hash, "Unmatched #if/#endif directives");
  --c.preprocessor.ifDepth;
  nextToken(c);
}

// error, warn, message -> directive text: the next token's text is reported
// with `format` as message `number`, placed at that token.
void reportDirectiveText(Compiler& c, int number, std::string_view format) {
  nextToken(c);
  reportAtToken(c, number, formatMessage(format, {tokenText(c.token)}));
  nextToken(c);
}

// In skipped text, with TK_HASH current: reads the directive name, which
// may stand apart from the '#' there, and returns its number.
int skippedDirective(Compiler& c) {
  nextToken(c);
  int directive = findDirective(tokenText(c.token));
  if (directive == kNoDirective)
    reportAtToken(c, 323, formatMessage("Unknown compiler directive '#%s'", {tokenText(c.token)}));
  return directive;
}

}  // namespace

void handleDirective(Compiler& c) {
  TokenPosition hash = positionOf(c.token);
  readName(c, kNameLimit);
  int directive = findDirective(c.token.view());
  switch (directive) {
    case kInclude: includeFile(c); break;
    case kDefine: defineConstant(c); break;
    case kIfDef: case kIfNDef: case kIfExist: case kIfNExist: case kIf: conditional(c, directive, hash); break;
    case kElse: elseBranch(c, hash); break;
    case kEndIf: endConditional(c, hash); break;
    case kError: reportDirectiveText(c, 350, "Error directive: %s"); break;
    case kWarning: setWarningParameter(c); break;
    case kWarn: reportDirectiveText(c, 109, "Warn directive: %s"); break;
    case kMessage: reportDirectiveText(c, 7, "Message directive: %s"); break;
    default:
      // The name read stays current: no token is read.
      reportAt(c, 7, hash, formatMessage("Unknown compiler directive '#%s'", {c.token.view()}));
      break;
  }
}

void skipBranch(Compiler& c, int line, int column, bool stopAtElse) {
  bool savedSkipping = c.lex.skipping;
  c.lex.skipping = true;  // malformed text in a false branch is not reported
  ++c.preprocessor.ifDepth;
  int nesting = 1;
  for (;;) {
    if (c.token.code == TK_EOF)
      reportAtToken(c, 326, formatMessage("Unexpected end of file in %s started at (%d,%d)", {"'#if'", line, column}));
    if (c.token.code != TK_HASH) {
      nextToken(c);
      continue;
    }
    int directive = skippedDirective(c);
    bool endsSkip = nesting == 1 && (directive == kEndIf || (directive == kElse && stopAtElse));
    if (endsSkip) {
      if (directive == kEndIf) --c.preprocessor.ifDepth;
      nextToken(c);
      c.lex.skipping = savedSkipping;
      return;
    }
    if (isConditional(directive)) ++nesting;
    if (directive == kEndIf) --nesting;
  }
}

bool readFileName(Compiler& c, std::string& name, bool required) {
  name.clear();
  bool bracketed = c.token.code == TK_LBRACKET;
  if (bracketed) {
    nextToken(c);
    const std::string& main = c.names.sourceName;
    name.assign(main, 0, fileNamePos(main));
  }
  if (c.token.code != TK_STRING) {
    if (required) reportAtToken(c, 322, "filename expected");
    return false;
  }
  name.append(c.token.view());
  if (bracketed && nextToken(c) != TK_RBRACKET) reportAtToken(c, 336, "']' expected");
  return true;
}

void setWarningParameter(Compiler& c) {
  nextToken(c);
  const WarningEntry* entry = findWarning(tokenText(c.token));
  if (entry == nullptr)
    reportAtToken(c, 229, formatMessage("Unknown warning parameter '%s'", {tokenText(c.token)}));
  // The value is read in either case, so that the directive ends after it.
  nextToken(c);
  int32_t value = evaluateDirectiveExpression(c);
  if (entry != nullptr) setWarningSwitch(c, entry->name, value != 0);
}

int32_t evaluateDirectiveExpression(Compiler& c) {
  TokenPosition start = positionOf(c.token);
  DirectiveValue result = evaluateExpression(c);
  if (result.isConstant) return static_cast<int32_t>(result.value);
  reportAt(c, 211, start, "constant expression expected");
  return 0;
}

}  // namespace orc
