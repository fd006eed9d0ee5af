#include "lex/lexer.h"
#include "symbols/name_hash.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "compiler.h"
#include "lex/char_classes.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

std::string codeName(int code) {
  switch (code) {
#define TOKEN(name, number) case number: return #name;
#include "lex/tokens.def"
#undef TOKEN
  }
  return "code " + std::to_string(code);
}

// A fresh compiler reading one in-memory source file.
class LexerTest : public ::testing::Test {
 protected:
  MemoryPlatform platform;
  Compiler c{platform};

  void open(const std::string& source) {
    c.options.quiet = true;
    buildKeywordTable(c);
    platform.addFile("/work/t.s", source);
    ASSERT_EQ(openSource(c, "t.s", 0, 0, 0), 1);
  }

  // The current token as "TK_CODE text", numbers with their value; key
  // literals and `$` lines are read whole first, as the parsers do.
  std::string describe() {
    const Token& t = c.token;
    if (t.code == TK_KEY) readKeyLiteral(c);
    if (t.code == TK_DOLLAR) readRestOfLine(c);
    if (t.code == TK_NUMBER) return codeName(t.code) + " " + std::to_string(static_cast<int32_t>(t.value));
    return codeName(t.code) + " " + std::string(t.view());
  }

  // Every token up to the end of input.
  std::vector<std::string> tokens() {
    std::vector<std::string> out;
    while (nextToken(c) != TK_EOF) out.push_back(describe());
    return out;
  }

  // Reads to the end of input or to the end of the run; returns the messages
  // printed and whether the run ended.
  std::string messages(bool* ended = nullptr) {
    bool runEnded = false;
    try {
      while (nextToken(c) != TK_EOF) describe();
    } catch (const RunEnded&) {
      runEnded = true;
    }
    if (ended != nullptr) *ended = runEnded;
    return platform.console();
  }
};

struct TokenCase {
  const char* name;
  std::string source;
  std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& test, std::ostream* out) { *out << test.name; }

const std::string kName70(70, 'n');

