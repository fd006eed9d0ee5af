/*
 * Copies the current token's stored file, line and column, which then place a message reported
 * there.
 */
#include "lex/token.h"

#include "lex/lex_state.h"

namespace orc {

SourcePosition tokenPosition(const LexState& c) { return {c.token.fileIndex, c.token.line, c.token.column}; }

void reportAtToken(LexState& c, Msg message, MessageArgs args) {
  reportAtPosition(c, message, tokenPosition(c), args);
}

}  // namespace orc
