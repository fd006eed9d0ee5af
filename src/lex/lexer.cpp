#include "lex/lexer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "lex/lex_state.h"
#include "lex/char_classes.h"
#include "lex/numbers.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/name_hash.h"
#include "symbols/predefined.h"
#include "symbols/suggestions.h"

namespace orc {
namespace {

// The table of words added while compiling (`defined` in a `#if`) is
// created with flags 1: an insert looks for the key first, so a word
// entered twice stays one entry.
constexpr int32_t kKeywordTableFlags = 1;

constexpr bool isKeywordCode(int code) {
  return code == TK_NOT || code == TK_MOD || code == TK_SHR || code == TK_SHL || code == TK_IN ||
         code == TK_AND || code == TK_OR || (code >= TK_BY && code <= TK_PROTECTED);
}

// The keywords come in rising code order, each a keyword code.
constexpr bool keywordListIsOrdered() {
  int previous = -1;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.code <= previous || !isKeywordCode(keyword.code)) return false;
    previous = keyword.code;
  }
  return true;
}

static_assert(std::size(kKeywords) == kKeywordCount);
static_assert(keywordListIsOrdered());
static_assert(TK_PROTECTED - TK_BY + 1 + 7 == kKeywordCount, "every keyword code has its keyword");

// The keywords by their name hash, laid out at compile time: open
// addressing over 512 slots, each holding a keyword's hash, length, code and
// upper-case spelling, so that a look-up compares hash and length before any
// character. Every keyword is made of letters, at most nine.
constexpr size_t kKeywordSlots = 512;
constexpr size_t kLongestKeyword = 9;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Bytes 0-7 of a spelling as one word, byte i where a load from memory puts
// it.
constexpr uint64_t packedBytes(std::string_view bytes) {
  uint64_t word = 0;
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) {
    unsigned shift = static_cast<unsigned>(kLittleEndian ? 8 * i : 56 - 8 * i);
    word |= static_cast<uint64_t>(static_cast<uint8_t>(upperAscii(bytes[i]))) << shift;
  }
  return word;
}

struct KeywordSlot {
  uint64_t upper = 0;   // bytes 0-7 in upper case, then zeros
  uint32_t hash = 0;
  uint8_t length = 0;   // 0: an empty slot
  uint8_t ninth = 0;    // byte 8 in upper case
  int16_t code = 0;
};

constexpr bool onlyLetters(std::string_view word) {
  for (char ch : word)
    if (upperAscii(ch) < 'A' || upperAscii(ch) > 'Z') return false;
  return true;
}

constexpr auto kKeywordIndex = [] {
  std::array<KeywordSlot, kKeywordSlots> table{};
  for (const Keyword& keyword : kKeywords) {
    std::string_view word = keyword.spelling;
    uint32_t hash = nameHash(word);
    size_t slot = nameSlot(hash, kKeywordSlots);
    while (table[slot].length != 0) slot = (slot + 1) & (kKeywordSlots - 1);
    table[slot] = {packedBytes(word), hash, static_cast<uint8_t>(word.size()),
                   static_cast<uint8_t>(word.size() > 8 ? upperAscii(word[8]) : 0), static_cast<int16_t>(keyword.code)};
  }
  return table;
}();

// The keyword `name` spells (any letter case), or null; `hash` is
// nameHash(name).
constexpr const KeywordSlot* findKeyword(std::string_view name, uint32_t hash) {
  for (size_t slot = nameSlot(hash, kKeywordSlots);; slot = (slot + 1) & (kKeywordSlots - 1)) {
    const KeywordSlot& entry = kKeywordIndex[slot];
    if (entry.length == 0) return nullptr;
    if (entry.hash != hash || entry.length != name.size()) continue;
    if (packedBytes(name) == entry.upper && (name.size() < 9 || upperAscii(name[8]) == entry.ninth))
      return &entry;
  }
}