const TokenCase kTokenCases[] = {
    {"EqualsEquals", "a==b", {"TK_IDENT a", "TK_EQEQ =", "TK_IDENT b"}},
    {"AssignAndCompare", "a = b >= c > d", {"TK_IDENT a", "TK_ASSIGN =", "TK_IDENT b", "TK_GE >", "TK_IDENT c",
                                             "TK_GT >", "TK_IDENT d"}},
    {"NotEqualInsideLine", "x <> y", {"TK_IDENT x", "TK_NE <", "TK_IDENT y"}},
    {"NotEqualAtLineStart", "<> y", {"TK_NE <", "TK_IDENT y"}},
    {"KeyOfGreaterAtLineStart", "<>> x", {"TK_KEY >", "TK_IDENT x"}},
    {"GreaterPairInsideLine", "a <>> b", {"TK_IDENT a", "TK_NE <", "TK_GT >", "TK_IDENT b"}},
    {"KeyAtLineStart", "<Ctrl A> Beep()", {"TK_KEY Ctrl A", "TK_IDENT Beep", "TK_LPAREN (", "TK_RPAREN )"}},
    {"KeyAfterLineEnd", "x\r\n<Alt F1>", {"TK_IDENT x", "TK_KEY Alt F1"}},
    {"KeyAfterBlanksAndComment", "  /* c */ <F1>", {"TK_KEY F1"}},
    {"KeyOfEqualsAtLineStart", "<=>", {"TK_KEY ="}},
    {"KeyOfLessAtLineStart", "<<>", {"TK_KEY <"}},
    {"LessInsideLine", "x <Ctrl A>", {"TK_IDENT x", "TK_LT <", "TK_IDENT Ctrl", "TK_IDENT A", "TK_GT >"}},
    {"LessEqualInsideLine", "a <= b < c", {"TK_IDENT a", "TK_LE <", "TK_IDENT b", "TK_LT <", "TK_IDENT c"}},
    {"Dots", "a.b..c", {"TK_IDENT a", "TK_DOT .", "TK_IDENT b", "TK_DOTDOT .", "TK_IDENT c"}},
    {"SingleCharacters", "&^,:;[]()~|*-+#",
     {"TK_AMP &", "TK_CARET ^", "TK_COMMA ,", "TK_COLON :", "TK_SEMICOLON ;", "TK_LBRACKET [", "TK_RBRACKET ]",
      "TK_LPAREN (", "TK_RPAREN )", "TK_TILDE ~", "TK_BAR |", "TK_STAR *", "TK_MINUS -", "TK_PLUS +",
      "TK_HASH #"}},
    {"BlanksOfEveryKind", "a\tb\fc\x1a" "d", {"TK_IDENT a", "TK_IDENT b", "TK_IDENT c", "TK_IDENT d"}},
    {"PredefinedConstantAnyCase", "_INCLUSIVE_ _inclusive_ _NON_INCLUSIVE_ _25lines_",
     {"TK_NUMBER 1", "TK_NUMBER 1", "TK_NUMBER 2", "TK_NUMBER 1"}},
    {"UnderscoreInsideOrAtOneEnd", "_x a_ a_b", {"TK_IDENT _x", "TK_IDENT a_", "TK_IDENT a_b"}},
    {"KeywordAnyCase", "IF If if", {"TK_IF IF", "TK_IF If", "TK_IF if"}},
    {"OperatorKeywords", "not mod shr shl in and or",
     {"TK_NOT not", "TK_MOD mod", "TK_SHR shr", "TK_SHL shl", "TK_IN in", "TK_AND and", "TK_OR or"}},
    {"StringKeywordAndLiteral", "string \"string\"", {"TK_STRING_KW string", "TK_STRING string"}},
    {"WordsThatAreNoKeywords", "times to downto defined", {"TK_IDENT times", "TK_IDENT to", "TK_IDENT downto",
                                                            "TK_IDENT defined"}},
    {"LongNameKeeps64", kName70 + " x", {"TK_IDENT " + std::string(64, 'n'), "TK_IDENT x"}},
    {"BothQuoteKinds", "\"don't\" 'say \"hi\"'", {"TK_STRING don't", "TK_STRING say \"hi\""}},
    {"EmptyString", "'' \"\"", {"TK_STRING ", "TK_STRING "}},
    {"NoEscapesInStrings", "'a\\n' x", {"TK_STRING a\\n", "TK_IDENT x"}},
    {"NumberBases", "0x1F 1Fh 31 11111b 0FFh 0x 0X10 10B 0x1b",
     {"TK_NUMBER 31", "TK_NUMBER 31", "TK_NUMBER 31", "TK_NUMBER 31", "TK_NUMBER 255", "TK_NUMBER 0",
      "TK_NUMBER 16", "TK_NUMBER 2", "TK_NUMBER 27"}},
    {"NumberWraps", "4294967297 0FFFFFFFFh", {"TK_NUMBER 1", "TK_NUMBER -1"}},
    {"CommentThenSlash", "/* a */ / b", {"TK_SLASH /", "TK_IDENT b"}},
    {"CommentsSpanLines", "a /* x\r\n y **/ b // rest\nc", {"TK_IDENT a", "TK_IDENT b", "TK_IDENT c"}},
    {"LineCommentOnLastLine", "a\n// no line end", {"TK_IDENT a"}},
    {"CommentsDoNotNest", "/* /* */ x */", {"TK_IDENT x", "TK_STAR *", "TK_SLASH /"}},
    {"DollarLine", "$ Some text  \nx", {"TK_DOLLAR Some text  ", "TK_IDENT x"}},
    {"DollarWithoutBlank", "$abc", {"TK_DOLLAR bc"}},
    {"DollarAtLineEnd", "$\nx", {"TK_DOLLAR ", "TK_IDENT x"}},
    {"EmptySource", "", {}},
    // A NUL inside a string or a comment is one of its characters, not the
    // reader's end of buffer.
    {"NulInStringAndComments", std::string("'a\0b' /* \0 */ // \0\nq", 20),
     {"TK_STRING " + std::string("a\0b", 3), "TK_IDENT q"}},
};

class LexerTokens : public LexerTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(LexerTokens, YieldsTheTokens) {
  open(GetParam().source);
  EXPECT_EQ(tokens(), GetParam().tokens);
  EXPECT_EQ(platform.console(), "");
  EXPECT_EQ(nextToken(c), TK_EOF) << "the end of input stays current";
}

