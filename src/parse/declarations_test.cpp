/*
 * Checks data declarations by compiling short sources and comparing the code buffer, the recorded
 * symbols and the messages. Global cases compile a whole source; cases for locals open a body with
 * openBody and then call compileLocalDeclarations directly, so frame offsets and emitted
 * instructions can be read while the body is still open. Sources named "t.si" allow integer
 * arrays, the others only plain integers.
 */
#include "parse/declarations.h"

#include <gtest/gtest.h>

#include "codegen/opcodes.h"
#include "support/session.h"

namespace orc {
namespace {

using namespace parse_test;

// Each test gets its own Session through the fixture, so names and code bytes from one test cannot
// reach the next.
class DeclarationTest : public ::testing::Test, public Session {};

// Global data goes into the code buffer where it is declared: the whole
// buffer after each source, with the messages it gives.
TEST_F(DeclarationTest, GlobalDataBytes) {
  struct Case {
    const char* name;
    const char* source;
    // The exact buffer, zero fill included: s[10] = "abc" gives the length word 3, the three
    // characters and seven zeros, 12 bytes in all.
    Bytes bytes;
    std::vector<std::string> messages;
  } cases[] = {
      {"t.s", "integer a, b = 5", join({le32(0), le32(5)}), {}},
      {"t.s", "constant K = 7\ninteger a = K, m = -1, n = - -_ON_", join({le32(7), le32(0xFFFFFFFF), le32(1)}), {}},
      {"t.s", "string s[10] = \"abc\"", join({{3, 0}, text("abc"), Bytes(7, 0)}), {}},
      {"t.s", "constant K = 2 * 3 + 1, L = K shl 2\ninteger a = K + L\nstring s[K - 3] = \"ab\" + \"c\"",
       join({le32(35), {3, 0}, text("abc"), {0}}), {}},
      {"t.s", "string t[] = \"hello\", e[] = ''", join({{5, 0}, text("hello"), {0, 0}}), {}},
      {"t.s", "string s[3] = \"abcdef\"", join({{3, 0}, text("abc")}),
       {"Warning 1105  (1,15)     String truncated"}},
      {"t.s", "string v[]", {0, 0}, {"Error   2211  (1,8)      constant expression expected"}},
      {"t.s", "string w[2] = 'x'", join({{1, 0}, text("x"), {0}}), {}},
      {"t.s", "register r", Bytes(40, 0), {}},
      {"t.si", "integer a[3] = [1, 2, 3, 4, 5]", join({le32(1), le32(2), le32(3)}),
       {"Warning 1107  (1,24)     Too many elements in array.... additional elements ignored"}},
      {"t.si", "integer b[] = [7, 8, 9]", join({le32(7), le32(8), le32(9)}), {}},
      {"t.si", "integer c[2], d, e[2] = [6]", join({Bytes(12, 0), le32(6), le32(0)}), {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source);
    // A new session for each row, because rows reuse names such as `a` and their expected bytes
    // start at offset 0.
    Session s;
    s.compile(k.source, k.name);
    EXPECT_EQ(s.code(), k.bytes);
    EXPECT_EQ(s.problems(), k.messages);
  }
}

// An open string takes its text's length as its capacity, up to the 255
// characters that string instructions can carry.
TEST(GlobalStrings, AnOpenStringKeepsAtMost255Characters) {
  std::string longText(300, 'q');
  Session s;
  s.compile("string long[] = \"" + longText + "\"");
  EXPECT_EQ(s.code(), join({{255, 0}, text(longText.substr(0, 255))}));
  // Text and capacity are cut together: the 300 characters first limit the open capacity to 255,
  // then the text is shortened to fit it, which gives the warning.
  EXPECT_EQ(s.global("long").size, 255);
  EXPECT_EQ(s.problems(), (std::vector<std::string>{"Warning 1105  (1,17)     String truncated"}));
}

// What each declaration records about its names.
TEST_F(DeclarationTest, GlobalSymbols) {
  // The last two lines show that the running constant value belongs to one list: KD follows 'x'
  // (120) as 121, while KE begins a new list at 1.
  compile(
      "integer a, b = 5\n"
      "string s[10] = \"abc\", t[] = \"hello\"\n"
      "register r\n"
      "constant KA = 10, KB, KC = 'x', KD\n"
      "constant KE, KF\n");
  struct Expect {
    const char* name;
    int32_t dataType;
    uint32_t flags;
    // Offsets add up in source order: a and b take 4 bytes each, s takes 2 + 10 from offset 8, t
    // takes 2 + 5 from 20, so r starts at 27. Constants take no storage and keep -1.
    int32_t address;
    int32_t size;
    int32_t aux;
  } expected[] = {
      {"a", 0x12, 0x1C, 0, 0, 0},          {"b", 0x12, 0x1C, 4, 0, 0},
      {"s", 0x28, 0x1C, 8, 10, 0},         {"t", 0x28, 0x1C, 20, 5, 0},
      {"r", 0x100, 0, 27, 40, 0},          {"KA", 0x12, 0x1F, -1, 0, 10},
      {"KB", 0x12, 0x1F, -1, 0, 11},       {"KC", 0x12, 0x1F, -1, 0, 120},
      {"KD", 0x12, 0x1F, -1, 0, 121},      {"KE", 0x12, 0x1F, -1, 0, 1},
      {"KF", 0x12, 0x1F, -1, 0, 2},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    Symbol& symbol = global(e.name);
    EXPECT_EQ(symbol.kind, kKindVariable);
    EXPECT_EQ(symbol.dataType, e.dataType);
    EXPECT_EQ(symbol.flags, e.flags);
    EXPECT_EQ(symbol.address, e.address);
    EXPECT_EQ(symbol.size, e.size);
    EXPECT_EQ(symbol.aux, e.aux);
  }
  Symbol& r = global("r");
  ASSERT_NE(r.members, nullptr);
  int index = 0;
  for (const Symbol* member = r.members->first; member != nullptr; member = member->next, ++index) {
    EXPECT_EQ(member->address, 27 + 4 * index) << member->name;
    // 0x1E is the variables' 0x1C plus the referenced mark, which registers get at once; the set
    // itself keeps flags 0.
    EXPECT_EQ(member->flags, 0x1Eu) << member->name;
    EXPECT_EQ(member->parent, &r);
  }
  EXPECT_EQ(index, 10);
  // The printed name takes its "r." from the parent link checked above.
  EXPECT_EQ(qualifiedName(*r.members->last), "r.ds");
  EXPECT_EQ(c.declarations.variableBytes, 8 + 12 + 7);  // register sets are not counted
}

TEST_F(DeclarationTest, ArraysInSiSources) {
  // Covers a fixed array with fewer values than elements, an open one and a plain integer. Only
  // the first element of b is reserved before its list is read; 8 and 9 are appended at the end of
  // the buffer, so c lands at 12 + 12 = 24.
  compile("integer a[3] = [1, 2], b[] = [7, 8, 9], c", "t.si");
  EXPECT_EQ(global("a").dataType, 0xE12);
  EXPECT_EQ(global("a").count, 3);
  EXPECT_EQ(global("a").size, 4);
  EXPECT_EQ(global("b").count, 3);
  EXPECT_EQ(global("b").address, 12);
  EXPECT_EQ(global("c").dataType, 0x12);
  EXPECT_EQ(global("c").address, 24);
  EXPECT_EQ(code().size(), 28u);
  EXPECT_EQ(c.declarations.variableBytes, 28);
}

// Fatal declarations: the message that ends the run.
TEST_F(DeclarationTest, FatalDeclarations) {
  // The column is part of each check: a bad capacity is reported where its expression starts, even
  // for -1, but a zero array count at the `]` after it.
  const FailingSource cases[] = {
      {"t.s", "string u[256]", "Error   2329  (1,10)     invalid string length"},
      {"t.s", "string u[-1]", "Error   2329  (1,10)     invalid string length"},
      {"t.s", "integer if", "Error   2342  (1,9)      Reserved keyword 'if'"},
      {"t.s", "integer a = \"x\"", "Error   2336  (1,13)     numeric expression expected"},
      {"t.s", "integer a = b", "Error   2335  (1,13)     Undefined symbol 'b' encountered"},
      {"t.s", "string s 5", "Error   2336  (1,10)     '[' expected"},
      {"t.si", "integer a[0]", "Error   2333  (1,12)     syntax error"},
      {"t.si", "integer a[]", "Error   2336  (1,12)     '=' expected"},
      {"t.s", "proc P() string s[] end", "Error   2336  (1,19)     length required for local strings"},
      // A local array needs its size: `]` is no operand, and a size of 0 is refused.
      {"t.si", "proc P() integer a[] end", "Error   2333  (1,20)     syntax error"},
  };
  expectEachFails(cases);
}

// Locals take negative frame offsets in declaration order.
TEST_F(DeclarationTest, LocalOffsets) {
  openBody("integer a, b string s[10] register r constant K = 3 integer z");
  compileLocalDeclarations(c);
  EXPECT_EQ(local("a").address, -4);
  EXPECT_EQ(local("b").address, -8);
  // The length word counts too: 10 + 2 bytes below -8 gives -20.
  EXPECT_EQ(local("s").address, -20);
  EXPECT_EQ(local("s").size, 10);
  EXPECT_EQ(local("r").address, -60);
  // Registers go upwards inside the set's 40 bytes: "flags" lies at the set's own address -60 and
  // "ds" at -60 + 36 = -24.
  EXPECT_EQ(local("r").members->first->address, -60);
  EXPECT_EQ(local("r").members->last->address, -24);
  EXPECT_EQ(local("K").aux, 3);
  EXPECT_EQ(local("z").address, -64);
  EXPECT_EQ(c.body.localsSize, 64);
  // The string starts empty at run time: INITSTR -20.
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, INITSTR, 0xEC, 0xFF}));
}

