// Every recursive rule stops at kNestingLimit levels with one fatal message,
// at the token where the limit is passed, long before the stack would
// overflow: checked at the limit, one past it, and 100,000 levels deep on a
// 1 MB stack.
#include "lex/nesting.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/run_compiler.h"

namespace orc {
namespace {

// A construct nested `depth` times: before + open * depth + leaf + close *
// depth + after. The leaf is the first token of the innermost level.
struct NestedCase {
  const char* name;
  const char* before;
  const char* open;
  const char* leaf;
  const char* close;
  const char* after;
};

constexpr const char* kBody = "#warning InfiniteLoop 0\nproc Main()\n  integer i = 1\n";

const NestedCase kCases[] = {
    {"parentheses", "", "(", "1", ")", ""},
    {"unary minus", "", "- ", "1", "", ""},
    {"not", "", "not ", "i", "", ""},
    {"right operands", "", "i + (", "i", ")", ""},
    {"abs", "", "abs(", "i", ")", ""},
    {"iif", "", "iif(", "i", ", i, i)", ""},
    {"procedure call", "", "f(", "i", ")", ""},
    {"if", "", "if i ", "i = 1", " endif", ""},
    {"while", "", "while i ", "i = 1", " endwhile", ""},
    {"repeat", "", "repeat ", "i = 1", " until i", ""},
    {"loop", "", "loop ", "break", " endloop", ""},
    {"do", "", "do 2 times ", "i = 1", " enddo", ""},
    {"for", "", "for i = 1 to 2 ", "i = 1", " endfor", ""},
    {"#if condition", "#if ", "(", "1", ")", "\n#endif\n"},
    {"#define value", "#define x ", "(", "1", ")", "\n"},
};

bool isStatement(const NestedCase& nested) {
  std::string leaf = nested.leaf;
  return leaf == "i = 1" || leaf == "break";
}
bool isTopLevel(const NestedCase& nested) { return nested.before[0] == '#'; }

struct NestedSource {
  std::string text;
  int leafLine = 1;
  int leafColumn = 1;
};

NestedSource nestedSource(const NestedCase& nested, int depth) {
  NestedSource source;
  std::string& s = source.text;
  s = "integer proc f(integer x)\n  return(x)\nend\n";
  if (!isTopLevel(nested)) s += kBody;
  if (!isTopLevel(nested) && !isStatement(nested)) s += "  i = ";
  s += nested.before;
  for (int i = 0; i < depth; ++i) s += nested.open;
  size_t lineStart = s.rfind('\n') + 1;
  for (char ch : s) source.leafLine += ch == '\n';
  source.leafColumn = static_cast<int>(s.size() - lineStart) + 1;
  s += nested.leaf;
  for (int i = 0; i < depth; ++i) s += nested.close;
  s += nested.after;
  if (!isTopLevel(nested)) s += "\nend\n";
  return source;
}

RunResult compileNested(const NestedCase& nested, int depth) {
  MemoryPlatform platform;
  platform.addFile("nested.s", nestedSource(nested, depth).text);
  return runOrc(platform, {"-q", "nested.s"});
}

std::string tooDeepLine(const NestedSource& source) {
  std::string position = " (" + std::to_string(source.leafLine) + "," + std::to_string(source.leafColumn) + ")";
  position.resize(12, ' ');
  return "Error   2351 " + position + "Nesting too deep (more than 256 levels)\n";
}

TEST(Nesting, EveryRecursiveRuleTakesTheLimitAndStopsOnePastIt) {
  for (const NestedCase& nested : kCases) {
    RunResult atLimit = compileNested(nested, kNestingLimit);
    EXPECT_NE(atLimit.exitCode, 2) << nested.name << "\n" << atLimit.console;
    EXPECT_EQ(atLimit.console.find("Nesting too deep"), std::string::npos) << nested.name;
    RunResult past = compileNested(nested, kNestingLimit + 1);
    EXPECT_EQ(past.exitCode, 2) << nested.name;
    EXPECT_NE(past.console.find(tooDeepLine(nestedSource(nested, kNestingLimit + 1))), std::string::npos)
        << nested.name << "\n" << past.console;
  }
}

// In a child whose stack may grow to 1 MB only; prints the console to
// standard error and exits with the compile's exit code.
[[noreturn]] void compileOnSmallStack(const std::string& text) {
  rlimit limit{1 << 20, 1 << 20};
  setrlimit(RLIMIT_STACK, &limit);
  MemoryPlatform platform;
  platform.addFile("deep.s", text);
  RunResult result = runOrc(platform, {"-q", "deep.s"});
  std::fputs(result.console.c_str(), stderr);
  std::fflush(stderr);
  _exit(result.exitCode);
}

TEST(NestingDeathTest, A100000LevelNestOnA1MbStackEndsWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const NestedCase& nested : kCases) {
    std::string text = nestedSource(nested, 100000).text;
    EXPECT_EXIT(compileOnSmallStack(text), ::testing::ExitedWithCode(2), "Nesting too deep \\(more than 256 levels\\)")
        << nested.name;
  }
}

// A long elseif chain nests nothing: it is compiled in a loop, and ends only
// when the code buffer is full.
TEST(NestingDeathTest, ALongElseifChainOnA1MbStackFillsTheBufferWithoutCrashing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string text = std::string(kBody) + "  if i\n";
  for (int i = 0; i < 100000; ++i) text += "  elseif i\n";
  text += "  endif\nend\n";
  EXPECT_EXIT(compileOnSmallStack(text), ::testing::ExitedWithCode(2), "Macro too long");
}

}  // namespace
}  // namespace orc
