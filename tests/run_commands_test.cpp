// The simulated searching, prompts, keys, buffers and sandbox files, as
// editing macros use them: each case a Main body run on a text with a
// script of answers, and what it prints and leaves in the buffer (the
// cursor shown as "|" at its place).
#include <gtest/gtest.h>

#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

// The current buffer's text with "|" at the cursor.
std::string withCursor(const RunOutcome& outcome) {
  // With no buffer left there is no current one to index, so the result is empty text without even
  // a "|".
  if (outcome.buffers.empty()) return "";
  const TextBuffer& b = outcome.buffers[outcome.currentBuffer];
  std::string text;
  // Lines and columns both count from 1. That is why the loop starts at 1 and the column loses one
  // before it serves as a string offset.
  for (int32_t line = 1; line <= lineTotal(b); ++line) {
    std::string content = lineOf(b, line);
    if (line == b.cursor.line) {
      size_t at = static_cast<size_t>(b.cursor.column - 1);
      // The cursor may stand beyond the end of its line. Padding keeps `substr(at)` from throwing
      // and shows the gap: "ab" with the cursor in column 5 becomes "ab  |".
      if (content.size() < at) content.resize(at, ' ');
      content = content.substr(0, at) + '|' + content.substr(at);
    }
    text += content;
    // Every line gets its newline, the last one too, so a buffer with a single empty line shows as
    // "|\n", which the cases started on empty text expect.
    text.push_back('\n');
  }
  return text;
}

// The last two fields have defaults, so a case that runs to its end leaves them out; one that
// stops early gives the exit code and the exact error text.
struct Case {
  const char* name;
  const char* body;
  const char* text;
  // Taken in order, one line for each prompt or key. A name in angle brackets such as <Escape> is
  // a key, and a leading backslash makes the same letters plain text.
  std::vector<std::string> script;
  const char* output;
  const char* buffer;  // with the cursor
  int exitCode = 0;
  const char* error = "";
};

// Without a sandbox the options keep their default platform and folder, and a body that touches
// files then ends with kRunNotSimulated.
RunOutcome runCase(const Case& test, MemoryPlatform* sandbox = nullptr) {
  RunOptions options;
  options.text = test.text;
  options.textName = "text.txt";
  for (const std::string& line : test.script) options.script.push_back(scriptLine(line));
  if (sandbox != nullptr) {
    options.platform = sandbox;
    options.sandbox = "/box";
  }
  // The body finds s, t and n already declared. The size 40 matters: an answer of 60 letters is
  // cut to it, so the case that prints Ask's 1 and then the length expects "140".
  std::string source = std::string("proc Main()\n  string s[40] = \"\", t[40] = \"\"\n  integer n = 0\n") + test.body +
                       "\nend\n";
  return runCompiled(compiledInMemory(source), options);
}

// Cases run in the order listed, each with its own compile and options, but they share the
// sandbox: a file saved by one is there for the next. A mismatch doesn't stop the remaining cases.
void check(const std::vector<Case>& cases, MemoryPlatform* sandbox = nullptr) {
  for (const Case& test : cases) {
    RunOutcome outcome = runCase(test, sandbox);
    EXPECT_EQ(outcome.exitCode, test.exitCode) << test.name << ": " << outcome.error;
    EXPECT_EQ(outcome.error, test.error) << test.name;
    EXPECT_EQ(outcome.output, test.output) << test.name;
    EXPECT_EQ(withCursor(outcome), test.buffer) << test.name;
  }
}

const char* kText = "one two one\nOne, ones.\nlast one\n";

