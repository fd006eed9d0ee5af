#include "parse/statements.h"

#include <gtest/gtest.h>

#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/operand.h"
#include "support/session.h"

namespace orc {
namespace {

using namespace parse_test;

// Which tokens end a statement list: some in every context, `end` in the
// bodies that end with it, `[` in command maps, and in key assignments the
// words that start the next top-level item.
TEST(StatementListEnd, TerminatorsByCompileContext) {
  struct Case {
    const char* source;
    int context;
    bool ends;
  } cases[] = {
      {"else", 3, true},      {"elseif", 5, true},   {"endloop", 3, true},  {"when", 4, true},
      {")", 6, true},         {"dll", 3, true},      {"", 3, true},         {"end", 3, true},
      {"end", 4, true},       {"end", 6, true},      {"end", 5, false},     {"[", 6, true},
      {"[", 3, false},        {"proc", 4, true},     {"proc", 3, false},    {"integer", 4, true},
      {"<Ctrl A>", 4, true},  {"<Ctrl A>", 3, false}, {"cmdmap", 4, true},   {"register", 4, true},  {"$ text", 4, true},    {"cmdmap", 3, false},
      {"x", 4, false},        {"#", 3, false},       {"if", 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.source) + " in context " + std::to_string(k.context));
    Session s;
    s.openBody(k.source);
    s.c.symbols.compileContext = static_cast<CompileContext>(k.context);
    EXPECT_EQ(isStatementListEnd(s.c), k.ends);
  }
}

// Messages of the statement forms, each at the construct it names; the
// fatal ones end the compile there.
TEST(StatementMessages, ReportedAtTheirConstruct) {
  struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> messages;
  } cases[] = {
      {"t.s", "proc Main() break end", {"Error   2208  (1,13)     'Break' statement only allowed in loops"}},
      {"t.s", "proc Main() continue end", {"Error   2208  (1,13)     'Break' statement only allowed in loops"}},
      // A continue inside repeat belongs to the loop around it; there is none.
      {"t.s", "proc Main() repeat continue until NumLines() end",
       {"Error   2208  (1,20)     'Break' statement only allowed in loops"}},
      {"t.s", "proc Main() goto 5 end", {"Error   2336  (1,18)     label identifier expected"}},
      // A built-in command's name cannot become a label.
      {"t.s", "proc Main() goto Up end", {"Error   2342  (1,18)     Reserved keyword 'Up'"}},
      // Without a result type nothing is compiled for the value.
      {"t.s", "proc Main() return(1) end", {"Error   2336  (1,20)     ')' expected"}},
      {"t.s", "integer proc F() return(\"a\") end", {"Error   2336  (1,25)     numeric expression expected"}},
      {"t.s", "proc Main() do 3 loops Up() enddo end", {"Error   2336  (1,18)     'times' expected"}},
      {"t.s", "proc Main() do \"x\" times enddo end", {"Error   2336  (1,16)     numeric expression expected"}},
      {"t.s", "proc Main() while \"x\" endwhile end", {"Error   2336  (1,19)     numeric expression expected"}},
      {"t.s", "proc Main() while NumLines() Up() end", {"Error   2336  (1,35)     'endwhile' keyword expected"}},
      {"t.s", "proc Main() if NumLines() Up() endwhile end", {"Error   2336  (1,32)     'endif' keyword expected"}},
      {"t.s", "proc P(string s) case s when 1 endcase end", {"Error   2302  (1,30)     type mismatch error"}},
      {"t.s", "proc P(integer n) case n when 1 .. \"z\" endcase end", {"Error   2302  (1,36)     type mismatch error"}},
      {"t.s", "proc P(integer n) if n in 1, \"a\" endif end", {"Error   2302  (1,30)     type mismatch error"}},
      {"t.s", "proc P(integer n) iif(n, 1, \"a\") end", {"Error   2302  (1,29)     type mismatch error"}},
      {"t.s", "proc Main() integer i for i = 1 til 9 endfor end",
       {"Error   2336  (1,33)     'to' or 'downto' expected"}},
      {"t.s", "proc Main() for j = 1 to 9 endfor end", {"Error   2318  (1,17)     Variable 'j' not found"}},
      {"t.s", "proc Main() for Up = 1 to 9 endfor end", {"Error   2318  (1,17)     Variable 'Up' not found"}},
      {"t.s", "proc Main() integer i for i = 1 to \"z\" endfor end",
       {"Error   2336  (1,36)     numeric expression expected"}},
      {"t.s", "proc Main() integer i for i = 1 to 9 by \"z\" endfor end",
       {"Error   2336  (1,41)     numeric expression expected"}},
      // A constant is no target; the statement is still compiled.
      {"t.s", "constant K = 1\nproc Main() K = 2 Up end",
       {"Error   2210  (2,13)     Constant identifier not allowed", "Error   2336  (2,22)     '(' expected"}},
      {"t.s", "constant K = 1\nproc Main() for K = 1 to 9 Up() endfor Up end",
       {"Error   2210  (2,17)     Constant identifier not allowed", "Error   2336  (2,43)     '(' expected"}},
      {"t.s", "proc Main() foo end", {"Error   2335  (1,13)     Undefined symbol 'foo' encountered"}},
      {"t.s", "forward keydef K\nproc Main() K end", {"Error   2328  (2,13)     Invalid use of identifier 'K'"}},
      {"t.s", "proc Main() 5 end", {"Error   2333  (1,13)     syntax error"}},
      {"t.s", "proc Main() Up() )", {"Error   2336  (1,18)     'end' keyword expected"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source);
    Session s;
    s.compile(k.source, k.name);
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.problems(), k.messages);
  }
}