// The same for a name the lexer has just read into the token text: the
// text has room for eight bytes whatever its length, and as it holds only
// letters, digits and underscores, clearing bit 5 of every byte leaves a
// keyword's letters in upper case and turns nothing else into a letter.
inline const KeywordSlot* findKeywordInText(const Token& t) {
  size_t length = static_cast<size_t>(t.length);
  uint32_t hash = t.hash;
  size_t slot = nameSlot(hash, kKeywordSlots);
  if (kKeywordIndex[slot].length == 0 || length > kLongestKeyword) return nullptr;  // most names end here
  uint64_t word = 0;
  std::memcpy(&word, t.text.data(), sizeof word);
  unsigned unused = static_cast<unsigned>(8 * (8 - std::min<size_t>(length, 8)));
  uint64_t kept = kLittleEndian ? ~uint64_t{0} >> unused : ~uint64_t{0} << unused;
  word &= kept & 0xDFDFDFDFDFDFDFDFull;
  for (;; slot = (slot + 1) & (kKeywordSlots - 1)) {
    const KeywordSlot& entry = kKeywordIndex[slot];
    if (entry.length == 0) return nullptr;
    if (entry.hash == hash && entry.length == length && entry.upper == word &&
        (length < 9 || (static_cast<uint8_t>(t.text[8]) & 0xDF) == entry.ninth))
      return &entry;
  }
}

// The code of a word added while compiling, or TK_IDENT.
[[gnu::noinline]] int findAddedKeyword(const LexState& c, std::string_view name) {
  const HashEntry* entry = hashFind(KeyType::copy, &c.keywords, name).entry;
  return entry != nullptr ? entry->valueInteger : TK_IDENT;
}
inline int addedKeywordCode(const LexState& c, std::string_view name) {
  return c.keywords.entryCount == 0 ? TK_IDENT : findAddedKeyword(c, name);
}

constexpr bool everyKeywordFindsItself() {
  for (const Keyword& keyword : kKeywords) {
    std::string_view name = keyword.spelling;
    if (name.empty() || name.size() > kLongestKeyword || !onlyLetters(name)) return false;
    const KeywordSlot* found = findKeyword(name, nameHash(name));
    if (found == nullptr || found->code != keyword.code) return false;
  }
  return findKeyword("endwhil", nameHash("endwhil")) == nullptr && findKeyword("IF", nameHash("IF")) != nullptr &&
         findKeyword("ENDCONFIX", nameHash("ENDCONFIX")) == nullptr;
}
static_assert(everyKeywordFindsItself());
static_assert(kNameLimit <= kReadSlack && kNumberTextLimit <= kReadSlack,
              "a name's text is copied from the buffer in one piece");

int current(const LexState& c) { return currentChar(c.reader); }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
bool endsLine(int ch) { return isLineEnd(ch) || ch == kEndOfInput; }

constexpr uint64_t kEightSpaces = 0x2020202020202020ull;

bool atLineStart(const LexState& c) { return c.reader.current != nullptr && c.reader.atLineStart; }

// Ends the token text after `length` characters.
void finishText(Token& token, int length) {
  token.text[static_cast<size_t>(length)] = '\0';
  token.length = length;
}

// Message 346 for the character in the token text.
// A control byte or DEL is shown as '?' (its code follows anyway), so that
// no NUL, escape or carriage return from a source reaches the terminal.
void reportInvalidCharacter(LexState& c) {
  const Token& t = c.token;
  int32_t code = static_cast<unsigned char>(t.text[0]);
  char shown[2] = {code < 0x20 || code == 0x7F ? '?' : t.text[0], '\0'};
  reportAtToken(c, Msg::InvalidCharacter, {std::string_view(shown), code});
}

// Consumes the line end (CR or LF) at the cursor: an LF that the buffer's
// sentinel does not follow here, anything else by the reader.
inline void passLineEnd(LexState& c) {
  ReaderState& r = c.reader;
  const uint8_t* next = r.cursor + 1;
  if (*r.cursor == '\n' && next != r.limit) {
    ++r.current->line;
    r.cursor = next;
    startLineAt(r, next);
    return;
  }
  endOfLine(c);
}

// A token begins at the current character of the current source, a byte
// of a file's buffer.
inline void markTokenStartInBuffer(LexState& c, const SourceState* source) {
  const ReaderState& r = c.reader;
  Token& t = c.token;
  t.fileIndex = source->fileIndex;
  t.line = source->line;
  t.column = static_cast<int>(r.cursor - source->base) - source->lineOrigin;
  t.sourceRecord = c.diag.currentSourceRecord;
}

// The same anywhere: nothing is marked while no file is read.
void markTokenStart(LexState& c) {
  if (c.reader.current != nullptr) markTokenStartInBuffer(c, c.reader.current);
}

