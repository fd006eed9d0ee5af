#include "lex/lexer.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "compiler.h"
#include "lex/char_classes.h"
#include "lex/numbers.h"
#include "symbols/builtin_tables.h"
#include "symbols/name_hash.h"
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

// The keywords by their name hash, laid out at compile time.
constexpr std::string_view keywordName(size_t i) { return kKeywords[i].spelling; }
constexpr bool anyKeyword(size_t) { return true; }
constexpr auto kKeywordIndex = buildNameHashIndex<512>(std::size(kKeywords), keywordName, anyKeyword);
static_assert(everyNameFindsItself(kKeywordIndex, std::size(kKeywords), keywordName, anyKeyword));
static_assert(kKeywordIndex.longestProbe <= 8);

int current(const Compiler& c) { return currentChar(c.reader); }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
bool endsLine(int ch) { return isLineEnd(ch) || ch == kEndOfInput; }

bool atLineStart(const Compiler& c) { return c.reader.current != nullptr && c.reader.current->atLineStart; }

// Ends the token text after `length` characters.
void finishText(Token& token, int length) {
  token.text[static_cast<size_t>(length)] = '\0';
  token.length = length;
}

// Message 346 for the character in the token text.
// A control byte or DEL is shown as '?' (its code follows anyway), so that
// no NUL, escape or carriage return from a source reaches the terminal.
void reportInvalidCharacter(Compiler& c) {
  const Token& t = c.token;
  int32_t code = static_cast<unsigned char>(t.text[0]);
  char shown[2] = {code < 0x20 || code == 0x7F ? '?' : t.text[0], '\0'};
  reportAtToken(c, Msg::InvalidCharacter, {std::string_view(shown), code});
}

// The number of leading bytes of `bytes` of which `test` holds.
template <typename Test>
size_t runLength(std::span<const uint8_t> bytes, Test test) {
  size_t run = 0;
  while (run < bytes.size() && test(bytes[run])) ++run;
  return run;
}

bool isBlank(int ch) { return kCharClasses[static_cast<size_t>(ch)] == CharClass::blank; }

// Passes over the current character and the run of bytes after it in the
// buffer of which `test` holds; the first one that fails becomes current
// (read into the buffer first when the run reaches its end).
template <typename Test>
void skipRun(Compiler& c, Test test) {
  size_t run = runLength(bufferedAhead(c.reader), test);
  if (run > 0) consumeBuffered(c.reader, run);
  advanceChar(c.reader, c);
}

// Blanks are passed over; line ends are counted by the reader.
void skipBlanks(Compiler& c) {
  for (;;) {
    CharClass cls = charClass(current(c));
    if (cls == CharClass::blank) {
      skipRun(c, isBlank);
    } else if (cls == CharClass::lineEnd) {
      endOfLine(c);
    } else {
      return;
    }
  }
}

// A token begins at the current character of the current source.
void markTokenStart(Compiler& c) {
  const SourceState* source = c.reader.current;
  if (source == nullptr) return;
  c.token.fileIndex = source->fileIndex;
  c.token.line = source->line;
  c.token.column = source->column;
  c.token.sourceRecord = c.diag.currentSourceRecord;
}

// A character that stands for itself: its class gives the code; the
// character is consumed.
void scanSingle(Compiler& c, int code) {
  Token& t = c.token;
  t.text[0] = static_cast<char>(current(c));
  finishText(t, 1);
  t.code = code;
  t.value = 0;
  advanceChar(c.reader, c);
}

// `=`/`==`, `.`/`..` and `>`/`>=`: the text keeps only the first character.
void scanPair(Compiler& c, int code, int second, int pairCode) {
  scanSingle(c, code);
  if (current(c) != second) return;
  c.token.code = pairCode;
  advanceChar(c.reader, c);
}

// `<`, `<=`, `<>`, or TK_KEY with the key name's first character current:
// a `<` that is the first token of its line opens a key literal, and so does
// `<>>` there (the key named `>`).
void scanLess(Compiler& c) {
  bool lineStart = atLineStart(c);
  scanSingle(c, TK_LT);
  int ch = current(c);
  if (ch == '>') {
    advanceChar(c.reader, c);
    bool keyOfGreater = lineStart && current(c) == '>';
    c.token.code = keyOfGreater ? TK_KEY : TK_NE;
    c.lex.keyNameStartsWithGreater = keyOfGreater;
  } else if (lineStart) {
    c.token.code = TK_KEY;
  } else if (ch == '=') {
    c.token.code = TK_LE;
    advanceChar(c.reader, c);
  }
}

