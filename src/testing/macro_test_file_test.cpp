// The test-file format: buffers with markers read and written back, and
// the settings and sections of several tests in one file.
#include "testing/macro_test_file.h"

#include <gtest/gtest.h>

namespace orc {
namespace {

// One buffer as written in a test, what reading it must give, and how it is written back. The last
// form can differ from the first, because markers return in a fixed place.
struct MarkedCase {
  std::vector<std::string> lines;
  std::string text;
  TextPlace cursor;  // line 0: no cursor marked
  Block block;
  std::string written;  // how the buffer is written back
};

TEST(MacroTestFile, MarkersGiveTheCursorAndTheBlock) {
  // The line block shows the fixed place: "x{[[}y" comes back as "{[[}xy", as its columns do not
  // count. In the last case "{{}" gives a plain "{", so the "|}" behind it stays text and no
  // cursor is set.
  const MarkedCase cases[] = {
      {{"ab{|}c"}, "abc\n", {1, 3}, {}, "ab{|}c\n"},
      {{"abc", "x{|>9}"}, "abc\nx\n", {2, 9}, {}, "abc\nx{|>9}\n"},
      {{"a{[}bc", "de{]}f"}, "abc\ndef\n", {0, 0}, {BlockKind::characters, {1, 2}, {2, 2}}, "a{[}bc\nde{]}f\n"},
      {{"x{[[}y", "z", "w{]]}"}, "xy\nz\nw\n", {0, 0}, {BlockKind::lines, {1, 1}, {3, 1}}, "{[[}xy\nz\nw{]]}\n"},
      {{"{{}|}", "{}"}, "{|}\n\n", {0, 0}, {}, "{{}|}\n{}\n"},
  };
  for (const MarkedCase& test : cases) {
    MarkedBuffer buffer;
    ASSERT_EQ(parseMarkedBuffer(test.lines, buffer), "") << test.written;
    EXPECT_EQ(buffer.text, test.text);
    EXPECT_EQ(buffer.hasCursor, test.cursor.line != 0) << test.written;
    if (buffer.hasCursor) {
      EXPECT_EQ(buffer.cursor.line, test.cursor.line) << test.written;
      EXPECT_EQ(buffer.cursor.column, test.cursor.column) << test.written;
    }
    EXPECT_EQ(buffer.block.kind, test.block.kind) << test.written;
    EXPECT_EQ(buffer.block.anchor.line, test.block.anchor.line) << test.written;
    EXPECT_EQ(buffer.block.anchor.column, test.block.anchor.column) << test.written;
    EXPECT_EQ(buffer.block.end.line, test.block.end.line) << test.written;
    EXPECT_EQ(buffer.block.end.column, test.block.end.column) << test.written;
    // The way back needs a TextBuffer; it is loaded with the bare text, so the cursor and block
    // from the markers are set by hand afterwards.
    TextBuffer b;
    loadText(b, buffer.text);
    if (buffer.hasCursor) b.cursor = buffer.cursor;
    b.block = buffer.block;
    EXPECT_EQ(writeMarkedBuffer(b, buffer.hasCursor), test.written);
  }
  MarkedBuffer unfinished;
  // The start marker sets the block's kind, but no end marker follows, which is what the final
  // check refuses.
  EXPECT_EQ(parseMarkedBuffer({"a{[}b"}, unfinished), "a block needs both its start and its end marker");
}

TEST(MacroTestFile, DefaultsAndSeveralTests) {
  std::vector<MacroTest> tests;
  // The part before "=== first" gives both tests their macro, options and buffer. The blank line
  // ahead of that header belongs to the "before" section and is dropped, so the buffer is just
  // "one" with its line end.
  std::string text =
      "# two tests\nmacro: m.s\noptions: -dA -dB\n--- before\none\n\n=== first\nkeys: <F2>\n--- answers\nyes\n"
      "<Escape>\n--- output\nsaid{-}\n=== second\nexit: 2\nmax-steps: 50\n--- error\nmore than 50 steps\n"
      "--- after other.txt\nx\n";
  ASSERT_EQ(parseMacroTests(text, "two.test", tests), "");
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].name, "first");
  EXPECT_EQ(tests[0].line, 7u);
  EXPECT_EQ(tests[0].macro, "m.s");
  EXPECT_EQ(tests[0].options, (std::vector<std::string>{"-dA", "-dB"}));
  EXPECT_EQ(tests[0].keys, "<F2>");
  EXPECT_EQ(tests[0].answers, (std::vector<std::string>{"yes", "<Escape>"}));
  EXPECT_EQ(tests[0].output, "said");
  ASSERT_EQ(tests[0].before.size(), 1u);
  EXPECT_EQ(tests[0].before[0].text, "one\n");
  EXPECT_EQ(tests[1].exitCode, 2);
  EXPECT_EQ(tests[1].maxSteps, 50u);
  EXPECT_EQ(tests[1].error, "more than 50 steps");
  // The second test is copied from the defaults and not from the first test, so the keys given
  // there do not reach it.
  EXPECT_EQ(tests[1].keys, "");
  ASSERT_EQ(tests[1].after.size(), 1u);
  EXPECT_EQ(tests[1].after[0].name, "other.txt");
  // The parser appends to the list, so it is emptied before each new text.
  tests.clear();
  EXPECT_EQ(parseMacroTests("--- before\nx\n", "none.test", tests), "line 1: the test names no macro");
  tests.clear();
  EXPECT_EQ(parseMacroTests("macro: m.s\n--- nonsense\n", "bad.test", tests), "line 2: unknown section '--- nonsense'");
  tests.clear();
  EXPECT_EQ(parseMacroTests("macro: m.s\n--- saved\nx\n", "nameless.test", tests),
            "line 2: '--- saved' needs the name of a file of the sandbox");
  tests.clear();
  // The blank line between answers stays an empty answer, while those at the end are dropped. "{}"
  // becomes an empty answer that survives there, and "\{}" is not exactly "{}", so it is left
  // alone.
  ASSERT_EQ(parseMacroTests("macro: m.s\n--- answers\nfirst\n\n\\{}\n{}\n\n", "empty.test", tests), "");
  EXPECT_EQ(tests[0].answers, (std::vector<std::string>{"first", "", "\\{}", ""}));
}