// A character that stands for itself: its class gives the code; the
// character is consumed.
void scanSingle(LexState& c, int code) {
  Token& t = c.token;
  t.text[0] = static_cast<char>(*c.reader.cursor);
  finishText(t, 1);
  t.code = code;
  t.value = 0;
  advanceChar(c.reader, c);
}

// `=`/`==`, `.`/`..` and `>`/`>=`: the text keeps only the first character.
void scanPair(LexState& c, int code, int second, int pairCode) {
  scanSingle(c, code);
  if (currentChar(c.reader) != second) return;
  c.token.code = pairCode;
  advanceChar(c.reader, c);
}

// `<`, `<=`, `<>`, or TK_KEY with the key name's first character current:
// a `<` that is the first token of its line opens a key literal, and so does
// `<>>` there (the key named `>`).
[[gnu::noinline]] void scanLess(LexState& c) {
  bool lineStart = atLineStart(c);
  scanSingle(c, TK_LT);
  int ch = currentChar(c.reader);
  if (ch == '>') {
    advanceChar(c.reader, c);
    bool keyOfGreater = lineStart && currentChar(c.reader) == '>';
    c.token.code = keyOfGreater ? TK_KEY : TK_NE;
    c.lex.keyNameStartsWithGreater = keyOfGreater;
  } else if (lineStart) {
    c.token.code = TK_KEY;
  } else if (ch == '=') {
    c.token.code = TK_LE;
    advanceChar(c.reader, c);
  }
}

// The driver's predefined symbol that a `_NAME_` word names as written
// (`_UI_MACRO_`), with the value the driver gave it; none for other words.
const Symbol* predefinedSymbolNamed(LexState& c, std::string_view word) {
  for (const PredefinedSymbol& predefined : kPredefinedSymbols)
    if (equalsNoCase(predefined.name, word)) return findInScope(c, word, c.symbols.global);
  return nullptr;
}

// `_NAME_`: the name without its underscores is a predefined constant, or
// else the word names one of the driver's predefined symbols and takes its
// value; an unknown one is reported (unless reportUnknown is off) and
// counts as 0.
[[gnu::noinline]] void scanPredefinedConstant(LexState& c) {
  Token& t = c.token;
  std::array<char, kNameLimit> bare{};
  size_t length = 0;
  for (char ch : t.view())
    if (ch != '_') bare[length++] = ch;
  const PredefinedConstant* constant = findPredefinedConstant(std::string_view(bare.data(), length));
  t.code = TK_NUMBER;
  t.value = constant != nullptr ? static_cast<uint32_t>(constant->value) : 0;
  const Symbol* symbol = constant == nullptr ? predefinedSymbolNamed(c, t.view()) : nullptr;
  if (symbol != nullptr) t.value = static_cast<uint32_t>(symbol->aux);
  if (constant == nullptr && symbol == nullptr && c.lex.reportUnknown) {
    offerSuggestions(c, t.view());
    reportAtToken(c, Msg::UnknownKeyword, {t.view()});
  }
}

// readName for a name that goes on over the end of the buffer or is longer
// than the text keeps: character by character, reading on at the sentinel.
[[gnu::noinline]] void readLongName(LexState& c, size_t room) {
  ReaderState& r = c.reader;
  Token& t = c.token;
  size_t kept = 0;
  uint32_t hash = kNameHashSeed;  // nameHash of the kept text, as it grows
  for (;;) {
    const uint8_t* p = r.cursor;
    for (uint8_t folded; (folded = kFoldedNameChars[*p]) != 0; ++p) {
      if (kept == room) continue;
      t.text[kept++] = static_cast<char>(*p);
      hash = hash * 33u + folded;
    }
    r.cursor = p;
    if (p != r.limit || !settleAtSentinel(c)) break;
  }
  finishText(t, static_cast<int>(kept));
  t.code = TK_IDENT;
  t.value = 0;
  t.hash = hash;
}

// Copies a name of `length` bytes (at most kReadSlack) from the buffer
// into the token text. The copy takes 16 or kReadSlack bytes in one piece:
// a name begins at a real byte, so its buffer has them.
inline void copyNameText(Token& t, const uint8_t* start, size_t length) {
  if (length <= 16) {
    std::memcpy(t.text.data(), start, 16);
  } else {
    std::memcpy(t.text.data(), start, kReadSlack);
  }
}

