#pragma once
// The one current token. The lexer fills it; messages about the current
// construct are placed at its position.
#include <array>
#include <cstdint>
#include <string_view>

#include "diag/messages.h"

namespace orc {

struct LexState;

// Longest token text: strings keep 1,023 characters, key literals and `$`
// lines 1,024; the array leaves room for the terminating NUL.
inline constexpr int kTokenTextMax = 1024;

// The token codes (tokens.def): codes below kOperatorCodeEnd are the
// operators and separators the expression compiler indexes its table with.
enum TokenCode : int {
#define TOKEN(name, number) name = number,
#include "lex/tokens.def"
#undef TOKEN
};
inline constexpr int kOperatorCodeEnd = 27;

struct Token {
  std::array<char, kTokenTextMax + 2> text{};  // NUL-terminated
  int length = 0;
  int code = 0;           // TK_... code
  uint32_t value = 0;     // numbers, characters, keyword and built-in payloads
  uint32_t hash = 0;      // nameHash of a name's text, set by readName
  int fileIndex = 0;      // position in the source-name list
  int line = 0;
  int column = 0;
  int sourceRecord = 0;   // 1-based index into the included-file list

  std::string_view view() const { return {text.data(), static_cast<size_t>(length)}; }
};

// The position of the current token.
SourcePosition tokenPosition(const LexState& c);
// Reports `message` at the current token's first character.
void reportAtToken(LexState& c, Msg message, MessageArgs args = {});

}  // namespace orc
