// orcrun's runs bounded and sound: each case a small macro, compiled in
// memory and run on a given text, with what it must print, leave in the
// buffer and exit with. Every run ends in a known way within its limits,
// whatever the macro does to the buffer.
#include <gtest/gtest.h>

#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

struct Case {
  const char* name;
  const char* source;     // the body of Main
  const char* text;       // the buffer before
  const char* expected;   // what it prints, then the buffer after
  int exitCode;
  const char* error;
};

RunOutcome runCase(const Case& test, uint64_t maxSteps = kDefaultMaxSteps) {
  RunOptions options;
  options.text = test.text;
  options.printBuffer = true;
  options.maxSteps = maxSteps;
  return runCompiled(compiledInMemory(std::string("proc Main()\n") + test.source + "\nend\n"), options);
}

TEST(RunFaults, EditsKeepTheBlockOnItsLines) {
  const Case cases[] = {
      // Sorting a block whose last lines were deleted sorts the lines that remain.
      {"sort after deleting in the block",
       "MarkLine(1, 4) GotoLine(4) DelLine() DelLine() Sort(0)",
       "delta line that is long\ncharlie line that is long\nbravo line that is long\nalpha line that is long\n",
       "charlie line that is long\ndelta line that is long\n", 0, ""},
      {"short lines", "MarkLine(1, 4) GotoLine(4) DelLine() DelLine() Sort(0)", "d\nc\nb\na\n", "c\nd\n", 0, ""},
      // A line inserted inside the block widens it; one inserted above moves it.
      {"insert inside and above",
       "MarkLine(2, 3) GotoLine(3) InsertLine(\"0\") GotoLine(1) InsertLine(\"9\") Sort(2) "
       "Write(isBlockMarked(), \" \", CurrLine()) WriteLine()",
       "z\nb\na\n", "3 1\n9\nz\nb\na\n0\n", 0, ""},
      {"block of one deleted line", "MarkLine(2, 2) GotoLine(2) DelLine() Write(isBlockMarked()) WriteLine()",
       "a\nb\nc\n", "0\na\nc\n", 0, ""},
      {"marked text after a delete above",
       "MarkLine(2, 3) BegFile() DelLine() Write(GetMarkedText()) WriteLine()", "a\nb\nc\n", "b\nc\nb\nc\n", 0, ""},
      {"character block follows typing",
       "GotoLine(1) GotoColumn(3) MarkChar() GotoColumn(4) MarkChar() BegLine() InsertText(\">>\") "
       "Write(GetMarkedText()) WriteLine()",
       "abcdef\n", "cd\n>>abcdef\n", 0, ""},
  };
  for (const Case& test : cases) {
    RunOutcome outcome = runCase(test);
    EXPECT_EQ(outcome.exitCode, test.exitCode) << test.name << ": " << outcome.error;
    EXPECT_EQ(outcome.output, test.expected) << test.name;
    EXPECT_EQ(outcome.error, test.error) << test.name;
  }
}

TEST(RunFaults, SizeLimitsEndTheRunWithAFault) {
  const Case cases[] = {
      {"far column", "GotoColumn(2147483647) InsertText(\"x\") Write(CurrCol()) WriteLine()", "",
       "2\nx\n", 0, ""},
      {"column past the longest line", "Write(GotoColumn(65537), GotoColumn(65536)) WriteLine() InsertText(\"x\")",
       "", "01\n", 2, "a line longer than 65535 characters"},
      {"growing line", "loop InsertText(Format(\"\":250:\"x\")) endloop", "", "", 2,
       "a line longer than 65535 characters"},
      {"many lines", "loop AddLine() endloop", "", "", 2, "a buffer of more than 1048576 lines"},
      {"much text", "loop AddLine(Format(\"\":250:\"x\")) endloop", "", "", 2,
       "more than 16777216 characters in the buffers"},
  };
  for (const Case& test : cases) {
    RunOutcome outcome = runCase(test, 100'000'000);
    EXPECT_EQ(outcome.exitCode, test.exitCode) << test.name << ": " << outcome.error;
    if (test.exitCode == 0) EXPECT_EQ(outcome.output, test.expected) << test.name;
    else EXPECT_EQ(outcome.output.substr(0, std::string(test.expected).size()), test.expected) << test.name;
    EXPECT_EQ(outcome.error, test.error) << test.name;
  }
}

// Each command costs time by what it changes: lines inserted at the top of
// a large buffer cost no more than lines appended. Before, a vector of
// lines made each insert cost the whole buffer, and these loops ran for
// many minutes before the step limit ended them.
TEST(RunFaults, TheStepLimitBoundsTheTimeOfEditingLoops) {
  std::string large;
  for (int i = 0; i < 100000; ++i) large += "line\n";
  const Case cases[] = {
      {"insert at the top", "loop InsertLine() endloop", "", "", 2, "more than 200000 steps"},
      {"append", "loop AddLine() endloop", "", "", 2, "more than 200000 steps"},
      {"both ends of a large buffer", "loop BegFile() InsertLine() EndFile() AddLine() endloop", large.c_str(), "", 2,
       "more than 200000 steps"},
  };
  for (const Case& test : cases) {
    RunOptions options;
    options.text = test.text;
    options.maxSteps = 200'000;
    RunOutcome outcome = runCompiled(compiledInMemory(std::string("proc Main()\n") + test.source + "\nend\n"), options);
    EXPECT_EQ(outcome.exitCode, test.exitCode) << test.name;
    EXPECT_EQ(outcome.error, test.error) << test.name;
  }
}

// A print-list result passed down a recursion keeps its text however many
// more are made before it is used.
TEST(RunFaults, ResultStringsLiveWhileTheCodeCanReachThem) {
  std::string source =
      "proc Show(string s, integer depth)\n"
      "  if depth > 0\n    Show(Format(depth:2), depth - 1)\n  endif\n  Write(s, \"|\")\nend\n"
      "string proc Twice(string s)\n  return (Format(s, s))\nend\n"
      "proc Main()\n  string t[10]\n  integer i = 0\n  Show(Format(99:2), 12)\n  WriteLine()\n"
      "  WriteLine(Twice(Format(7:3)), Twice(Format(8:3)), Twice(Format(9:3)))\n"
      "  while i < 100000\n    t = Format(i:5)\n    i = i + 1\n  endwhile\nend\n";
  RunOutcome outcome = runCompiled(compiledInMemory(source), {});
  EXPECT_EQ(outcome.exitCode, kRunFinished) << outcome.error;
  EXPECT_EQ(outcome.output, " 1| 2| 3| 4| 5| 6| 7| 8| 9|10|11|12|99|\n  7  7  8  8  9  9\n");
}

}  // namespace
}  // namespace orc