// readName's work: a name wholly in the buffer and no longer than the text
// keeps is hashed in one loop and copied in one piece.
inline void readNameText(LexState& c, int limit) {
  ReaderState& r = c.reader;
  Token& t = c.token;
  size_t room = static_cast<size_t>(std::min(limit, kTokenTextMax));
  const uint8_t* start = r.cursor;
  const uint8_t* p = start;
  uint32_t hash = kNameHashSeed;
  // Two characters a step: p[1] may be read, as p[0] is a real byte.
  for (;;) {
    uint32_t first = kFoldedNameChars[p[0]];
    if (first == 0) break;
    uint32_t second = kFoldedNameChars[p[1]];
    if (second == 0) {
      hash = hash * 33u + first;
      ++p;
      break;
    }
    hash = hash * (33u * 33u) + first * 33u + second;
    p += 2;
  }
  size_t length = static_cast<size_t>(p - start);
  if (p == r.limit || length > room || length > static_cast<size_t>(kReadSlack)) {
    readLongName(c, room);
    return;
  }
  copyNameText(t, start, length);
  r.cursor = p;
  finishText(t, static_cast<int>(length));
  t.code = TK_IDENT;
  t.value = 0;
  t.hash = hash;
}

// name -> (letter | '_') { letter | digit | '_' }: a keyword, a predefined
// constant or an identifier.
[[gnu::always_inline]] inline void scanName(LexState& c) {
  readNameText(c, kNameLimit);
  std::string_view text = c.token.view();
  if (text.front() == '_' && text.back() == '_') {
    scanPredefinedConstant(c);
    return;
  }
  const KeywordSlot* keyword = findKeywordInText(c.token);
  c.token.code = keyword != nullptr ? keyword->code : addedKeywordCode(c, text);
}

// number -> digit { letter | digit | '_' }, converted with base 0; text that
// the conversion leaves over is an invalid number. A run of decimal digits
// is converted while it is scanned, as the conversion would.
// A number that is more than a run of decimal digits, or reaches the end
// of the buffer: read as a name and converted.
[[gnu::noinline]] uint32_t readOtherNumber(LexState& c) {
  Token& t = c.token;
  readNameText(c, kNumberTextLimit);
  ParsedNumber number = parseNumber(t.view(), 0);
  if (number.used != static_cast<size_t>(t.length) && !c.lex.skipping) reportAtToken(c, Msg::InvalidNumber);
  return static_cast<uint32_t>(number.value);
}

[[gnu::always_inline]] inline void scanNumber(LexState& c) {
  ReaderState& r = c.reader;
  Token& t = c.token;
  const uint8_t* start = r.cursor;
  const uint8_t* p = start;
  uint32_t value = 0;
  uint32_t hash = kNameHashSeed;
  for (uint32_t digit; (digit = static_cast<uint32_t>(*p) - '0') < 10; ++p) {
    value = value * 10u + digit;
    hash = hash * 33u + *p;
  }
  size_t length = static_cast<size_t>(p - start);
  if (kFoldedNameChars[*p] == 0 && p != r.limit && length <= static_cast<size_t>(kNumberTextLimit)) {
    copyNameText(t, start, length);
    r.cursor = p;
    finishText(t, static_cast<int>(length));
    t.hash = hash;
  } else {
    value = readOtherNumber(c);
  }
  t.code = TK_NUMBER;
  t.value = value;
  t.length = 0;
}

// For each byte, the quotes whose string it ends: 1 for '"', 2 for '\'',
// both for a line end and for NUL (the sentinel, or a NUL of the string).
constexpr auto kStringStops = [] {
  std::array<uint8_t, 256> table{};
  table['"'] = 1;
  table['\''] = 2;
  table['\r'] = table['\n'] = table[kSentinel] = 3;
  return table;
}();

