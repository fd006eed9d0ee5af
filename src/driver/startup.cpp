#include "driver/startup.h"

#include "codegen/expressions.h"
#include "compiler.h"
#include "lex/lexer.h"

namespace orc {

void startRun(Compiler& c) {
  declarePredefinedSymbols(c);
  predeclareProcedures(c);
  buildKeywordTable(c);
  // The directives evaluate their constants with the expression compiler,
  // which the preprocessor below it cannot call by name.
  c.preprocessor.evaluateConstant = compileConstantInt;
  c.preprocessor.findQualifiedSymbol = findQualifiedSymbol;
  if (!c.platform.stdoutIsTerminal()) c.options.noPrompt = true;
}

}  // namespace orc