// `_NAME_`: the name without its underscores is a predefined constant; an
// unknown one is reported (unless reportUnknown is off) and counts as 0.
void scanPredefinedConstant(Compiler& c) {
  Token& t = c.token;
  std::array<char, kNameLimit> bare{};
  size_t length = 0;
  for (char ch : t.view())
    if (ch != '_') bare[length++] = ch;
  const PredefinedConstant* constant = findPredefinedConstant(std::string_view(bare.data(), length));
  t.code = TK_NUMBER;
  t.value = constant != nullptr ? static_cast<uint32_t>(constant->value) : 0;
  if (constant == nullptr && c.lex.reportUnknown) {
    offerSuggestions(c, t.view());
    reportAtToken(c, Msg::UnknownKeyword, {t.view()});
  }
}

// name -> (letter | '_') { letter | digit | '_' }: a keyword, a predefined
// constant or an identifier.
void scanName(Compiler& c) {
  readName(c, kNameLimit);
  std::string_view text = c.token.view();
  if (text.front() == '_' && text.back() == '_') {
    scanPredefinedConstant(c);
    return;
  }
  c.token.code = keywordCode(c, text, c.token.hash);
}

// number -> digit { letter | digit | '_' }, converted with base 0; text that
// the conversion leaves over is an invalid number.
void scanNumber(Compiler& c) {
  Token& t = c.token;
  readName(c, kNumberTextLimit);
  ParsedNumber number = parseNumber(t.view(), 0);
  if (number.used != static_cast<size_t>(t.length) && !c.lex.skipping) reportAtToken(c, Msg::InvalidNumber);
  t.code = TK_NUMBER;
  t.value = static_cast<uint32_t>(number.value);
  t.length = 0;
}

// string -> quote { any character but that quote and a line end } quote.
// No escapes. While skipping, a line end or the end of input ends the string
// and an over-long body keeps its first characters.
void scanString(Compiler& c) {
  Token& t = c.token;
  int quote = current(c);
  advanceChar(c.reader, c);
  int length = 0;
  for (int ch = current(c); ch != quote; ch = current(c)) {
    bool overLong = length >= kStringLimit && !c.lex.skipping;
    if (endsLine(ch) || overLong) {
      if (!c.lex.skipping) reportAtToken(c, Msg::StringNotTerminated);
      break;
    }
    if (length < kTokenTextMax) t.text[static_cast<size_t>(length++)] = static_cast<char>(ch);
    advanceChar(c.reader, c);
  }
  if (current(c) == quote) advanceChar(c.reader, c);
  finishText(t, length);
  t.code = TK_STRING;
  t.value = 0;
}

// `//` comment: the rest of the line and its line end.
void skipLineComment(Compiler& c) {
  while (!endsLine(current(c))) skipRun(c, [](uint8_t ch) { return !isLineEnd(ch); });
  if (current(c) != kEndOfInput) endOfLine(c);
}

// `/*` comment, with the '*' current: everything up to the next `*/`; no
// nesting. An open comment at the end of input is reported there, naming
// where it began.
void skipBlockComment(Compiler& c) {
  int line = c.reader.current->line;
  int column = c.reader.current->column;
  advanceChar(c.reader, c);
  for (;;) {
    int ch = current(c);
    if (ch == kEndOfInput) {
      const SourceState& end = *c.reader.current;
      reportMessage(c, Msg::EndOfFileInConstruct, end.fileIndex, end.line, end.column, {"comment", line, column});
      return;
    }
    if (isLineEnd(ch)) {
      endOfLine(c);
      continue;
    }
    advanceChar(c.reader, c);
    if (ch == '*' && current(c) == '/') {
      advanceChar(c.reader, c);
      return;
    }
  }
}

