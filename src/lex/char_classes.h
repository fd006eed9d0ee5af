#pragma once
// The lexer's character classes. Every byte 0 to 255 and the end-of-input
// value 256 has one class; the class selects the scanning routine and gives
// the token code of a character that stands for itself. The table the lexer
// indexes with a byte gives NUL the class of the reader's sentinel: only a
// position check tells the two apart (charClass gives a NUL its own class).
#include <array>
#include <cstdint>

#include "io/file_table.h"
#include "lex/reader.h"
#include "lex/token.h"

namespace orc {

enum class CharClass : uint8_t {
  ampersand,     // &
  equals,        // = or ==
  invalid,       // every byte that starts no token
  caret,         // ^
  comma,         // ,
  digit,         // 0-9: a number
  hash,          // #
  dollar,        // $
  dot,           // . or ..
  greater,       // > or >=
  letter,        // A-Z, a-z, _: a name
  colon,         // :
  leftBracket,   // [
  leftParen,     // (
  less,          // <, <=, <> or the start of a key literal
  minus,         // -
  plus,          // +
  quote,         // " or ': a string
  rightBracket,  // ]
  rightParen,    // )
  semicolon,     // ;
  tilde,         // ~
  bar,           // |
  star,          // *
  slash,         // / or a comment
  endOfInput,    // the value after the last character
  // The classes from here on start no token: the lexer tests for them with
  // one comparison.
  blank,         // tab, form feed, Ctrl-Z, space: skipped
  lineEnd,       // LF, CR: skipped, counting lines
  sentinel,      // NUL, the byte after the last one read: invalid, or the end of the buffer
};

inline constexpr int kCharClassCount = 29;
inline constexpr int kNoTokenCode = -1;

// The token code of each class, in class order; kNoTokenCode for the classes
// that scan a longer token or deliver none.
inline constexpr std::array<int, kCharClassCount> kClassTokenCodes = {
    TK_AMP,          TK_ASSIGN,   kNoTokenCode, TK_CARET,  TK_COMMA,       TK_NUMBER,    TK_HASH,
    TK_DOLLAR,       TK_DOT,      TK_GT,        TK_IDENT,  TK_COLON,       TK_LBRACKET,  TK_LPAREN,
    TK_LT,           TK_MINUS,    TK_PLUS,      TK_STRING, TK_RBRACKET,    TK_RPAREN,    TK_SEMICOLON,
    TK_TILDE,        TK_BAR,      TK_STAR,      TK_SLASH,  TK_EOF,         kNoTokenCode, kNoTokenCode,
    kNoTokenCode,
};

// The class of every byte, indexed with the byte itself; anything not named
// here is invalid.
inline constexpr std::array<CharClass, 256> kCharClasses = [] {
  std::array<CharClass, 256> table{};
  table.fill(CharClass::invalid);
  table[kSentinel] = CharClass::sentinel;
  for (int ch = '0'; ch <= '9'; ++ch) table[ch] = CharClass::digit;
  for (int ch = 'A'; ch <= 'Z'; ++ch) table[ch] = CharClass::letter;
  for (int ch = 'a'; ch <= 'z'; ++ch) table[ch] = CharClass::letter;
  table['_'] = CharClass::letter;
  table['\t'] = table['\f'] = table[26] = table[' '] = CharClass::blank;
  table['\n'] = table['\r'] = CharClass::lineEnd;
  table['&'] = CharClass::ampersand;
  table['='] = CharClass::equals;
  table['^'] = CharClass::caret;
  table[','] = CharClass::comma;
  table['#'] = CharClass::hash;
  table['$'] = CharClass::dollar;
  table['.'] = CharClass::dot;
  table['>'] = CharClass::greater;
  table[':'] = CharClass::colon;
  table['['] = CharClass::leftBracket;
  table['('] = CharClass::leftParen;
  table['<'] = CharClass::less;
  table['-'] = CharClass::minus;
  table['+'] = CharClass::plus;
  table['"'] = table['\''] = CharClass::quote;
  table[']'] = CharClass::rightBracket;
  table[')'] = CharClass::rightParen;
  table[';'] = CharClass::semicolon;
  table['~'] = CharClass::tilde;
  table['|'] = CharClass::bar;
  table['*'] = CharClass::star;
  table['/'] = CharClass::slash;
  return table;
}();

// The class of a character 0 to 256 as a source has it: a NUL is invalid.
constexpr CharClass charClass(int ch) {
  if (ch == kEndOfInput) return CharClass::endOfInput;
  if (ch < 0 || ch > 255) return CharClass::invalid;
  CharClass cls = kCharClasses[static_cast<size_t>(ch)];
  return cls == CharClass::sentinel ? CharClass::invalid : cls;
}

// Names go on over letters, digits and underscores.
constexpr bool isNameChar(int ch) {
  CharClass cls = charClass(ch);
  return cls == CharClass::letter || cls == CharClass::digit;
}

// For each byte: its upper-case form when it continues a name, else 0. One
// look-up both ends a name and gives the character its hash takes.
inline constexpr std::array<uint8_t, 256> kFoldedNameChars = [] {
  std::array<uint8_t, 256> table{};
  for (int ch = 0; ch < 256; ++ch)
    if (isNameChar(ch)) table[static_cast<size_t>(ch)] = static_cast<uint8_t>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  return table;
}();

static_assert(static_cast<int>(CharClass::sentinel) == kCharClassCount - 1);
static_assert(charClass('!') == CharClass::invalid && charClass('@') == CharClass::invalid &&
              charClass('\\') == CharClass::invalid && charClass('`') == CharClass::invalid &&
              charClass('{') == CharClass::invalid && charClass(127) == CharClass::invalid &&
              charClass(0) == CharClass::invalid && charClass(11) == CharClass::invalid);
static_assert(kClassTokenCodes[static_cast<int>(CharClass::slash)] == TK_SLASH &&
              kClassTokenCodes[static_cast<int>(CharClass::quote)] == TK_STRING &&
              kClassTokenCodes[static_cast<int>(CharClass::tilde)] == TK_TILDE &&
              kClassTokenCodes[static_cast<int>(CharClass::endOfInput)] == TK_EOF &&
              kClassTokenCodes[static_cast<int>(CharClass::blank)] == kNoTokenCode);

}  // namespace orc