// `return` compiles a value of the result type of the procedure whose body
// it is in; a key-assignment or command-map body returns none, whatever
// procedure was declared before it.
TEST(ReturnStatement, ValueOnlyInProcedureBodies) {
  struct Case {
    const char* source;
    int context;
    int32_t resultType;
    Bytes bytes;  // after the body's FRAME
    bool ends;
  } cases[] = {
      {"return(5)", 3, kTypeInteger, {LDLITBYTE, 5, RET}, false},
      {"return(\"ab\")", 3, kTypeString, {LDLITSTR, 2, 0, 'a', 'b', RET}, false},
      {"return()", 3, 0, {RET}, false},
      {"return()", 4, kTypeString, {RET}, false},
      {"return()", 6, kTypeInteger, {RET}, false},
      {"return(5)", 4, kTypeInteger, {}, true},  // ')' expected: the value is not taken
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source + std::string(" in context ") + std::to_string(k.context));
    Session s;
    s.openBody(k.source);
    Symbol procedure;
    procedure.kind = kKindProcedure;
    procedure.dataType = k.resultType;
    s.c.body.currentProcedure = &procedure;
    s.c.symbols.compileContext = static_cast<CompileContext>(k.context);
    EXPECT_EQ(s.endsRun([&] { compileReturn(s.c); }), k.ends);
    if (k.ends) continue;
    EXPECT_EQ(s.code(), join({{FRAME, 0, 0}, k.bytes}));
    EXPECT_TRUE(s.c.body.exitTaken);
    EXPECT_FALSE(s.c.body.plainJumps);
  }
}

// Under -v every statement gets a line entry at the start of its code,
// except `loop` and `repeat` (whose `until` gets one), and `when` and
// `otherwise` get theirs. The entries move with the code when the body's
// jumps are shortened and its empty FRAME removed.
TEST(LineEntries, FollowTheCodeOfTheBody) {
  Session s;
  s.c.options.debugInfo = true;
  s.compile(
      "proc Main()\n"           // 1
      "  repeat\n"              // 2
      "    Up()\n"              // 3
      "  until NumLines()\n"    // 4
      "  case CurrLine()\n"     // 5
      "    when 1\n"            // 6
      "      Down()\n"          // 7
      "    otherwise\n"         // 8
      "      Left()\n"          // 9
      "  endcase\n"
      "end\n");
  // 0 Up; 1 NumLines (2 bytes); 3 JMPFS; 5 CurrLine (2); 7 PUSH; 8 DUP;
  // 9 LDLIT1; 10 EQ; 11 JMPFS; 13 POP; 14 Down; 15 JMPS; 17 POP; 18 Left;
  // 19 RET.
  ASSERT_EQ(s.code().size(), 20u);
  std::vector<std::pair<int32_t, int32_t>> lines;
  for (const LineEntry& entry : s.c.lineTable.lineEntries) {
    EXPECT_EQ(entry.sourceRecord, 1);
    lines.emplace_back(entry.line, entry.codeOffset);
  }
  // The declaration adds the entries of `proc` and of `end` (before the RET).
  std::vector<std::pair<int32_t, int32_t>> expected = {{1, 0},  {3, 0},  {4, 1},  {5, 5},  {6, 8},
                                                       {7, 14}, {8, 18}, {9, 18}, {11, 19}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(s.c.lineTable.lineEntryCount, 9);
}

TEST(LineEntries, NoneWithoutDebuggerInformation) {
  Session s;
  s.compile("proc Main() Up() Down() end");
  EXPECT_TRUE(s.c.lineTable.lineEntries.empty());
  EXPECT_EQ(s.c.lineTable.lineEntryCount, 0);
}

}  // namespace
}  // namespace orc
