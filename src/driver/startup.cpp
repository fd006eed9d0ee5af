#include "driver/startup.h"

#include "compiler.h"
#include "lex/lexer.h"

namespace orc {

void startRun(Compiler& c) {
  declarePredefinedSymbols(c);
  predeclareProcedures(c);
  buildKeywordTable(c);
  if (!c.platform.stdoutIsTerminal()) c.options.noPrompt = true;
  // The environment's choice of diagnostics format; --diagnostics-format
  // overrides it, and an unknown word leaves the default layout.
  if (const char* format = c.platform.environment("ORC_DIAGNOSTICS")) parseDiagnosticsFormat(format, c.diag.format);
}

}  // namespace orc