// Written values run together without separators: "60" is column 6, then 0 because "two" lies
// outside the marked line. In the repeat case the text holds six o's of either case; Find takes
// the first and RepeatFind the other five, hence "5o1o".
TEST(RunCommands, FindWithItsOptions) {
  check({
      {"from the cursor", "WriteLine(Find(\"one\"), CurrCol())", kText, {}, "11\n",
       "|one two one\nOne, ones.\nlast one\n"},
      {"past the cursor", "WriteLine(Find(\"one\", \"+\"))", kText, {}, "1\n", "one two |one\nOne, ones.\nlast one\n"},
      {"ignore case, whole words", "GotoLine(2) Find(\"one\", \"iw\")", kText, {}, "",
       "one two one\n|One, ones.\nlast one\n"},
      {"whole words skip a longer word", "GotoLine(2) GotoColumn(2) Find(\"one\", \"w\")", kText, {}, "",
       "one two one\nOne, ones.\nlast |one\n"},
      {"backward", "EndFile() Find(\"one\", \"b\") Find(\"one\", \"b\")", kText, {}, "",
       "one two one\nOne, |ones.\nlast one\n"},
      {"from the end", "Find(\"one\", \"gb\")", kText, {}, "", "one two one\nOne, ones.\nlast |one\n"},
      {"at a line's start and end", "GotoLine(3) Find(\"one\", \"g^\") Write(CurrLine()) Find(\"one\", \"$+\")",
       kText, {}, "1", "one two |one\nOne, ones.\nlast one\n"},
      {"inside the block", "MarkLine(2, 2) Find(\"one\", \"lg\") Write(CurrCol()) WriteLine(Find(\"two\", \"lg\"))",
       kText, {}, "60\n", "one two one\nOne, |ones.\nlast one\n"},
      {"not found: no move", "GotoLine(2) WriteLine(Find(\"zzz\"), GetFoundText())", kText, {}, "0\n",
       "one two one\n|One, ones.\nlast one\n"},
      {"repeat and the found text",
       "Find(\"o\", \"i\") while RepeatFind() n = n + 1 endwhile WriteLine(n, GetFoundText(), MarkFoundText(), "
       "GetMarkedText())",
       kText, {}, "5o1o\n", "one two one\nOne, ones.\nlast |one\n"},
      {"the prompting form", "GotoLine(3) Find() Write(CurrLine())", kText, {"ONE", "iwb"}, "2",
       "one two one\n|One, ones.\nlast one\n"},
      {"a letter not simulated", "Find(\"o.e\", \"x\")", kText, {}, "", "|one two one\nOne, ones.\nlast one\n",
       kRunNotSimulated, "the search option 'x' is not simulated"},
  });
}

// Replace gives 1 for success, not a count: four matches change in the first case and it still
// prints 1. In "foo" the search goes on behind each inserted "oo", so two matches give "foooo" and
// the run ends.
TEST(RunCommands, ReplaceAsksAtEachMatchUnlessTold) {
  check({
      {"no prompt, all", "WriteLine(Replace(\"one\", \"1\", \"gn\"))", kText, {}, "1\n",
       "1 two 1\nOne, 1s.\nlast |1\n"},
      {"whole words, ignoring case", "Replace(\"one\", \"1\", \"giwn\")", kText, {}, "",
       "1 two 1\n1, ones.\nlast |1\n"},
      {"at most two", "Replace(\"one\", \"ONE\", \"gn2\")", kText, {}, "", "ONE two |ONE\nOne, ones.\nlast one\n"},
      {"answers", "Replace(\"one\", \"1\", \"g\")", kText, {"Yes", "no", "y", "Quit"}, "",
       "1 two one\nOne, |1s.\nlast one\n"},
      {"only this one", "Replace(\"one\", \"1\", \"g\")", kText, {"n", "Only"}, "",
       "one two |1\nOne, ones.\nlast one\n"},
      {"the rest", "Replace(\"one\", \"1\", \"g\")", kText, {"n", "Rest"}, "", "one two 1\nOne, 1s.\nlast |1\n"},
      {"escape stops", "WriteLine(Replace(\"one\", \"1\", \"g\"))", kText, {"<Escape>"}, "0\n",
       "|one two one\nOne, ones.\nlast one\n"},
      {"replacement holding the text", "Replace(\"o\", \"oo\", \"gn\")", "foo\n", {}, "", "foo|oo\n"},
      {"backward from the cursor", "GotoLine(2) Replace(\"one\", \"1\", \"bn\")", kText, {}, "",
       "|1 two 1\nOne, ones.\nlast one\n"},
      {"the prompting form", "Replace()", kText, {"two", "2", "gn"}, "", "one |2 one\nOne, ones.\nlast one\n"},
      {"repeated", "Replace(\"one\", \"1\", \"n1\") RepeatFind()", kText, {}, "",
       "1 two |1\nOne, ones.\nlast one\n"},
  });
}

