#pragma once
// The lexer: turns the reader's characters into tokens on demand. It keeps
// one current token (LexState::token) and no look-ahead beyond the one-step
// replay that lets the expression compiler read `s[i]` as `s[i:1]`.
#include <array>
#include <cstdint>
#include <string_view>

#include "lex/token.h"

namespace orc {

struct LexState;

// Names keep 64 characters, number texts 33; a string body holds at most
// 1,023 characters, a key literal or a `$` line 1,024.
inline constexpr int kNameLimit = 64;
inline constexpr int kNumberTextLimit = 33;
inline constexpr int kStringLimit = 1023;
inline constexpr int kLineTextLimit = 1024;

inline constexpr int kReplayMask = 3;
inline constexpr int kRecordTokens = 4;

struct LexerState {
  // Replay (the low bits): 2 makes the next nextToken() yield the number 1,
  // 1 makes it bring back savedToken, 0 is normal reading. kRecordTokens
  // on top sends every read through the language server's recording; the
  // one test of this word is all a compile without recording pays for it.
  int pushbackState = 0;
  Token savedToken;
  // On while the preprocessor skips a false branch: malformed text there is
  // not reported.
  bool skipping = false;
  // Off around conditional directives: invalid characters and unknown
  // `_NAME_` constants are not reported.
  bool reportUnknown = true;
  // `<>>` opened a key literal at a line start: its key name, the first
  // '>', has already been read.
  bool keyNameStartsWithGreater = false;
};

// One keyword and its token code.
struct Keyword {
  std::string_view spelling;
  int code;
};

// The keywords in the order they enter the keyword table.
inline constexpr Keyword kKeywords[] = {
#define KEYWORD(spelling, code) {spelling, code},
#include "lex/keywords.def"
#undef KEYWORD
};
inline constexpr int kKeywordCount = 66;
inline constexpr std::string_view kDefinedWord = "defined";

// Readies the table of keywords added while compiling; the 66 keywords
// themselves are laid out at compile time. Called once when a compile starts.
void buildKeywordTable(LexState& c);
// The token code of a keyword (any letter case), or TK_IDENT for any other
// name: the 66 first, then the added words. Only added entries holding a
// copy of their key count, as the lexer and the expression compiler expect.
int lookupKeyword(const LexState& c, std::string_view name);
// The same with the name's hash (nameHash) already computed, as the lexer
// has it for every name it reads.
int keywordCode(const LexState& c, std::string_view name, uint32_t hash);
// Enters or removes an added keyword (`defined` while a `#if` condition is
// read).
void addKeyword(LexState& c, std::string_view word, int code);
bool removeKeyword(LexState& c, std::string_view word);

// Makes the compile write the language server's records (diag/recording.h)
// into `records`, which must outlive it.
void startRecording(LexState& c, Recording& records);
// Reads the next token into c.token and returns its code.
int nextToken(LexState& c);
// After TK_KEY, or after TK_LT / TK_LE where a key is expected: reads the key
// name up to the closing '>' into the token text (for TK_LE it begins with
// '='); the code becomes TK_KEY.
void readKeyLiteral(LexState& c);
// After TK_DOLLAR: the rest of the line, without the blank after the '$',
// becomes the token text; the line end stays unread and the code unchanged.
void readRestOfLine(LexState& c);
// Reads a run of letters, digits and underscores from the current character
// into the token text, keeping at most `limit` characters; the code becomes
// TK_IDENT and the value 0.
void readName(LexState& c, int limit);
// Starts the replay of `s[i]` as `s[i:1]`, with `]` current: the token is
// saved and becomes TK_COLON; the next two nextToken() calls yield the
// number 1 and then the saved `]`.
void replayAsSlice(LexState& c);

// The parsers' two standard complaints about the current token, at its
// position: an invalid character, an unexpected end of file or a syntax
// error; and an undefined symbol.
void reportSyntaxError(LexState& c);
void reportUndefinedSymbol(LexState& c);

}  // namespace orc
