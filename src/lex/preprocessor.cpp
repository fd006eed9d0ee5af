#include "lex/preprocessor.h"

#include "compiler.h"
#include "lex/lexer.h"

namespace orc {

// No directive is carried out yet: the name after the '#' is read and
// reported as an unknown directive, placed at the '#'; no token is read.
void handleDirective(Compiler& c) {
  int file = c.token.fileIndex;
  int line = c.token.line;
  int column = c.token.column;
  readName(c, kNameLimit);
  reportMessage(c, 7, file, line, column, formatMessage("Unknown compiler directive '#%s'", {c.token.view()}));
}

}  // namespace orc
