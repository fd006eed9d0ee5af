/*
 * Checks the text of messages, first from formatMessage alone and then as whole reports made by a
 * Compiler that runs on an in-memory platform. Each ReportTest starts with its own Compiler and
 * two source names, sends numbered messages through report() and compares the complete console
 * text, so blanks and line ends count. The printed number carries the severity in front: 1 becomes
 * Note 0001, 103 Warning 1103 and 201 Error 2201. A fatal message leaves by the RunEnded
 * exception, which report() turns into true.
 */
#include <gtest/gtest.h>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

struct FormatCase {
  const char* format;
  FormatArg arg;
  const char* expected;
};

// Without "l" a value is cut to 16 bits and sign-extended: 70000 - 65536 gives 4464, and 0xFFFF
// becomes -1, eight f digits in hex. A number too wide for its field prints as asterisks, so
// 0x8000, widened to ffff8000, gives "****" in "%4x". An unknown letter such as q prints as
// itself, without the percent sign or the "l".
TEST(Diagnostics, FormatMessageFollowsSixteenBitConventions) {
  const FormatCase cases[] = {
      {"%4x", FormatArg(0x1F), "  1f"},
      {"%2d", FormatArg(123), "**"},
      {"%4x", FormatArg(0x8000), "****"},
      {"%8x", FormatArg(0xFFFF), "ffffffff"},
      {"%d", FormatArg(70000), "4464"},
      {"%ld", FormatArg(70000), "70000"},
      {"%li", FormatArg(-5), "-5"},
      {"%lx", FormatArg(static_cast<int32_t>(0xDEADBEEF)), "deadbeef"},
      {"%i", FormatArg(-1), "-1"},
      {"100%% %q", FormatArg(1), "100% q"},
      {"%lq", FormatArg(1), "q"},
      {"'%s'", FormatArg("abc"), "'abc'"},
      {"[%5s]", FormatArg("ab"), "[   ab]"},
      {"[%0d]", FormatArg(42), "[42]"},
  };
  for (const FormatCase& test : cases) {
    EXPECT_EQ(formatMessage(test.format, {test.arg}), test.expected) << test.format;
  }
}

TEST(Diagnostics, FormatMessageKeepsLongTextsWhole) {
  // The fixed text has 23 characters, so 323 are expected: nothing is cut.
  std::string name(300, 'n');
  std::string text = formatMessage("duplicate identifier '%s'", {name});
  EXPECT_EQ(text.size(), std::string("duplicate identifier ''").size() + 300);
}

