#pragma once
// The state the lexer works on, as its functions take it: the source reader
// with its include stack, the one current token and the lexer's own
// switches, over the names and the run below them. The compiler proper
// (compiler.h) builds on it.
#include "lex/lexer.h"
#include "lex/reader.h"
#include "lex/token.h"
#include "symbols/symbol_state.h"

namespace orc {

struct LexState : SymbolState {
  explicit LexState(Platform& platformIn) : SymbolState(platformIn) {}

  // lex
  ReaderState reader;
  Token token;
  LexerState lex;
};

}  // namespace orc
