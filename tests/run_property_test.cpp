// Random programs, compiled and run: a small generator writes well-typed
// integer and string expressions and statement lists, the compiler compiles
// them, orcrun runs them, and what they print is compared with this test's
// own evaluation of the same text. The evaluator knows the language's rules
// (32-bit wrapping, division truncated toward zero with 0 for a zero
// divisor, shifts by counts taken unsigned, truth values 0 or 1, capacities
// of string variables, slices counted from 1) and nothing of the compiler.
// ORC_PROPERTY_PROGRAMS sets the number of programs (each with many cases)
// for longer runs by hand; ORC_PROPERTY_SEED the first seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

constexpr int kDefaultPrograms = 150;
constexpr int kCasesPerProgram = 30;
constexpr int kStringCapacity = 12;

struct Value {
  std::string source;
  int32_t number = 0;
  std::string text;
  bool truth = false;  // the value is a comparison's 0 or 1
};

struct Generator {
  std::mt19937 random;
  std::vector<int32_t> ints;        // the values of a, b, c, d
  std::vector<std::string> texts;   // the values of s, t (capacity kStringCapacity)

  int below(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

  int32_t literal() {
    static constexpr int32_t kInteresting[] = {0, 1, -1, 2, 3, 7, -7, 31, 32, 33, 127, 128, -128, -129,
                                               255, 256, 32767, 32768, -32768, 65535, 2147483647,
                                               -2147483647 - 1, 100000, -5};
    if (below(3) == 0) return static_cast<int32_t>(random());
    return kInteresting[below(static_cast<int>(std::size(kInteresting)))];
  }

  static std::string numberSource(int32_t v) {
    if (v == -2147483647 - 1) return "(-2147483647 - 1)";
    return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
  }

  Value integer(int depth);
  Value string(int depth);
};

uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

int32_t divide(int32_t a, int32_t b, bool remainder) {
  if (b == 0) return 0;
  if (a == -2147483647 - 1 && b == -1) return remainder ? 0 : a;
  return remainder ? a % b : a / b;
}

int32_t shift(int32_t a, int32_t count, bool left) {
  uint32_t n = u(count);
  if (left) return n >= 32 ? 0 : s(u(a) << n);
  if (n >= 32) return a < 0 ? -1 : 0;
  return a < 0 ? s(~(~u(a) >> n)) : s(u(a) >> n);
}

int compare(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

Value binaryInteger(Generator& g, int depth) {
  static constexpr const char* kOperators[] = {"+", "-", "*", "/", "mod", "shl", "shr", "&", "|", "^",
                                               "<", ">", "<=", ">=", "==", "<>", "and", "or"};
  Value l = g.integer(depth - 1);
  Value r = g.integer(depth - 1);
  std::string op = kOperators[g.below(static_cast<int>(std::size(kOperators)))];
  int32_t a = l.number, b = r.number;
  Value v;
  v.source = "(" + l.source + " " + op + " " + r.source + ")";
  if (op == "+") v.number = s(u(a) + u(b));
  else if (op == "-") v.number = s(u(a) - u(b));
  else if (op == "*") v.number = s(u(a) * u(b));
  else if (op == "/" || op == "mod") v.number = divide(a, b, op == "mod");
  else if (op == "shl" || op == "shr") v.number = shift(a, b, op == "shl");
  else if (op == "&") v.number = a & b;
  else if (op == "|") v.number = a | b;
  else if (op == "^") v.number = a ^ b;
  else {
    v.truth = true;
    if (op == "<") v.number = a < b;
    else if (op == ">") v.number = a > b;
    else if (op == "<=") v.number = a <= b;
    else if (op == ">=") v.number = a >= b;
    else if (op == "==") v.number = a == b;
    else if (op == "<>") v.number = a != b;
    else if (op == "and") v.number = a != 0 && b != 0;
    else v.number = a != 0 || b != 0;
  }
  return v;
}

Value unaryInteger(Generator& g, int depth) {
  Value x = g.integer(depth - 1);
  Value v;
  switch (g.below(6)) {
    case 0: v.source = "-" + x.source; v.number = s(0u - u(x.number)); break;
    case 1: v.source = "~" + x.source; v.number = ~x.number; break;
    case 2: v.source = "not " + x.source; v.number = x.number == 0; v.truth = true; break;
    case 3: v.source = "abs(" + x.source + ")"; v.number = x.number < 0 ? s(0u - u(x.number)) : x.number; break;
    case 4: {
      Value y = g.integer(depth - 1);
      bool isMin = g.below(2) == 0;
      v.source = std::string(isMin ? "min(" : "max(") + x.source + ", " + y.source + ")";
      v.number = isMin ? std::min(x.number, y.number) : std::max(x.number, y.number);
      break;
    }
    default: {
      Value t = g.string(depth - 1);
      v.source = "Length(" + t.source + ")";
      v.number = static_cast<int32_t>(t.text.size());
    }
  }
  return v;
}

Value stringComparison(Generator& g, int depth) {
  static constexpr const char* kOperators[] = {"<", ">", "<=", ">=", "==", "<>"};
  Value l = g.string(depth - 1);
  Value r = g.string(depth - 1);
  std::string op = kOperators[g.below(6)];
  int order = compare(l.text, r.text);
  Value v;
  v.truth = true;
  v.source = "(" + l.source + " " + op + " " + r.source + ")";
  v.number = op == "<" ? order < 0 : op == ">" ? order > 0 : op == "<=" ? order <= 0 : op == ">=" ? order >= 0
           : op == "==" ? order == 0 : order != 0;
  return v;
}

Value Generator::integer(int depth) {
  int choice = depth <= 0 ? below(2) : below(7);
  Value v;
  if (choice == 0) {
    v.number = literal();
    v.source = numberSource(v.number);
  } else if (choice == 1) {
    int index = below(static_cast<int>(ints.size()));
    v.number = ints[static_cast<size_t>(index)];
    v.source = std::string(1, static_cast<char>('a' + index));
  } else if (choice <= 3) {
    v = binaryInteger(*this, depth);
  } else if (choice <= 5) {
    v = unaryInteger(*this, depth);
  } else {
    v = stringComparison(*this, depth);
  }
  return v;
}

std::string randomText(Generator& g) {
  std::string text;
  int length = g.below(6);
  for (int i = 0; i < length; ++i) text += static_cast<char>("abcXYZ 01"[g.below(9)]);
  return text;
}

std::string slice(const std::string& text, int32_t start, int32_t count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

Value Generator::string(int depth) {
  int choice = depth <= 0 ? below(2) : below(6);
  Value v;
  if (choice == 0) {
    v.text = randomText(*this);
    v.source = "\"" + v.text + "\"";
  } else if (choice == 1) {
    int index = below(static_cast<int>(texts.size()));
    v.text = texts[static_cast<size_t>(index)];
    v.source = index == 0 ? "s" : "t";
  } else if (choice == 2) {
    Value l = string(depth - 1), r = string(depth - 1);
    v.source = "(" + l.source + " + " + r.source + ")";
    v.text = l.text + r.text;
  } else if (choice == 3) {
    int index = below(static_cast<int>(texts.size()));
    std::string name = index == 0 ? "s" : "t";
    const std::string& text = texts[static_cast<size_t>(index)];
    int32_t start = below(8) - 1, other = below(8) - 1;
    switch (below(3)) {
      case 0: v.source = name + "[" + numberSource(start) + ":" + numberSource(other) + "]"; v.text = slice(text, start, other); break;
      case 1: v.source = name + "[" + numberSource(start) + " .. " + numberSource(other) + "]"; v.text = slice(text, start, other - start + 1); break;
      default: v.source = name + "[" + numberSource(start) + "]"; v.text = slice(text, start, 1);
    }
  } else if (choice == 4) {
    Value x = string(depth - 1);
    bool up = below(2) == 0;
    v.source = std::string(up ? "Upper(" : "Lower(") + x.source + ")";
    v.text = x.text;
    for (char& ch : v.text) ch = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(ch)) : std::tolower(static_cast<unsigned char>(ch)));
  } else {
    Value n = integer(depth - 1);
    v.source = "Str(" + n.source + ")";
    v.text = std::to_string(n.number);
  }
  return v;
}

int programCount() {
  const char* value = std::getenv("ORC_PROPERTY_PROGRAMS");
  return value != nullptr ? std::atoi(value) : kDefaultPrograms;
}

// One program: locals set to random values, then kCasesPerProgram lines,
// each printing an integer or a string expression between brackets.
void checkProgram(uint32_t seed) {
  Generator g;
  g.random.seed(seed);
  std::string source = "proc Main()\n  integer a, b, c, d\n  string s[" + std::to_string(kStringCapacity) +
                       "], t[" + std::to_string(kStringCapacity) + "]\n";
  for (int i = 0; i < 4; ++i) {
    g.ints.push_back(g.literal());
    source += "  " + std::string(1, static_cast<char>('a' + i)) + " = " + Generator::numberSource(g.ints.back()) + "\n";
  }
  for (const char* name : {"s", "t"}) {
    std::string text = randomText(g) + randomText(g) + randomText(g);
    source += std::string("  ") + name + " = \"" + text + "\"\n";
    g.texts.push_back(text.substr(0, kStringCapacity));
  }
  std::string expected;
  for (int i = 0; i < kCasesPerProgram; ++i) {
    bool number = g.below(3) != 0;
    Value v = number ? g.integer(3) : g.string(3);
    source += "  WriteLine(\"[\", " + v.source + ", \"]\")\n";
    expected += "[" + (number ? std::to_string(v.number) : v.text) + "]\n";
  }
  source += "end\n";
  MemoryPlatform platform;
  platform.addFile("/work/p.s", source);
  RunResult compile = runOrc(platform, {"-q", "p.s"});
  ASSERT_TRUE(platform.hasFile("/work/p.mac")) << "seed " << seed << "\n" << compile.console << source;
  RunOutcome run = runCompiled(platform.fileContents("/work/p.mac"), RunOptions{});
  ASSERT_EQ(run.exitCode, kRunFinished) << "seed " << seed << ": " << run.error << "\n" << source;
  if (run.output == expected) return;
  // Name the first line that differs, with its source.
  size_t line = 0, at = 0;
  while (at < expected.size() && at < run.output.size() && expected[at] == run.output[at])
    if (expected[at++] == '\n') ++line;
  std::string sourceLine;
  size_t from = 0;
  for (size_t n = 0; n < line + 9; ++n) from = source.find('\n', from) + 1;
  sourceLine = source.substr(from, source.find('\n', from) - from);
  FAIL() << "seed " << seed << ", case " << line + 1 << ": " << sourceLine << "\nexpected\n" << expected
         << "printed\n" << run.output;
}

TEST(RunProperty, RandomExpressionsPrintWhatTheyMean) {
  const char* first = std::getenv("ORC_PROPERTY_SEED");
  uint32_t seed = first != nullptr ? static_cast<uint32_t>(std::atoi(first)) : 1;
  int programs = programCount();
  for (int i = 0; i < programs && !HasFatalFailure() && !HasFailure(); ++i) checkProgram(seed + static_cast<uint32_t>(i));
}

}  // namespace
}  // namespace orc
