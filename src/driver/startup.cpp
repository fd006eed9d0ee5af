#include "driver/startup.h"

#include "compiler.h"
#include "lex/lexer.h"

namespace orc {

void startRun(Compiler& c) {
  declarePredefinedSymbols(c);
  predeclareProcedures(c);
  buildKeywordTable(c);
  if (!c.platform.stdoutIsTerminal()) c.options.noPrompt = true;
}

}  // namespace orc
