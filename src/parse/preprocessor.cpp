#include "parse/preprocessor.h"

#include <iterator>
#include <string_view>

#include "expr/expressions.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "platform/paths.h"

namespace orc {
namespace {

enum Directive : int {
  kInclude, kDefine, kIfDef, kIfNDef, kIfExist, kIfNExist, kIf,
  kElse, kEndIf, kError, kWarning, kWarn, kMessage, kDirectiveCount,
};
constexpr int kNoDirective = -1;
static_assert(std::size(kDirectiveNames) == kDirectiveCount);

constexpr bool isConditional(int directive) { return directive >= kIfDef && directive <= kIf; }

// The token's spelling up to its terminating NUL: number tokens keep their
// digits there although their length is 0.
std::string_view tokenText(const Token& token) { return std::string_view(token.text.data()); }

int findDirective(std::string_view name) {
  for (int i = 0; i < kDirectiveCount; ++i)
    if (equalsNoCase(kDirectiveNames[i], name)) return i;
  return kNoDirective;
}

// include -> '#include' fileName: the included file is read from here on;
// the rest of this line follows when it ends. It is looked for as given,
// then beside the including file, then in each --include-dir.
// A file that ends right after the name stays on the stack below the
// included one, so that an include cycle meets the depth limit.
void includeFile(Compiler& c) {
  c.reader.holdEnd = true;
  nextToken(c);
  SourcePosition at = tokenPosition(c);
  std::string name;
  readFileName(c, name, true);
  c.reader.holdEnd = false;
  std::vector<std::string> searched;
  std::string path = findIncludeFile(c, name, searched);
  if (!path.empty()) {
    openSource(c, path.empty() ? name : path, at.file, at.line, at.column);
  } else {
    std::string folders;
    for (const std::string& folder : searched) folders += (folders.empty() ? "" : ", ") + folder;
    reportAtPosition(c, Msg::IncludeNotFound, at, {name, folders});
  }
  releaseHeldEnd(c);
  nextToken(c);
}

// #define names are global at the top level and in key assignments (whose
// bodies share the names of the top level), local elsewhere.
Scope& defineScope(Compiler& c) {
  return contextProperties(c.symbols.compileContext).definesGlobals ? c.symbols.global : c.symbols.local;
}

// define -> '#define' name ( oneCharacterString | constantExpression )
void defineConstant(Compiler& c) {
  nextToken(c);
  if (c.token.code != TK_IDENT)
    reportAtToken(c, Msg::ReservedKeyword, {tokenText(c.token)});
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
  makeIntegerConstant(symbol, value);
}

// ifdef -> '#ifdef' name ['.' member]: whether the name is declared; the
// name stays current. The name is read with unknown `_NAME_` constants
// unreported: `_UI_MACRO_` is a declared symbol here, not a predefined
// constant of the lexer. A register set's member is looked up the way
// expressions look it up.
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
void conditional(Compiler& c, int directive, const SourcePosition& hash) {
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
void elseBranch(Compiler& c, const SourcePosition& hash) {
  skipBranch(c, hash.line, hash.column, false);
  if (c.preprocessor.ifDepth <= 0) {
    reportAtPosition(c, Msg::NoIfDirective, hash);
  } else {
    --c.preprocessor.ifDepth;
  }
}

// endif -> '#endif'
void endConditional(Compiler& c, const SourcePosition& hash) {
  if (c.preprocessor.ifDepth <= 0) reportAtPosition(c, Msg::UnmatchedIfEndif, hash);
  --c.preprocessor.ifDepth;
  nextToken(c);
}

// error, warn, message -> directive text: the next token's text is reported
// as `message`, placed at that token.
void reportDirectiveText(Compiler& c, Msg message) {
  nextToken(c);
  reportAtToken(c, message, {tokenText(c.token)});
  nextToken(c);
}

// In skipped text, with TK_HASH current: reads the directive name, which
// may stand apart from the '#' there, and returns its number.
int skippedDirective(Compiler& c) {
  nextToken(c);
  int directive = findDirective(tokenText(c.token));
  if (directive == kNoDirective)
    reportAtToken(c, Msg::UnknownDirective, {tokenText(c.token)});
  return directive;
}

// In skipped text, with TK_KEY current: the key literals that start the line
// are read as key literals, as in compiled text, so that a '#', a quote or a
// '/' inside them is no directive, string or comment.
void skipKeyLiterals(Compiler& c) {
  int line = c.token.line;
  do {
    readKeyLiteral(c);
    nextToken(c);
  } while ((c.token.code == TK_LT || c.token.code == TK_LE) && c.token.line == line);
}

}  // namespace

void handleDirective(Compiler& c) {
  SourcePosition hash = tokenPosition(c);
  readName(c, kNameLimit);
  int directive = findDirective(c.token.view());
  switch (directive) {
    case kInclude: includeFile(c); break;
    case kDefine: defineConstant(c); break;
    case kIfDef: case kIfNDef: case kIfExist: case kIfNExist: case kIf: conditional(c, directive, hash); break;
    case kElse: elseBranch(c, hash); break;
    case kEndIf: endConditional(c, hash); break;
    case kError: reportDirectiveText(c, Msg::ErrorDirective); break;
    case kWarning: setWarningParameter(c); break;
    case kWarn: reportDirectiveText(c, Msg::WarnDirective); break;
    case kMessage: reportDirectiveText(c, Msg::MessageDirective); break;
    default:
      // The name read stays current: no token is read.
      reportAtPosition(c, Msg::UnknownDirectiveNote, hash, {c.token.view()});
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
      reportAtToken(c, Msg::EndOfFileInConstruct, {"'#if'", line, column});
    if (c.token.code == TK_KEY) {
      skipKeyLiterals(c);
      continue;
    }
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
    if (required) reportAtToken(c, Msg::FilenameExpected);
    return false;
  }
  name.append(c.token.view());
  if (bracketed && nextToken(c) != TK_RBRACKET) reportAtToken(c, Msg::Expected, {"']'"});
  return true;
}

void setWarningParameter(Compiler& c) {
  nextToken(c);
  const WarningEntry* entry = findWarning(tokenText(c.token));
  if (entry == nullptr)
    reportAtToken(c, Msg::UnknownWarningParameter, {tokenText(c.token)});
  // The value is read in either case, so that the directive ends after it.
  nextToken(c);
  int32_t value = evaluateDirectiveExpression(c);
  if (entry != nullptr) setWarningSwitch(c, entry->name, value != 0);
}

int32_t evaluateDirectiveExpression(Compiler& c) { return compileConstantInt(c); }

}  // namespace orc