// string -> quote { any character but that quote and a line end } quote.
// No escapes. While skipping, a line end or the end of input ends the string
// and an over-long body keeps its first characters.
[[gnu::noinline]] void scanString(LexState& c) {
  ReaderState& r = c.reader;
  Token& t = c.token;
  bool skipping = c.lex.skipping;
  int quote = *r.cursor;
  uint8_t stops = quote == '"' ? 1 : 2;
  advanceChar(r, c);
  size_t length = 0;
  for (;;) {
    const uint8_t* p = r.cursor;
    const uint8_t* end = p;
    while ((kStringStops[*end] & stops) == 0) ++end;
    size_t run = static_cast<size_t>(end - p);
    if (!skipping && length + run > static_cast<size_t>(kStringLimit)) {
      // The character after the 1,023rd makes the body too long.
      size_t taken = static_cast<size_t>(kStringLimit) - length;
      std::memcpy(t.text.data() + length, p, taken);
      length += taken;
      r.cursor = p + taken;
      reportAtToken(c, Msg::StringNotTerminated);
      break;
    }
    size_t kept = std::min(run, static_cast<size_t>(kTokenTextMax) - length);
    std::memcpy(t.text.data() + length, p, kept);
    length += kept;
    r.cursor = end;
    if (*end == quote) {
      advanceChar(r, c);
      break;
    }
    if (*end == kSentinel) {
      if (end == r.limit) {
        if (settleAtSentinel(c)) continue;
      } else if (skipping || length < static_cast<size_t>(kStringLimit)) {
        // A NUL of the string is one of its characters.
        if (length < static_cast<size_t>(kTokenTextMax)) t.text[length++] = '\0';
        advanceChar(r, c);
        continue;
      }
    }
    // A line end, the end of input or a NUL that makes the body too long.
    if (!skipping) reportAtToken(c, Msg::StringNotTerminated);
    break;
  }
  finishText(t, static_cast<int>(length));
  t.code = TK_STRING;
  t.value = 0;
}

// `//` comment: the rest of the line and its line end.
void skipLineComment(LexState& c) {
  ReaderState& r = c.reader;
  for (;;) {
    const uint8_t* p = r.cursor;
    size_t rest = static_cast<size_t>(r.limit - p);
    const void* lf = std::memchr(p, '\n', rest);
    size_t upTo = lf != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(lf) - p) : rest;
    const void* cr = std::memchr(p, '\r', upTo);
    if (cr != nullptr) upTo = static_cast<size_t>(static_cast<const uint8_t*>(cr) - p);
    r.cursor = p + upTo;
    if (r.cursor != r.limit) {
      passLineEnd(c);
      return;
    }
    if (!settleAtSentinel(c)) return;  // the end of input ends the comment
  }
}

// The bytes that stop the scan of a block comment: '*', the line ends and
// NUL (the sentinel, or a NUL of the comment).
constexpr auto kBlockCommentStops = [] {
  std::array<bool, 256> table{};
  table['*'] = table['\r'] = table['\n'] = table[kSentinel] = true;
  return table;
}();

// `/*` comment, with the '*' current: everything up to the next `*/`; no
// nesting. An open comment at the end of input is reported there, naming
// where it began.
void skipBlockComment(LexState& c) {
  ReaderState& r = c.reader;
  int line = r.current->line;
  int column = currentColumn(r);
  advanceChar(r, c);
  for (;;) {
    const uint8_t* p = r.cursor;
    while (!kBlockCommentStops[*p]) ++p;
    r.cursor = p;
    if (*p == '*') {
      advanceChar(r, c);
      if (currentChar(r) == '/') {
        advanceChar(r, c);
        return;
      }
    } else if (*p != kSentinel) {
      passLineEnd(c);
    } else if (p != r.limit) {
      advanceChar(r, c);  // a NUL of the comment
    } else if (!settleAtSentinel(c)) {
      const SourceState& end = *r.current;
      reportMessage(c, Msg::EndOfFileInConstruct, end.fileIndex, end.line, currentColumn(r),
                    {"comment", line, column});
      return;
    }
  }
}

// `/`, or a comment; false when a comment was skipped and no token made.
[[gnu::noinline]] bool scanSlash(LexState& c) {
  scanSingle(c, TK_SLASH);
  int ch = currentChar(c.reader);
  if (ch == '/') {
    skipLineComment(c);
    return false;
  }
  if (ch == '*') {
    skipBlockComment(c);
    return false;
  }
  return true;
}

// A character that starts no token. Reported, it ends the run; while it
// is not reported it is passed over.
[[gnu::noinline]] void scanInvalid(LexState& c) {
  Token& t = c.token;
  t.text[0] = static_cast<char>(*c.reader.cursor);
  finishText(t, 1);
  t.code = TK_INVALID;
  t.value = 0;
  if (c.lex.reportUnknown && !c.lex.skipping) reportInvalidCharacter(c);
  advanceChar(c.reader, c);
}

// The end of input: nothing is read, so it stays current for good.
void scanEndOfInput(LexState& c) {
  Token& t = c.token;
  finishText(t, 0);
  t.code = TK_EOF;
  t.value = 0;
}