// Expected digits are return values joined to what follows: "0first" is Ask refused by <Escape>
// with s unchanged, and "1200" is yes, no, then 0 for both Cancel and <Escape>. "10120" splits
// into 1, 0 and 120, the character code of x.
TEST(RunCommands, PromptsAndKeysTakeTheScript) {
  check({
      {"ask", "WriteLine(Ask(\"Name:\", s), s) WriteLine(Ask(\"Again:\", s), s) WriteLine(AskNumeric(\"N:\", t), t)",
       "", {"first", "<Escape>", "42"}, "1first\n0first\n142\n", "|\n"},
      {"enter keeps the text", "s = \"kept\" WriteLine(Ask(\"Name:\", s), s)", "", {"<Enter>"}, "1kept\n", "|\n"},
      {"an answer cut to the variable", "WriteLine(Ask(\"Name:\", s), Length(s))", "",
       {std::string(60, 'x')}, "140\n", "|\n"},
      {"yes, no, cancel", "WriteLine(YesNo(\"a\"), YesNo(\"b\"), YesNo(\"c\"), YesNo(\"d\"))", "",
       {"Yes", "no", "Cancel", "<Escape>"}, "1200\n", "|\n"},
      {"message boxes", "WriteLine(MsgBox(\"T\", \"plain\")) WriteLine(MsgBox(\"T\", \"ask\", _YES_NO_))", "",
       {"No"}, "plain\n1\nask\n2\n", "|\n"},
      {"keys", "WriteLine(KeyPressed()) n = GetKey() WriteLine(n == <Ctrl A>, KeyPressed(), GetKey())", "",
       {"<Ctrl A>", "x"}, "1\n10120\n", "|\n"},
      {"a backslash keeps a text", "Ask(\"a\", s) WriteLine(s)", "", {"\\<Escape>"}, "<Escape>\n", "|\n"},
      {"no answer left", "WriteLine(\"before\") Ask(\"Name:\", s)", "", {}, "before\n", "|\n", kRunFault,
       "no scripted answer left for Ask"},
      {"a key where text is asked", "Ask(\"Name:\", s)", "", {"<F1>"}, "", "|\n", kRunFault,
       "Ask was answered with the key <F1>"},
  });
}

// "22other.txt" is the new buffer's id 2, two files, then the name. The last NextFile wraps from
// buffer 2 back to 1, so the text shown at the end is "first".
TEST(RunCommands, SeveralBuffers) {
  check({
      {"screen and speaker commands change nothing", "UpdateDisplay() Alarm() Sound(440, 2) Delay(18) WriteLine(\"on\")",
       "a\n", {}, "on\n", "|a\n"},
      {"create and switch",
       "n = CreateBuffer(\"other.txt\") InsertText(\"in other\") WriteLine(n, NumFiles(), CurrFilename()) "
       "GotoBufferId(1) WriteLine(GetBufferId(), CurrFilename()) NextFile() WriteLine(GetBufferId()) NextFile()",
       "first\n", {}, "22other.txt\n1text.txt\n2\n", "|first\n"},
      {"no such id", "WriteLine(GotoBufferId(7), GetBufferId())", "a\n", {}, "01\n", "|a\n"},
  });
}

// A refused or missing name makes the command return 0 while the run goes on, hence "0000" with
// the buffer untouched.
TEST(RunCommands, FilesStayInsideTheSandbox) {
  MemoryPlatform sandbox;
  sandbox.addFile("/box/part.txt", "p1\np2\n");
  check({{"insert a file", "WriteLine(InsertFile(\"part.txt\"), GetMarkedText())", "a\nb\n", {}, "1p1\np2\n",
          "|a\np1\np2\nb\n"},
         {"save and load again",
          "InsertText(\"new \") WriteLine(SaveFile(), SaveAs(\"copy.txt\"), CurrFilename()) "
          "EditFile(\"part.txt\") WriteLine(NumFiles(), CurrLine())",
          "a\n", {}, "11copy.txt\n21\n", "|p1\np2\n"},
         {"refused names", "WriteLine(InsertFile(\"../x\"), InsertFile(\"/etc/passwd\"), SaveAs(\"a/../../b\"), "
          "InsertFile(\"missing\"))",
          "a\n", {}, "0000\n", "|a\n"}},
        &sandbox);
  // The name text.txt comes from the options set in runCase; SaveFile wrote it before SaveAs
  // switched the buffer to copy.txt, so both hold the same text.
  EXPECT_EQ(sandbox.fileContents("/box/text.txt"), "new a\n");
  EXPECT_EQ(sandbox.fileContents("/box/copy.txt"), "new a\n");
  check({{"without a sandbox", "SaveFile()", "a\n", {}, "", "|a\n", kRunNotSimulated,
          "files are not simulated without a sandbox folder (--sandbox)"}});
}

}  // namespace
}  // namespace orc
