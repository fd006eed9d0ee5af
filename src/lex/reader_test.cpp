/*
 * Feeds small in-memory sources through the reader and checks which characters come out, at which
 * line and column, and how the include stack is left. A test registers its files with the
 * platform, opens them with openSource, then moves on with nextChar, endOfLine or readLine. An
 * include is imitated by opening a second file while the first stands in mid-text, so no directive
 * is parsed. Fatal reports arrive as a RunEnded exception, which a helper turns into a bool.
 */
#include <gtest/gtest.h>

#include <functional>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

class ReaderTest : public ::testing::Test {
 protected:
  // Must stay declared before the compiler, which takes it at construction: members are built in
  // declaration order.
  MemoryPlatform platform;
  Compiler c{platform};
  void SetUp() override { c.options.quiet = true; }

  // " @line:column" of the current character.
  std::string where() {
    std::string text = formatMessage("@%ld:%ld ", {c.reader.current->line, currentColumn(c.reader)});
    return text;
  }
  // Reads every character to the end of input, as "char@line:column" items.
  std::string readAll() {
    std::string out;
    while (currentChar(c.reader) != kEndOfInput) {
      int ch = currentChar(c.reader);
      if (ch == '\r' || ch == '\n') {
        out += ch == '\r' ? "CR" : "LF";
        // The position is taken before endOfLine, which moves to the next line and may even pop
        // the file.
        out += where();
        endOfLine(c);
        continue;
      }
      out += static_cast<char>(ch);
      out += where();
      nextChar(c);
    }
    return out;
  }
  // True when the body was cut short by RunEnded, false when it returned normally. Any other
  // exception passes through and fails the test.
  bool ended(std::function<void()> body) {
    try {
      body();
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }
};

// With no file being read there is nothing to pop: fatal, and while
// burning in the report returns and nothing is touched.
TEST_F(ReaderTest, PoppingWithoutASourceIsReportedInEitherMode) {
  EXPECT_TRUE(ended([&] { popSource(c); }));
  c.diag.messageMode = MessageMode::burnIn;
  platform.clearConsole();
  EXPECT_FALSE(ended([&] { popSource(c); }));
  EXPECT_EQ(platform.console(), "Warning 1347  (0,0)      #include error\n");
  EXPECT_EQ(c.reader.current, nullptr);
}

TEST_F(ReaderTest, LineEndsCountAsTheirSourcesWroteThem) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a\r\nb", "a@1:1 CR@1:2 b@2:1 "},
      {"a\rb", "a@1:1 CR@1:2 b@2:1 "},
      {"a\nb", "a@1:1 LF@1:2 b@2:1 "},
      {"a\r\rb", "a@1:1 CR@1:2 CR@2:1 b@3:1 "},
      {"a\n\rb", "a@1:1 LF@1:2 CR@2:1 b@3:1 "},
      {"\x1a\tz", "\x1a@1:1 \t@1:2 z@1:3 "},
  };
  for (const Case& test : cases) {
    Compiler fresh{platform};
    platform.addFile("t.s", test.text);
    // Gives the compiler an unused reader for each case, while its file table and source names
    // carry on. The slot must therefore have been freed by the previous case for openSource to
    // return 1 again.
    std::swap(c.reader, fresh.reader);
    ASSERT_EQ(openSource(c, "t.s", 0, 0, 0), 1);
    EXPECT_EQ(readAll(), test.expected) << test.text;
    EXPECT_EQ(c.files.fileTop, 0);
  }
}

TEST_F(ReaderTest, AnEmptyFileIsAtTheEndAtOnce) {
  platform.addFile("empty.s", "");
  openSource(c, "empty.s", 0, 0, 0);
  EXPECT_EQ(currentChar(c.reader), kEndOfInput);
  EXPECT_TRUE(c.reader.current->atEnd);
}

TEST_F(ReaderTest, ReadsGoOnUntilOneBringsNothing) {
  // A short chunk may be followed by more: only an empty read ends the file.
  for (auto [size, reads] : {std::pair{16383, 2}, std::pair{16384, 3}, std::pair{16382, 2}}) {
    MemoryPlatform local;
    Compiler fresh{local};
    fresh.options.quiet = true;
    local.addFile("big.s", std::string(static_cast<size_t>(size), 'x'));
    openSource(fresh, "big.s", 0, 0, 0);
    int count = 0;
    while (currentChar(fresh.reader) != kEndOfInput) {
      ++count;
      nextChar(fresh);
    }
    EXPECT_EQ(count, size);
    EXPECT_EQ(local.readCalls, reads) << size;
    // The column survives refills, as lineOrigin drops by the length of the buffer left behind.
    // For 16384 bytes it goes from -1 to -16384, so the end at offset 1 of the second buffer is
    // column 16385.
    EXPECT_EQ(currentColumn(fresh.reader), size + 1);
  }
}