// Runs the scanning routine of a class (the current character's, or the
// end of input); false when a comment was skipped instead.
[[gnu::always_inline]] inline bool scanToken(LexState& c, CharClass cls) {
  switch (cls) {
    case CharClass::letter: scanName(c); break;
    case CharClass::equals: scanPair(c, TK_ASSIGN, '=', TK_EQEQ); break;
    case CharClass::dot: scanPair(c, TK_DOT, '.', TK_DOTDOT); break;
    case CharClass::greater: scanPair(c, TK_GT, '=', TK_GE); break;
    case CharClass::less: scanLess(c); break;
    case CharClass::digit: scanNumber(c); break;
    case CharClass::quote: scanString(c); break;
    case CharClass::slash: return scanSlash(c);
    case CharClass::invalid: case CharClass::sentinel: scanInvalid(c); break;
    case CharClass::endOfInput: scanEndOfInput(c); break;
    default: scanSingle(c, kClassTokenCodes[static_cast<size_t>(cls)]); break;
  }
  return true;
}

// The two steps of the `s[i]` replay: first the number 1, then the saved `]`.
[[gnu::noinline]] int replayStep(LexState& c) {
  LexerState& lex = c.lex;
  Token& t = c.token;
  if ((lex.pushbackState & kReplayMask) == 2) {
    t.code = TK_NUMBER;
    t.value = 1;
    t.length = 0;
    lex.pushbackState = (lex.pushbackState & ~kReplayMask) | 1;
  } else {
    t = lex.savedToken;
    lex.pushbackState &= ~kReplayMask;
  }
  return t.code;
}

// Passes over blanks, and over LFs inside the buffer with the indentation
// after them eight spaces at a time (the sentinel and its slack follow the
// buffer). Returns the class of the byte it stops at: one that starts a
// token, a CR, an LF just before the sentinel, or the sentinel's.
inline CharClass skipLayout(ReaderState& r, const uint8_t*& cursor) {
  const uint8_t* p = cursor;
  CharClass cls;
  for (;;) {
    cls = kCharClasses[*p];
    if (cls < CharClass::blank) break;
    if (cls == CharClass::blank) {
      do ++p;
      while (kCharClasses[*p] == CharClass::blank);
      continue;
    }
    if (cls != CharClass::lineEnd || *p != '\n' || p + 1 == r.limit) break;
    ++r.current->line;
    startLineAt(r, ++p);
    for (uint64_t word; std::memcpy(&word, p, sizeof word), word == kEightSpaces;) p += 8;
  }
  cursor = p;
  return cls;
}

// Notes where the token just read ends, for the language server.
[[gnu::cold, gnu::noinline]] void recordToken(LexState& c) {
  const Token& t = c.token;
  if (t.code == TK_EOF || c.reader.current == nullptr) return;
  uint32_t hash = t.code == TK_IDENT ? nameHash(t.view()) : 0;
  c.diag.recording->tokens.push_back({t.fileIndex, t.line, t.column, currentColumn(c.reader), hash, -1, false, t.code});
}

// scanToken for the general loop below, which nextToken's own copy leaves
// to the rarer cases.
[[gnu::noinline]] bool scanTokenOutOfLine(LexState& c, CharClass cls) { return scanToken(c, cls); }

// nextToken from the cursor on, through line ends the reader counts, the
// end of the buffer and comments.
[[gnu::noinline]] int scanFromCursor(LexState& c) {
  ReaderState& r = c.reader;
  for (;;) {
    const uint8_t* p = r.cursor;
    CharClass cls = skipLayout(r, p);
    r.cursor = p;
    if (cls == CharClass::lineEnd) {
      endOfLine(c);
      continue;
    }
    if (cls == CharClass::sentinel && p == r.limit) {
      if (settleAtSentinel(c)) continue;
      cls = CharClass::endOfInput;
    }
    markTokenStart(c);
    if (scanTokenOutOfLine(c, cls)) break;
  }
  r.atLineStart = false;  // read only while a file is
  return c.token.code;
}

}  // namespace

void buildKeywordTable(LexState& c) {
  c.keywords.compare = compareNoCase;
  c.keywords.flags = kKeywordTableFlags;
}

void addKeyword(LexState& c, std::string_view word, int code) {
  hashInsert(c.keywords, KeyType::copy, word, ValueKind::integer, HashValue::ofInteger(code));
}