TEST_F(DeclarationTest, LocalArraysInSiSources) {
  openBody("integer a[3], b", "t.si");
  compileLocalDeclarations(c);
  // An array's address is its lowest byte, so the 12 bytes of a start at -12 and b follows at -16.
  EXPECT_EQ(local("a").address, -12);
  EXPECT_EQ(local("a").count, 3);
  EXPECT_EQ(local("b").address, -16);
}

// Declared local data stops at 32,767 bytes; temporaries do not count.
TEST_F(DeclarationTest, LocalDataLimit) {
  // 127 strings of 257 bytes and one of 124: 32,763 bytes.
  std::string locals;
  for (int i = 0; i < 127; ++i) locals += " string s" + std::to_string(i) + "[255]";
  locals += " string last[122]";
  openBody(locals + " integer fits integer over");
  EXPECT_TRUE(endsRun([&] { compileLocalDeclarations(c); }));
  EXPECT_EQ(local("last").address, -32763);
  // A total of exactly 32,767 is still accepted; only the next integer passes the limit.
  EXPECT_EQ(local("fits").address, -32767);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("2347"), std::string::npos);
  EXPECT_NE(messages()[0].find("Local data exceeds 32767 bytes"), std::string::npos);
}

TEST_F(DeclarationTest, LocalRegisterSetAtTheLimit) {
  // 32,731 bytes before the set: nine registers fit, the tenth does not.
  openBody("string s[1] integer i[8182] register r", "t.si");
  EXPECT_TRUE(endsRun([&] { compileLocalDeclarations(c); }));
  // Each register asks for its 4 bytes separately, so nine bring the total to 32,731 + 36 = 32,767
  // and the refused tenth adds nothing.
  EXPECT_EQ(c.body.localsSize, 32767);
}