TEST(MacroTestFile, ATestsOwnSectionTakesThePlaceOfTheDefaults) {
  std::vector<MacroTest> tests;
  std::string text =
      "macro: m.s\n--- before\nshared\n--- before two.txt\nsecond\n--- after\nshared after\n"
      "=== inherits\n=== own\n--- before\nmine\n--- after\nmine after\n";
  ASSERT_EQ(parseMacroTests(text, "own.test", tests), "");
  ASSERT_EQ(tests.size(), 2u);
  ASSERT_EQ(tests[0].before.size(), 2u);
  EXPECT_EQ(tests[0].before[0].text, "shared\n");
  // The test's own unnamed buffer replaces the shared one in its place, and "two.txt" is still
  // inherited, which makes two.
  ASSERT_EQ(tests[1].before.size(), 2u);
  EXPECT_EQ(tests[1].before[0].text, "mine\n");
  EXPECT_EQ(tests[1].before[1].name, "two.txt");
  ASSERT_EQ(tests[1].after.size(), 1u);
  EXPECT_EQ(tests[1].after[0].text, "mine after\n");
  tests.clear();
  EXPECT_EQ(parseMacroTests("macro: m.s\n=== t\n--- after\na\n--- after\nb\n", "twice.test", tests),
            "line 5: a second '--- after'");
  tests.clear();
  // The second test names a macro and so loses the inherited source. The third gives keys, and its
  // empty "entry:" removes the inherited entry, without which the two would clash.
  ASSERT_EQ(parseMacroTests("entry: Go\n--- source\nproc Main()\nend\n=== inline\n=== named\nmacro: m.s\n=== keys\nkeys: <F2>\nentry:\n",
                            "inherit.test", tests),
            "");
  ASSERT_EQ(tests.size(), 3u);
  EXPECT_TRUE(tests[0].hasSource);
  EXPECT_EQ(tests[0].entry, "Go");
  EXPECT_FALSE(tests[1].hasSource);
  EXPECT_EQ(tests[1].macro, "m.s");
  EXPECT_EQ(tests[2].keys, "<F2>");
  EXPECT_EQ(tests[2].entry, "");
  tests.clear();
  // Keys and entry come from different places here, so the clash shows only in the finished test
  // and is reported at its "===" line.
  EXPECT_EQ(parseMacroTests("macro: m.s\nentry: Go\n=== t\nkeys: <F2>\n", "both.test", tests),
            "line 3: the test gives both keys and an entry (an empty 'keys:' or 'entry:' takes back the defaults')");
}

TEST(MacroTestFile, AnInlineSourceNeedsNoMacroName) {
  std::vector<MacroTest> tests;
  // The source keeps its inner blank line and its "{|}", since markers are read only in buffers;
  // the blank line before the next header is dropped. Having a source is enough to pass the check
  // for a missing macro.
  ASSERT_EQ(parseMacroTests("--- source\nproc Main()\n\n  // {|} stays as written\nend\n\n--- output\n", "in.test", tests), "");
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_TRUE(tests[0].hasSource);
  EXPECT_EQ(tests[0].source, "proc Main()\n\n  // {|} stays as written\nend\n");
  EXPECT_TRUE(tests[0].macro.empty());
}

}  // namespace
}  // namespace orc