bool removeKeyword(LexState& c, std::string_view word) {
  return hashRemove(c.keywords, KeyType::copy, word) == 1;
}

int keywordCode(const LexState& c, std::string_view name, uint32_t hash) {
  const KeywordSlot* keyword = findKeyword(name, hash);
  return keyword != nullptr ? keyword->code : addedKeywordCode(c, name);
}

int lookupKeyword(const LexState& c, std::string_view name) { return keywordCode(c, name, nameHash(name)); }

void startRecording(LexState& c, Recording& records) {
  c.diag.recording = &records;
  c.lex.pushbackState |= kRecordTokens;
}

namespace {

// A read while the replay runs or the tokens are recorded.
[[gnu::cold, gnu::noinline]] int readSpecially(LexState& c) {
  if ((c.lex.pushbackState & kReplayMask) != 0) return replayStep(c);
  c.lex.pushbackState = 0;
  nextToken(c);
  c.lex.pushbackState |= kRecordTokens;
  recordToken(c);
  return c.token.code;
}

}  // namespace

int nextToken(LexState& c) {
  if (c.lex.pushbackState != 0) return readSpecially(c);
  c.lex.keyNameStartsWithGreater = false;
  ReaderState& r = c.reader;
  const uint8_t* p = r.cursor;
  CharClass cls = skipLayout(r, p);
  r.cursor = p;
  // A CR, an LF before the sentinel, the sentinel or a comment: the
  // general loop goes on.
  if (cls >= CharClass::blank && (cls == CharClass::lineEnd || p == r.limit)) return scanFromCursor(c);
  markTokenStartInBuffer(c, r.current);  // a byte before the sentinel: a file is read
  if (!scanToken(c, cls)) return scanFromCursor(c);
  r.atLineStart = false;  // read only while a file is
  return c.token.code;
}

void readName(LexState& c, int limit) { readNameText(c, limit); }

void readKeyLiteral(LexState& c) {
  Token& t = c.token;
  int length = 0;
  if (t.code == TK_LE) t.text[static_cast<size_t>(length++)] = '=';
  if (c.lex.keyNameStartsWithGreater) t.text[static_cast<size_t>(length++)] = '>';
  c.lex.keyNameStartsWithGreater = false;
  for (int ch = current(c); ch != '>' || length == 0; ch = current(c)) {
    if (endsLine(ch) || length >= kLineTextLimit) {
      if (!c.lex.skipping) reportAtToken(c, Msg::KeyNotClosed);
      break;
    }
    t.text[static_cast<size_t>(length++)] = static_cast<char>(ch);
    advanceChar(c.reader, c);
  }
  if (current(c) == '>' && length > 0) advanceChar(c.reader, c);
  finishText(t, length);
  t.code = TK_KEY;
  if (c.diag.recording != nullptr && !c.diag.recording->tokens.empty()) [[unlikely]] {
    RecordedToken& recorded = c.diag.recording->tokens.back();  // the '<' that opened it
    recorded.endColumn = currentColumn(c.reader);
    recorded.code = TK_KEY;
  }
}

void readRestOfLine(LexState& c) {
  Token& t = c.token;
  int length = 0;
  if (!endsLine(current(c))) {
    advanceChar(c.reader, c);  // the blank that separates the text from the '$'
    for (int ch = current(c); !endsLine(ch) && length < kLineTextLimit; ch = current(c)) {
      t.text[static_cast<size_t>(length++)] = static_cast<char>(ch);
      advanceChar(c.reader, c);
    }
  }
  finishText(t, length);
}

void replayAsSlice(LexState& c) {
  c.lex.savedToken = c.token;
  c.lex.pushbackState = (c.lex.pushbackState & ~kReplayMask) | 2;
  c.token.code = TK_COLON;
}

void reportSyntaxError(LexState& c) {
  if (c.token.code == TK_INVALID) {
    reportInvalidCharacter(c);
  } else if (c.token.code == TK_EOF) {
    reportAtToken(c, Msg::UnexpectedEndOfFile);
  } else {
    reportAtToken(c, Msg::SyntaxError);
  }
}

void reportUndefinedSymbol(LexState& c) {
  offerSuggestions(c, c.token.text.data());
  reportAtToken(c, Msg::UndefinedSymbol, {std::string_view(c.token.text.data())});
}

}  // namespace orc