class ReportTest : public ::testing::Test {
 protected:
  // Must stand before c, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  MemoryPlatform platform;
  Compiler c{platform};
  void SetUp() override {
    c.options.quiet = true;
    // The `file` argument of report() is an index into this list: 0 is main.s, 1 is inc.s.
    c.diag.sourceNames = {"main.s", "inc.s"};
  }
  // Reports one message, catching the end of the run it may cause.
  bool report(int number, int file, int line, int column, std::string_view text) {
    try {
      reportNumbered(c, number, file, line, column, text);
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }
};

// The position is padded to 11 characters: "(0,0)" gets six blanks, while "(12345,123)" fills the
// field and the text follows with no blank. The line end is added even to a text that has one,
// hence the empty line after message 201.
TEST_F(ReportTest, LinesMatchTheConsoleLayout) {
  struct Case {
    int number, line, column;
    const char* text;
    const char* printed;
    bool ends;
  } cases[] = {
      {201, 0, 0, "Invalid option '-z'\n", "Error   2201  (0,0)      Invalid option '-z'\n\n", false},
      {1, 12, 3, "'x' declared but never used", "Note    0001  (12,3)     'x' declared but never used\n", false},
      {103, 100, 20, "Division by zero", "Warning 1103  (100,20)   Division by zero\n", false},
      {332, 12345, 123, "Macro too long", "Error   2332  (12345,123)Macro too long\n", true},
  };
  for (const Case& test : cases) {
    platform.clearConsole();
    // closeRun does its work only while this is false, so each row starts as a run that has not
    // ended.
    c.diag.finished = false;
    EXPECT_EQ(report(test.number, 0, test.line, test.column, test.text), test.ends) << test.number;
    EXPECT_EQ(platform.console(), test.printed);
  }
  EXPECT_EQ(c.diag.exitSeverity, 2);
}

// reportAtToken takes the position from c.token, so all three lines show (7,3).
TEST_F(ReportTest, NamedMessagesPrintTheirRecordsNumberAndFilledText) {
  c.token.line = 7;
  c.token.column = 3;
  try {
    reportAtToken(c, Msg::UnknownKeyInText, {"Zap", "Ctrl Zap"});
    reportAtToken(c, Msg::DivisionByZero);
    reportAtToken(c, Msg::ErrorRenaming, {"a.tmp", "a.mac"});
    // Reached only if ErrorRenaming, the fatal one of the three, came back to its caller.
    FAIL() << "a fatal message returned";
  } catch (const RunEnded&) {
  }
  EXPECT_EQ(platform.console(),
            "Error   2213  (7,3)      unknown key 'Zap' in <Ctrl Zap>\n"
            "Warning 1103  (7,3)      Division by zero\n"
            "Error   2311  (7,3)      Error renaming 'a.tmp' to 'a.mac'\n");
}

// "(1234567,12345)" keeps its first 11 characters and loses "345)", so the columns after it stay
// in place.
TEST_F(ReportTest, PositionLongerThanItsFieldIsCut) {
  report(205, 0, 1234567, 12345, "invalid number");
  EXPECT_EQ(platform.console(), "Error   2205  (1234567,12invalid number\n");
}

// A "File:" line appears only when the file differs from that of the message before; file 0 counts
// as current at the start, so the first two messages have none.
TEST_F(ReportTest, FileLinesFollowTheFileOfEachMessage) {
  report(103, 0, 1, 1, "Division by zero");
  report(103, 0, 2, 1, "Division by zero");
  report(103, 1, 3, 1, "Division by zero");
  report(103, 0, 4, 1, "Division by zero");
  EXPECT_EQ(platform.console(),
            "Warning 1103  (1,1)      Division by zero\n"
            "Warning 1103  (2,1)      Division by zero\n"
            "File: inc.s\n"
            "Warning 1103  (3,1)      Division by zero\n"
            "File: main.s\n"
            "Warning 1103  (4,1)      Division by zero\n");
  EXPECT_EQ(c.diag.exitSeverity, 1);
  EXPECT_EQ(c.diag.errorCount, 0);
}

// Source text quoted in a message (a directive's text, a file name) reaches
// the terminal without its control bytes; bytes from 0x80 up stay.
TEST_F(ReportTest, ControlBytesOfQuotedTextAreShownAsQuestionMarks) {
  c.diag.sourceNames = {"main.s", "in\x1b[2Jc.s"};
  static const char text[] = "Error directive: a\0b\rc\x1b[31md\x7f\x01\xe9";
  // The explicit length keeps the zero byte inside the text; built from the pointer alone, the
  // string would end after "a".
  report(350, 1, 1, 1, std::string(text, sizeof text - 1));
  EXPECT_EQ(platform.console(),
            "File: in?[2Jc.s\n"
            "Error   2350  (1,1)      Error directive: a?b?c?[31md??\xe9\n");
}

// Switch names match in any letter case, and an unknown name gives false.
TEST_F(ReportTest, SwitchedOffWarningsAreNeitherPrintedNorCounted) {
  EXPECT_TRUE(setWarningSwitch(c, "declaredbutneverused", false));
  report(1, 0, 1, 1, "'x' declared but never used");
  EXPECT_EQ(platform.console(), "");
  EXPECT_EQ(c.diag.messageCount, 0);
  EXPECT_TRUE(setWarningSwitch(c, "DeclaredButNeverUsed", true));
  report(1, 0, 1, 1, "'x' declared but never used");
  EXPECT_NE(platform.console(), "");
  EXPECT_FALSE(setWarningSwitch(c, "Bogus", false));
}

TEST_F(ReportTest, NoteMissingFromTheWarningTableIsFatal) {
  EXPECT_TRUE(report(10, 0, 1, 1, "no such note"));
  EXPECT_NE(platform.console().find("Error   2347"), std::string::npos);
}

// Past the message limit notes and warnings are no longer shown and the run
// goes on (a warning still counts in the exit code); the limit is said once,
// and an error past it is shown and ends the run as a failure.
TEST_F(ReportTest, PastTheLimitOnlyAnErrorIsShownAndEndsTheRun) {
  // Fills the limit exactly with notes, none of which may end the run or raise the severity.
  for (int i = 0; i < kMessageLimit; ++i) ASSERT_FALSE(report(1, 0, i + 1, 1, "'x' declared but never used"));
  EXPECT_EQ(c.diag.exitSeverity, 0);
  const std::string shown = platform.console();
  struct Case {
    int number, line;
    const char* text;
    bool ends;
    int severity;
    const char* added;  // to the console
  } cases[] = {
      {1, 901, "'y' declared but never used", false, 0, "Too many warnings/errors\n"},
      {103, 902, "Division by zero", false, 1, ""},
      {1, 903, "'z' declared but never used", false, 1, ""},
      {202, 904, "Parameters not allowed", true, 2, "Error   2202  (904,1)    Parameters not allowed\n"},
  };
  // Grows with each row, so an empty `added` demands that the console did not change.
  std::string expected = shown;
  for (const Case& test : cases) {
    EXPECT_EQ(report(test.number, 0, test.line, 1, test.text), test.ends) << test.line;
    EXPECT_EQ(c.diag.exitSeverity, test.severity) << test.line;
    expected += test.added;
    EXPECT_EQ(platform.console(), expected) << test.line;
  }
}

// Message 305 prints as 1305 and leaves the exit severity at 1, yet it still adds to errorCount.
TEST_F(ReportTest, BurnInModeDowngradesErrorsToWarnings) {
  c.diag.messageMode = MessageMode::burnIn;
  EXPECT_FALSE(report(305, 0, 0, 0, "Error opening file 'x'"));
  EXPECT_EQ(platform.console(), "Warning 1305  (0,0)      Error opening file 'x'\n");
  EXPECT_EQ(c.diag.exitSeverity, 1);
  EXPECT_EQ(c.diag.errorCount, 1);
}

}  // namespace
}  // namespace orc
