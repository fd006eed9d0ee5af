#include "parse/statements.h"

#include "compiler.h"

namespace orc {
namespace {

// What this version cannot compile yet ends the compile with a clear word.
[[noreturn]] void notSupported(Compiler& c, std::string_view what) {
  reportMessage(c, 333, c.token.fileIndex, c.token.line, c.token.column,
                formatMessage("'%s' is not supported by this version of the compiler", {what}));
  finishRun(c);
}

}  // namespace

int32_t compileIif(Compiler& c) { notSupported(c, "iif"); }

void compileIn(Compiler& c, const Operand&) { notSupported(c, "in"); }

}  // namespace orc