// `/`, or a comment; false when a comment was skipped and no token made.
bool scanSlash(Compiler& c) {
  scanSingle(c, TK_SLASH);
  int ch = current(c);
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
void scanInvalid(Compiler& c) {
  Token& t = c.token;
  t.text[0] = static_cast<char>(current(c));
  finishText(t, 1);
  t.code = TK_INVALID;
  t.value = 0;
  if (c.lex.reportUnknown && !c.lex.skipping) reportInvalidCharacter(c);
  advanceChar(c.reader, c);
}

// The end of input: nothing is read, so it stays current for good.
void scanEndOfInput(Compiler& c) {
  Token& t = c.token;
  finishText(t, 0);
  t.code = TK_EOF;
  t.value = 0;
}

// Runs the scanning routine of the current character's class; false when a
// comment was skipped instead.
bool scanToken(Compiler& c) {
  CharClass cls = charClass(current(c));
  switch (cls) {
    case CharClass::equals: scanPair(c, TK_ASSIGN, '=', TK_EQEQ); break;
    case CharClass::dot: scanPair(c, TK_DOT, '.', TK_DOTDOT); break;
    case CharClass::greater: scanPair(c, TK_GT, '=', TK_GE); break;
    case CharClass::less: scanLess(c); break;
    case CharClass::letter: scanName(c); break;
    case CharClass::digit: scanNumber(c); break;
    case CharClass::quote: scanString(c); break;
    case CharClass::slash: return scanSlash(c);
    case CharClass::invalid: scanInvalid(c); break;
    case CharClass::endOfInput: scanEndOfInput(c); break;
    default: scanSingle(c, kClassTokenCodes[static_cast<size_t>(cls)]); break;
  }
  return true;
}

// The two steps of the `s[i]` replay: first the number 1, then the saved `]`.
int replayStep(Compiler& c) {
  LexerState& lex = c.lex;
  Token& t = c.token;
  if (lex.pushbackState == 2) {
    t.code = TK_NUMBER;
    t.value = 1;
    t.length = 0;
    lex.pushbackState = 1;
  } else {
    t = lex.savedToken;
    lex.pushbackState = 0;
  }
  return t.code;
}

}  // namespace

void buildKeywordTable(Compiler& c) {
  c.keywords.compare = compareNoCase;
  c.keywords.flags = kKeywordTableFlags;
}

void addKeyword(Compiler& c, std::string_view word, int code) {
  hashInsert(c.keywords, KeyType::copy, word, ValueKind::integer, HashValue::ofInteger(code));
}

bool removeKeyword(Compiler& c, std::string_view word) {
  return hashRemove(c.keywords, KeyType::copy, word) == 1;
}

int keywordCode(const Compiler& c, std::string_view name, uint32_t hash) {
  int record = findInNameHashIndex(kKeywordIndex, hash, name, keywordName);
  if (record >= 0) return kKeywords[record].code;
  if (c.keywords.entryCount == 0) return TK_IDENT;
  const HashEntry* entry = hashFind(KeyType::copy, &c.keywords, name).entry;
  return entry != nullptr ? entry->valueInteger : TK_IDENT;
}

int lookupKeyword(const Compiler& c, std::string_view name) { return keywordCode(c, name, nameHash(name)); }

int nextToken(Compiler& c) {
  if (c.lex.pushbackState != 0) return replayStep(c);
  c.lex.keyNameStartsWithGreater = false;
  do {
    skipBlanks(c);
    markTokenStart(c);
  } while (!scanToken(c));
  if (c.reader.current != nullptr) c.reader.current->atLineStart = false;
  return c.token.code;
}

void readName(Compiler& c, int limit) {
  Token& t = c.token;
  size_t kept = 0;
  size_t room = static_cast<size_t>(std::min(limit, kTokenTextMax));
  uint32_t hash = kNameHashSeed;  // nameHash of the kept text, as it grows
  for (int ch = current(c); isNameChar(ch); ch = current(c)) {
    // The current character and the run of name characters after it in
    // the buffer are taken in one loop; the text keeps what fits.
    std::span<const uint8_t> ahead = bufferedAhead(c.reader);
    size_t run = 0;
    for (uint8_t next = static_cast<uint8_t>(ch);;) {
      if (kept < room) {
        t.text[kept++] = static_cast<char>(next);
        hash = hash * 33u + kFoldedNameChars[next];
      }
      if (run == ahead.size() || kFoldedNameChars[ahead[run]] == 0) break;
      next = ahead[run++];
    }
    if (run > 0) consumeBuffered(c.reader, run);
    advanceChar(c.reader, c);
  }
  finishText(t, static_cast<int>(kept));
  t.code = TK_IDENT;
  t.value = 0;
  t.hash = hash;
}

void readKeyLiteral(Compiler& c) {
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
}

void readRestOfLine(Compiler& c) {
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

void replayAsSlice(Compiler& c) {
  c.lex.savedToken = c.token;
  c.lex.pushbackState = 2;
  c.token.code = TK_COLON;
}

void reportSyntaxError(Compiler& c) {
  if (c.token.code == TK_INVALID) {
    reportInvalidCharacter(c);
  } else if (c.token.code == TK_EOF) {
    reportAtToken(c, Msg::UnexpectedEndOfFile);
  } else {
    reportAtToken(c, Msg::SyntaxError);
  }
}

void reportUndefinedSymbol(Compiler& c) {
  offerSuggestions(c, c.token.text.data());
  reportAtToken(c, Msg::UndefinedSymbol, {std::string_view(c.token.text.data())});
}

}  // namespace orc