TEST_F(ReaderTest, AnIncludedFileResumesTheIncluderWhereItStopped) {
  platform.addFile("main.s", "ab\nc\nd");
  platform.addFile("inc.s", "XY\nZ");
  openSource(c, "main.s", 0, 0, 0);
  nextChar(c);  // at 'b'
  openSource(c, "inc.s", 0, 1, 2);
  EXPECT_EQ(c.files.fileTop, 2);
  EXPECT_EQ(readAll(), "X@1:1 Y@1:2 LF@1:3 Z@2:1 b@1:2 LF@1:3 c@2:1 LF@2:2 d@3:1 ");
  EXPECT_EQ(c.diag.sourceNames.size(), 2u);
  ASSERT_EQ(c.reader.includedFiles.size(), 2u);
  EXPECT_EQ(c.reader.includedFiles[0].path, "/work/main.s");
  EXPECT_EQ(c.reader.includedFiles[1].parent, 1);
}

TEST_F(ReaderTest, AnIncludeAtTheEndOfALineKeepsTheIncludersLineNumbers) {
  platform.addFile("main.s", "a\nb\n");
  platform.addFile("inc.s", "x\n");
  openSource(c, "main.s", 0, 0, 0);
  nextChar(c);  // at the line end after "a", where an include directive ends
  openSource(c, "inc.s", 0, 1, 1);
  // Consuming the included file's LF pops it, so endOfLine finds another file current and leaves
  // the line at 1. It still starts a line at the resumed cursor, which is why the includer's LF
  // shows column 1, not 2.
  EXPECT_EQ(readAll(), "x@1:1 LF@1:2 LF@1:1 b@2:1 LF@2:2 ");
}

TEST_F(ReaderTest, NineFilesFitOnTheStackAndTheTenthIsTooMany) {
  auto name = [](int i) { return formatMessage("f%ld.s", {i}); };
  for (int i = 0; i < 10; ++i) platform.addFile(name(i), "x");
  for (int i = 0; i < 9; ++i) ASSERT_EQ(openSource(c, name(i), 0, 0, 0), i + 1);
  EXPECT_TRUE(ended([&] { openSource(c, name(9), 0, 0, 0); }));
  EXPECT_NE(platform.console().find("Error   2317  (0,0)      Too many files open"), std::string::npos);
}

TEST_F(ReaderTest, AFileIncludedTwiceGetsTwoFileNumbers) {
  platform.addFile("main.s", "ab");
  platform.addFile("inc.s", "i");
  openSource(c, "main.s", 0, 0, 0);
  openSource(c, "inc.s", 0, 1, 1);
  // Consumes the only character, which pops the file and frees its slot. The second opening still
  // gets a new file number, since that is the position in the growing name list: 0, 1, then 2.
  nextChar(c);
  openSource(c, "inc.s", 0, 1, 2);
  EXPECT_EQ(c.reader.current->fileIndex, 2);
  EXPECT_EQ(c.reader.includedFiles.size(), 3u);
}

TEST_F(ReaderTest, AMissingFileIsFatalAtThePositionOfItsInclude) {
  platform.addFile("main.s", "ab");
  openSource(c, "main.s", 0, 0, 0);
  EXPECT_TRUE(ended([&] { openSource(c, "none.s", 0, 4, 10); }));
  EXPECT_EQ(platform.console(), "Error   2305  (4,10)     Error opening file 'none.s'\n");
}

TEST_F(ReaderTest, ReadLineTakesAtMostTheBufferAndConsumesTheLineEnd) {
  platform.addFile("list.txt", "one two\r\n\r\nthreefour\n");
  openSource(c, "list.txt", 0, 0, 0);
  std::string line;
  readLine(c, line, 254);
  EXPECT_EQ(line, "one two");
  readLine(c, line, 254);
  EXPECT_EQ(line, "");
  // A size of 6 allows 5 characters, so the line is cut after "three" with its line end unread,
  // and the next call goes on with "four".
  readLine(c, line, 6);
  EXPECT_EQ(line, "three");
  readLine(c, line, 6);
  EXPECT_EQ(line, "four");
  readLine(c, line, 6);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(c.reader.current->atEnd);
}

TEST_F(ReaderTest, SiModeFollowsEachFilesExtension) {
  platform.addFile("main.s", "ab");
  platform.addFile("util.SI", "u");
  openSource(c, "main.s", 0, 0, 0);
  EXPECT_FALSE(c.options.siMode);
  openSource(c, "util.SI", 0, 1, 1);
  EXPECT_TRUE(c.options.siMode);
  // Passing the last character pops the included file, which brings back the mode saved when it
  // was opened.
  nextChar(c);
  EXPECT_FALSE(c.options.siMode);
}

}  // namespace
}  // namespace orc
