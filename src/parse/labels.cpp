#include "parse/labels.h"

#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "lex/lexer.h"

namespace orc {
namespace {

// A label of the local scope, or null; another kind of name is a type mismatch.
Symbol* findLabel(Compiler& c, std::string_view name) {
  Symbol* symbol = findInScope(c, name, c.symbols.local);
  if (symbol != nullptr && symbol->kind != kKindLabel) reportAtToken(c, Msg::TypeMismatch);
  return symbol;
}

// A new label of the local scope.
Symbol& declareLabel(Compiler& c, std::string_view name, int file, int line, int column, uint32_t flags) {
  bool existed = false;
  Symbol& symbol = declareSymbol(c, name, c.symbols.local, 0, file, line, column, existed);
  symbol.kind = kKindLabel;
  symbol.dataType = 0;
  symbol.flags = flags;
  return symbol;
}

}  // namespace

// labelStatement -> name ':'
// A label used by an earlier goto holds the placeholder its jumps wait for.
void defineLabel(Compiler& c, std::string_view name, int file, int line, int column) {
  int32_t here = c.code.codeLength;
  if (Symbol* label = findLabel(c, name)) {
    if ((label->flags & kFlagDefinition) != 0) {
      reportMessage(c, Msg::DuplicateLabel, file, line, column, {name});
      return;
    }
    bindPlaceholder(c, label->address, here);
    label->address = here;
    label->flags |= kFlagsDefined;
    return;
  }
  Symbol& label = declareLabel(c, name, file, line, column, kFlagsDefined);
  label.address = labelHere(c);
}

// gotoStatement -> goto name
// An unknown name becomes a label whose address is a fresh placeholder.
void emitGoto(Compiler& c, uint8_t op) {
  const Token& token = c.token;
  if (Symbol* label = findLabel(c, token.view())) {
    emitJump(c, op, label->address, false);
  } else {
    if (token.code != TK_IDENT) reportAtToken(c, Msg::ReservedKeyword, {token.view()});
    Symbol& declared = declareLabel(c, token.view(), token.fileIndex, token.line, token.column, kFlagReferenced);
    declared.address = emitJump(c, op, -1, false);
  }
  nextToken(c);
}

}  // namespace orc