INSTANTIATE_TEST_SUITE_P(Lexer, LexerTokens, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST_F(LexerTest, TokensCarryTheirPositions) {
  open("a\r\n  bc\rd\n\r\n\te /* x\n */ f");
  struct Position {
    int line;
    int column;
  };
  std::vector<Position> expected = {{1, 1}, {2, 3}, {3, 1}, {5, 2}, {6, 5}};
  for (const Position& position : expected) {
    nextToken(c);
    EXPECT_EQ(c.token.line, position.line) << c.token.view();
    EXPECT_EQ(c.token.column, position.column) << c.token.view();
    EXPECT_EQ(c.token.fileIndex, 0);
    EXPECT_EQ(c.token.sourceRecord, 1);
  }
  EXPECT_EQ(nextToken(c), TK_EOF);
}

TEST_F(LexerTest, NamesDifferingAfterThe64thCharacterAreOne) {
  std::string common(64, 'q');
  open(common + "abc " + common + "xyz");
  nextToken(c);
  std::string first(c.token.view());
  nextToken(c);
  EXPECT_EQ(first, std::string(c.token.view()));
  EXPECT_EQ(c.token.length, 64);
}

// The hash taken while a name is read is that of its kept text in upper
// case, the one the name tables are laid out by: across letter case, at
// 64 characters, and for a name that the read buffer's end splits.
TEST_F(LexerTest, NamesCarryTheHashOfTheirKeptText) {
  std::string head = "Total TOTAL " + std::string(70, 'q') + " _x1 ";
  // The last name starts 5 bytes before the end of the first read.
  open(head + std::string(kReadChunk - 5 - head.size(), ' ') + "Split_9Name");
  std::vector<std::string> names;
  while (nextToken(c) != TK_EOF) {
    ASSERT_EQ(c.token.code, TK_IDENT) << c.token.view();
    EXPECT_EQ(c.token.hash, nameHash(c.token.view())) << c.token.view();
    names.emplace_back(c.token.view());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Total", "TOTAL", std::string(64, 'q'), "_x1", "Split_9Name"}));
  EXPECT_EQ(nameHash("Total"), nameHash("TOTAL"));
}

// Tokens, values, hashes and positions do not depend on where a read of
// the source ends: every construct is read with the end of the first
// 16,383-byte read at each of its bytes, on a line that began in that read
// (with a tab, one column), and compared with the same text read whole.
TEST(LexerReadEnd, SplitsNoConstruct) {
  const std::string constructs[] = {
      "Split_9Name", "12345", "0FFh", "'str ing'", "\"\"", "== ..", "<= >=", "a\r\nb", "x\ry", "p\n\rq",
      "// comment\nk", "/* c\r\n **/ k", "/* x */", "$ rest of line\nk", "x\n<Alt B> y", "_INCLUSIVE_",
  };
  // Each token as "code text value hash line:column"; numbers keep their text.
  auto read = [](const std::string& source) {
    MemoryPlatform platform;
    Compiler c{platform};
    c.options.quiet = true;
    buildKeywordTable(c);
    platform.addFile("/work/t.s", source);
    std::vector<std::string> out;
    if (openSource(c, "t.s", 0, 0, 0) != 1) return out;
    for (;;) {
      int code = nextToken(c);
      if (code == TK_KEY) readKeyLiteral(c);
      if (code == TK_DOLLAR) readRestOfLine(c);
      Token& t = c.token;
      out.push_back(formatMessage("%ld %s %lx %lx %ld:%ld", {code, std::string_view(t.text.data()), t.value, t.hash,
                                                            t.line, t.column}));
      if (code == TK_EOF) break;
    }
    EXPECT_EQ(platform.console(), "") << source;
    return out;
  };
  // With a byte-order mark, columns count from the byte after it.
  for (std::string mark : {"", "\xEF\xBB\xBF"}) {
    for (const std::string& construct : constructs) {
      std::vector<std::string> whole = read(mark + "a\t" + construct + "\n z");
      for (size_t before = 0; before <= construct.size(); ++before) {
        // The construct begins `before` bytes ahead of the end of the read;
        // on its first line every column moves by the blanks put in.
        size_t lead = static_cast<size_t>(kReadChunk) - before;
        size_t blanks = lead - mark.size() - 2;
        std::string source = mark + "a\t" + std::string(blanks, ' ') + construct + "\n z";
        std::vector<std::string> expected = whole;
        for (std::string& token : expected) {
          size_t colon = token.rfind(':');
          size_t space = token.rfind(' ', colon);
          if (token.compare(space + 1, colon - space - 1, "1") != 0) continue;
          int column = std::stoi(token.substr(colon + 1));
          if (column > 2) token = token.substr(0, colon + 1) + std::to_string(column + static_cast<int>(blanks));
        }
        EXPECT_EQ(read(source), expected) << construct << " with " << before << " bytes in the first read"
                                          << (mark.empty() ? "" : ", after a byte-order mark");
      }
    }
  }
}

// A line comment, a string or a name that reaches the end of an included
// file goes on in the including file, where the include stopped.
TEST(LexerReadEnd, TheEndOfAnIncludedFileIsNoBoundary) {
  MemoryPlatform platform;
  Compiler c{platform};
  c.options.quiet = true;
  buildKeywordTable(c);
  platform.addFile("/work/main.s", "xy z\nw");
  platform.addFile("/work/inc.s", "ab\ncd");
  ASSERT_EQ(openSource(c, "main.s", 0, 0, 0), 1);
  nextChar(c);  // the include stopped at 'y'
  openSource(c, "inc.s", 0, 1, 2);
  std::vector<std::string> names;
  while (nextToken(c) != TK_EOF) names.push_back(formatMessage("%s@%ld:%ld", {c.token.view(), c.token.line,
                                                                               c.token.column}));
  EXPECT_EQ(names, (std::vector<std::string>{"ab@1:1", "cdy@2:1", "z@1:4", "w@2:1"}));
}

TEST_F(LexerTest, NumberTokensHaveLengthZeroAndKeepTheirText) {
  open("0FFh");
  EXPECT_EQ(nextToken(c), TK_NUMBER);
  EXPECT_EQ(c.token.length, 0);
  EXPECT_EQ(c.token.value, 255u);
  EXPECT_STREQ(c.token.text.data(), "0FFh");
}

// `s[i]` is read as `s[i:1]`: at the `]` the expression compiler starts the
// replay; the number 1 follows, then the `]` itself.
TEST_F(LexerTest, ReplayReadsIndexAsSliceOfOne) {
  open("s[i] x");
  EXPECT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(nextToken(c), TK_LBRACKET);
  EXPECT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(nextToken(c), TK_RBRACKET);
  int column = c.token.column;
  replayAsSlice(c);
  EXPECT_EQ(c.token.code, TK_COLON);
  EXPECT_EQ(nextToken(c), TK_NUMBER);
  EXPECT_EQ(c.token.value, 1u);
  EXPECT_EQ(c.token.length, 0);
  EXPECT_EQ(c.token.column, column) << "the position stays that of the ']'";
  EXPECT_EQ(nextToken(c), TK_RBRACKET);
  EXPECT_EQ(c.token.column, column);
  EXPECT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(c.token.view(), "x");
}

TEST_F(LexerTest, StringOf1023CharactersIsTheLongest) {
  std::string body(1023, 's');
  open("'" + body + "' x");
  EXPECT_EQ(nextToken(c), TK_STRING);
  EXPECT_EQ(c.token.view(), body);
  EXPECT_EQ(nextToken(c), TK_IDENT);
}

TEST_F(LexerTest, KeyLiteralOf1024CharactersIsTheLongest) {
  std::string name(1024, 'k');
  open("<" + name + "> x");
  EXPECT_EQ(nextToken(c), TK_KEY);
  readKeyLiteral(c);
  EXPECT_EQ(c.token.view(), name);
  EXPECT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(platform.console(), "");
}

TEST_F(LexerTest, KeyListAfterLessEqual) {
  // The second key of a list arrives as TK_LE when its name begins with '='.
  open("<Ctrl K> <=>");
  EXPECT_EQ(nextToken(c), TK_KEY);
  readKeyLiteral(c);
  EXPECT_EQ(nextToken(c), TK_LE);
  readKeyLiteral(c);
  EXPECT_EQ(c.token.code, TK_KEY);
  EXPECT_EQ(c.token.view(), "=");
  EXPECT_EQ(nextToken(c), TK_EOF);
}

TEST_F(LexerTest, RestOfLongLineStaysInTheInput) {
  open("$ " + std::string(1024, 'a') + "bcd\nx");
  EXPECT_EQ(nextToken(c), TK_DOLLAR);
  readRestOfLine(c);
  EXPECT_EQ(c.token.view(), std::string(1024, 'a'));
  EXPECT_EQ(c.token.code, TK_DOLLAR);
  EXPECT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(c.token.view(), "bcd");
}

TEST_F(LexerTest, DirectiveNameFollowsTheHash) {
  open("#include \"x\"");
  EXPECT_EQ(nextToken(c), TK_HASH);
  readName(c, kNameLimit);
  EXPECT_EQ(c.token.code, TK_IDENT);
  EXPECT_EQ(c.token.view(), "include");
  EXPECT_EQ(nextToken(c), TK_STRING);
}

TEST_F(LexerTest, KeywordTableHoldsEveryKeywordInAnyCase) {
  open("");
  EXPECT_EQ(c.keywords.entryCount, 0u);  // the 66 are laid out at compile time
  for (const Keyword& keyword : kKeywords) {
    std::string upper(keyword.spelling);
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(lookupKeyword(c, keyword.spelling), keyword.code) << keyword.spelling;
    EXPECT_EQ(lookupKeyword(c, upper), keyword.code) << upper;
  }
  EXPECT_EQ(lookupKeyword(c, "endwhil"), TK_IDENT);
  addKeyword(c, kDefinedWord, TK_DEFINED);
  EXPECT_EQ(lookupKeyword(c, "Defined"), TK_DEFINED);
  EXPECT_TRUE(removeKeyword(c, kDefinedWord));
  EXPECT_FALSE(removeKeyword(c, kDefinedWord));
  EXPECT_EQ(lookupKeyword(c, "defined"), TK_IDENT);
}

TEST(LexerCharClasses, EveryByteHasItsClass) {
  const char* invalid = "!%?@\\`{}";
  for (const char* p = invalid; *p != '\0'; ++p) EXPECT_EQ(charClass(*p), CharClass::invalid) << *p;
  for (int ch : {0, 8, 11, 14, 25, 27, 31, 127, 128, 255}) EXPECT_EQ(charClass(ch), CharClass::invalid) << ch;
  for (int ch : {9, 12, 26, 32}) EXPECT_EQ(charClass(ch), CharClass::blank) << ch;
  EXPECT_EQ(charClass(10), CharClass::lineEnd);
  EXPECT_EQ(charClass(13), CharClass::lineEnd);
  EXPECT_EQ(charClass(kEndOfInput), CharClass::endOfInput);
  EXPECT_EQ(charClass('_'), CharClass::letter);
  EXPECT_EQ(charClass('\''), CharClass::quote);
}

// Messages are placed at the token's first character; fatal ones end the run.
struct MessageCase {
  const char* name;
  std::string source;
  std::string console;
  bool fatal;
};

void PrintTo(const MessageCase& test, std::ostream* out) { *out << test.name; }

const MessageCase kMessageCases[] = {
    {"InvalidNumber", "x 12abc y", "Error   2205  (1,3)      invalid number\n", false},
    {"InvalidNumberNotTrailingSuffix", "1b2b", "Error   2205  (1,1)      invalid number\n", false},
    {"LoneUnderscore", "\n  _", "Error   2203  (2,3)      Unknown keyword '_'\n", false},
    {"UnknownConstant", "_NoSuch_Thing_", "Error   2203  (1,1)      Unknown keyword '_NoSuch_Thing_'\n", false},
    {"InvalidCharacter", "a  !", "Error   2346  (1,4)      Invalid character '!' (0x21)\n", true},
    {"InvalidHighByte", "\xe9", "Error   2346  (1,1)      Invalid character '\xe9' (0xe9)\n", true},
    // Control bytes and DEL are shown as '?': they never reach the terminal.
    {"InvalidNul", std::string("a \0", 3), "Error   2346  (1,3)      Invalid character '?' (0x0)\n", true},
    {"InvalidEscape", "\x1b[2J", "Error   2346  (1,1)      Invalid character '?' (0x1b)\n", true},
    {"InvalidControlByte", " \x01", "Error   2346  (1,2)      Invalid character '?' (0x1)\n", true},
    {"InvalidDelete", "\x7f", "Error   2346  (1,1)      Invalid character '?' (0x7f)\n", true},
    // A byte-order mark at the start is skipped: columns count after it.
    {"ByteOrderMarkSkipped", "\xef\xbb\xbf  !", "Error   2346  (1,3)      Invalid character '!' (0x21)\n", true},
    {"ByteOrderMarkOnlyAtTheStart", "a \xef\xbb\xbf", "Error   2346  (1,3)      Invalid character '\xef' (0xef)\n", true},
    {"StringBrokenByLineEnd", "x 'abc\ndef'", "Error   2330  (1,3)      String not terminated\n", true},
    {"StringAtEndOfInput", "\"abc", "Error   2330  (1,1)      String not terminated\n", true},
    {"StringTooLong", "'" + std::string(1024, 's') + "'", "Error   2330  (1,1)      String not terminated\n", true},
    {"KeyBrokenByLineEnd", "<Ctrl A\n>", "Error   2331  (1,1)      Key not closed\n", true},
    {"KeyTooLong", "<" + std::string(1025, 'k') + ">", "Error   2331  (1,1)      Key not closed\n", true},
    {"CommentOpenAtEnd", "x\n /* open\n",
     "Error   2326  (3,1)      Unexpected end of file in comment started at (2,3)\n", true},
};

class LexerMessages : public LexerTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(LexerMessages, AreReportedAtTheToken) {
  open(GetParam().source);
  bool ended = false;
  EXPECT_EQ(messages(&ended), GetParam().console);
  EXPECT_EQ(ended, GetParam().fatal);
}

INSTANTIATE_TEST_SUITE_P(Lexer, LexerMessages, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(LexerTest, UnknownConstantCountsAsZero) {
  open("_bogus_");
  EXPECT_EQ(nextToken(c), TK_NUMBER);
  EXPECT_EQ(c.token.value, 0u);
  EXPECT_EQ(c.token.view(), "_bogus_") << "the text is kept as written";
}

TEST_F(LexerTest, InvalidNumberKeepsTheValueRead) {
  open("12abc");
  EXPECT_EQ(nextToken(c), TK_NUMBER);
  EXPECT_EQ(c.token.value, 12u);
  EXPECT_EQ(c.diag.errorCount, 1);
}

// While a false branch is skipped nothing malformed is reported: strings and
// keys end at the line end, invalid characters are passed over.
TEST_F(LexerTest, SkippingReportsNothing) {
  open("12abc 'open\n<Ctrl A\n! \"" + std::string(1500, 'z') + "\" x \"end");
  c.lex.skipping = true;
  std::vector<std::string> seen;
  while (nextToken(c) != TK_EOF) {
    if (c.token.code == TK_STRING) {
      seen.push_back("TK_STRING " + std::to_string(c.token.length));
      continue;
    }
    seen.push_back(describe());
  }
  std::vector<std::string> expected = {"TK_NUMBER 12", "TK_STRING 4", "TK_KEY Ctrl A", "TK_INVALID !",
                                       "TK_STRING 1024", "TK_IDENT x", "TK_STRING 3"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(platform.console(), "");
}

TEST_F(LexerTest, ReportUnknownOffSilencesCharactersAndConstants) {
  open("! _bogus_ x");
  c.lex.reportUnknown = false;
  EXPECT_EQ(tokens(), (std::vector<std::string>{"TK_INVALID !", "TK_NUMBER 0", "TK_IDENT x"}));
  EXPECT_EQ(platform.console(), "");
}

TEST_F(LexerTest, ReportUnknownOffStillReportsBrokenStrings) {
  open("'abc");
  c.lex.reportUnknown = false;
  EXPECT_EQ(messages(), "Error   2330  (1,1)      String not terminated\n");
}

struct SyntaxErrorCase {
  const char* name;
  std::string source;
  std::string console;
};

void PrintTo(const SyntaxErrorCase& test, std::ostream* out) { *out << test.name; }

const SyntaxErrorCase kSyntaxErrorCases[] = {
    {"InvalidCharacter", "  @", "Error   2346  (1,3)      Invalid character '@' (0x40)\n"},
    {"EndOfInput", "\n\n", "Error   2326  (3,1)      Unexpected end-of-file\n"},
    {"AnyOtherToken", "x )", "Error   2333  (1,3)      syntax error\n"},
};

class LexerSyntaxErrors : public LexerTest, public ::testing::WithParamInterface<SyntaxErrorCase> {};

// The parsers complain about the last token read.
TEST_P(LexerSyntaxErrors, ReportTheLastToken) {
  open(GetParam().source);
  c.lex.reportUnknown = false;  // lets the invalid character arrive as a token
  int code = 0;
  while ((code = nextToken(c)) != TK_EOF && code != TK_INVALID && code != TK_RPAREN) {
  }
  EXPECT_THROW(reportSyntaxError(c), RunEnded);
  EXPECT_EQ(platform.console(), GetParam().console);
}

INSTANTIATE_TEST_SUITE_P(Lexer, LexerSyntaxErrors, ::testing::ValuesIn(kSyntaxErrorCases),
                         [](const ::testing::TestParamInfo<SyntaxErrorCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LexerTest, UndefinedSymbolNamesTheToken) {
  open("\n   Frobnicate");
  nextToken(c);
  EXPECT_THROW(reportUndefinedSymbol(c), RunEnded);
  EXPECT_EQ(platform.console(), "Error   2335  (2,4)      Undefined symbol 'Frobnicate' encountered\n");
}

}  // namespace
}  // namespace orc