// Initial values of locals are assignments compiled into the body.
TEST_F(DeclarationTest, LocalInitialValues) {
  openBody("integer a, b = 5 string s[10] = \"abc\", t[4] = 'x' integer big = 70000");
  compileLocalDeclarations(c);
  // Operands are the low bytes of negative offsets: b at -8 is 0xF8, s at -20 is 0xEC, t at -26 is
  // 0xE6, big at -30 is 0xE2. Strings with an initial value get no INITSTR, and the one-character
  // 'x' is stored with STRSETCHR instead of a copy.
  EXPECT_EQ(code(), join({{FRAME, 0, 0, LDLITBYTE, 5, STLOCALB, 0xF8},
                          {LDLOCALADDR, 0xEC, 0xFF, PUSH, LDLITSTR, 3, 0},
                          text("abc"),
                          {STRCOPY, 10},
                          {LDLOCALADDR, 0xE6, 0xFF, PUSH, LDLITBYTE, 'x', STRSETCHR, 4},
                          {LDLITLONG},
                          le32(70000),
                          {STLOCALB, 0xE2}}));
  EXPECT_EQ(local("a").flags, 0u);
  // The initial assignment marks b as defined but not as referenced, since storing a first value
  // is not a use; a, without one, keeps 0.
  EXPECT_EQ(local("b").flags, 0x1Cu);
  EXPECT_EQ(local("s").flags, 0x1Cu);
}

TEST_F(DeclarationTest, LocalInitialValuesAreExpressions) {
  openBody("integer x = 3, y = x + 1");
  compileLocalDeclarations(c);
  // x is loaded from its frame slot at -4 for y's value, not folded into a constant.
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, LDLITBYTE, 3, STLOCALB, 0xFC, LDLOCALB, 0xFC, INC, STLOCALB, 0xF8}));
  EXPECT_TRUE(messages().empty());  // x has its value when y's is computed
}

TEST_F(DeclarationTest, LocalInitialValueOfTheWrongType) {
  openBody("integer a = \"text\"");
  EXPECT_TRUE(endsRun([&] { compileLocalDeclarations(c); }));
  ASSERT_EQ(messages().size(), 1u);
  // Column 11 is the `=`: a local's value is compiled as an assignment, whereas the global form in
  // FatalDeclarations reports at the value itself.
  EXPECT_EQ(messages()[0], "Error   2302  (1,11)     type mismatch error");
}

// Constants of a body are local; a one-character literal is its code.
TEST_F(DeclarationTest, Constants) {
  openBody("constant A = 10, B, C = 'x', D, E = -A");
  compileLocalDeclarations(c);
  EXPECT_EQ(local("A").aux, 10);
  EXPECT_EQ(local("B").aux, 11);
  EXPECT_EQ(local("C").aux, 120);
  EXPECT_EQ(local("D").aux, 121);
  EXPECT_EQ(local("E").aux, -10);
  // The compile context decides the scope: in a body the name must not reach the global scope,
  // unlike the top-level constants in GlobalSymbols.
  EXPECT_EQ(find("A", c.symbols.global), nullptr);
  // Constants emit no code; their values live only in the symbols.
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0}));
}

}  // namespace
}  // namespace orc
