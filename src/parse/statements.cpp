#include "parse/statements.h"

#include "compiler.h"
#include "lex/lexer.h"
#include "lex/preprocessor.h"

namespace orc {
namespace {

// Context values whose bodies end at `end`: procedure bodies, key
// assignments and command maps.
constexpr int kProcedureContext = 3;
constexpr int kKeyContext = 4;
constexpr int kCommandMapContext = 6;

// Tokens that end a statement list in every context.
bool endsEveryList(int code) {
  switch (code) {
    case TK_ELSE: case TK_ELSEIF: case TK_ENDIF: case TK_ENDWHILE: case TK_UNTIL: case TK_ENDDO:
    case TK_ENDFOR: case TK_ENDCASE: case TK_ENDLOOP: case TK_WHEN: case TK_OTHERWISE: case TK_RPAREN:
    case TK_DLL: case TK_BINARY: case TK_EOF:
      return true;
    default:
      return false;
  }
}

// Tokens that start a top-level item and so end a key assignment's body.
bool startsTopLevelItem(int code) {
  switch (code) {
    case TK_MENU: case TK_MENUBAR: case TK_PROC: case TK_CONFIG: case TK_KEYDEF: case TK_PUBLIC:
    case TK_PROTECTED: case TK_STRING_KW: case TK_INTEGER: case TK_CONSTANT: case TK_DATADEF: case TK_HELPDEF:
    case TK_FORWARD: case TK_KEY:
      return true;
    default:
      return false;
  }
}

// What this version cannot compile yet ends the compile with a clear word.
[[noreturn]] void notSupported(Compiler& c, std::string_view what) {
  reportMessage(c, 333, c.token.fileIndex, c.token.line, c.token.column,
                formatMessage("'%s' is not supported by this version of the compiler", {what}));
  finishRun(c);
}

}  // namespace

bool isStatementListEnd(const Compiler& c) {
  int code = c.token.code;
  int context = c.code.compileContext;
  if (endsEveryList(code)) return true;
  if (code == TK_END) return context == kProcedureContext || context == kKeyContext || context == kCommandMapContext;
  if (code == TK_LBRACKET) return context == kCommandMapContext;
  return context == kKeyContext && startsTopLevelItem(code);
}

// This version compiles only bodies without statements: directives are
// handled, any statement ends the compile with a clear word.
void compileStatementList(Compiler& c) {
  while (!isStatementListEnd(c)) {
    if (c.token.code != TK_HASH) notSupported(c, "statements");
    handleDirective(c);
  }
}

int32_t compileIif(Compiler& c) { notSupported(c, "iif"); }

void compileIn(Compiler& c, const Operand&) { notSupported(c, "in"); }

}  // namespace orc
