// What a failed test shows: the lines that differ, and the JUnit report.
#include "testing/macro_test_run.h"

#include <gtest/gtest.h>

namespace orc {
namespace {

// Calls lineDiff and junitReport directly on hand-made values, with no test file read and no macro
// run. The first test compares whole diffs with a table of text pairs; the second builds three
// results, one passed, one failed and one in error, and looks for the pieces of XML they must
// give.
TEST(MacroTestReport, TheDiffShowsTheLinesThatDifferWithTheirContext) {
  struct Case {
    const char* expected;
    const char* actual;
    const char* diff;
  };
  const Case cases[] = {
      {"a\nb\nc\n", "a\nb\nc\n", ""},
      {"a\nb\nc\nd\ne\nf\n", "a\nb\nc\nd\ne\nF\n", "  d\n  e\n- f\n+ F\n"},
      {"one\ntwo\n", "one\n", "  one\n- two\n"},
      {"", "new\n", "+ new\n"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n", "0\n2\n3\n4\n5\n6\n7\n9\n", "- 1\n+ 0\n  2\n  3\n  6\n  7\n- 8\n+ 9\n"},
      {"said\n", "said", "  the last line should end with a line end; it has none\n"},
      {"said", "said\n", "  the last line should have no line end; it has one\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lineDiff(c.expected, c.actual), c.diff) << c.expected << "|" << c.actual;
}

TEST(MacroTestReport, JUnitCountsFailuresAndFileErrorsAndEscapesEveryByte) {
  std::vector<MacroTestResult> results(3);
  results[0] = {"a.test", "passes", true, false, "", 0.5};
  // The bytes ED A0 80 decode to U+D800, which is refused, and then A0 and 80 start no character,
  // so three escapes come out.
  results[1] = {"a.test", "fails <\"&\">", false, false, "exit 2, expected 0\n- x\xe9y\n+ \xc3\xa9\x01\xed\xa0\x80\n", 0.25};
  results[2] = {"b.test", "b.test", false, true, "line 2: not a setting: what", 0};
  std::string xml = junitReport(results);
  EXPECT_NE(xml.find("<testsuites tests=\"3\" failures=\"1\" errors=\"1\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<testcase classname=\"a.test\" name=\"passes\" time=\"0.500000\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("name=\"fails &lt;&quot;&amp;&quot;&gt;\""), std::string::npos) << xml;
  // é in UTF-8 stays; a Latin-1 byte, a control character and an encoded
  // surrogate are each written as \xNN.
  EXPECT_NE(xml.find("<failure message=\"exit 2, expected 0\">exit 2, expected 0\n- x\\xE9y\n+ \xc3\xa9\\x01\\xED\\xA0\\x80\n</failure>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<error message=\"line 2: not a setting: what\">line 2: not a setting: what</error>"), std::string::npos) << xml;
}

}  // namespace
}  // namespace orc
