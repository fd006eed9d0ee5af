/*
 * Takes the current token's coordinates from the compiler state and hands them to reportAtPosition
 * with the message.
 */
#include "lex/token.h"

#include "compiler.h"

namespace orc {

SourcePosition tokenPosition(const Compiler& c) { return {c.token.fileIndex, c.token.line, c.token.column}; }

void reportAtToken(Compiler& c, Msg message, MessageArgs args) {
  reportAtPosition(c, message, tokenPosition(c), args);
}

}  // namespace orc
