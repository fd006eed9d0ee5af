// Random programs, compiled and run: a small generator writes well-typed
// integer and string expressions, and statement lists, the compiler compiles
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

// Checks two kinds of random program by building the source text and the expected result from the
// same random draws. For expressions, Generator returns Value pairs that hold source and result
// together, and checkProgram puts them into a Main. For statements, StatementGenerator builds a
// tree of Stmt and Expr that writeList prints and execute interprets. Both kinds pass through
// compileAndRun, and the printed output must equal the expected text. A seed fixes the sequence of
// draws, so adding, removing or reordering a draw changes the programs that existing seeds
// produce.
constexpr int kDefaultPrograms = 150;
constexpr int kCasesPerProgram = 30;
// Shorter than the longest initial text of s and t, which is 15 characters, so some assignments
// must cut their value.
constexpr int kStringCapacity = 12;

// An expression's source with the result it should have: number for integer expressions, text for
// string expressions. Code that builds a larger expression must combine both sides in step.
struct Value {
  std::string source;
  int32_t number = 0;
  std::string text;
  bool truth = false;  // the value is a comparison's 0 or 1
};

struct Generator {
  std::mt19937 random;
  // The position is the variable's name counted from 'a', so the values must be pushed in the
  // order a, b, c, d. This must be filled before integer() is called, since below() cannot take 0.
  std::vector<int32_t> ints;        // the values of a, b, c, d
  std::vector<std::string> texts;   // the values of s, t (capacity kStringCapacity)

  // A number from 0 to n - 1; n must be positive, because the remainder by zero is undefined.
  int below(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

  int32_t literal() {
    static constexpr int32_t kInteresting[] = {0, 1, -1, 2, 3, 7, -7, 31, 32, 33, 127, 128, -128, -129,
                                               255, 256, 32767, 32768, -32768, 65535, 2147483647,
                                               -2147483647 - 1, 100000, -5};
    // One literal in three is any 32-bit pattern. The rest come from the table, whose edge values
    // a uniform draw would hardly ever hit, such as 31, 32 and 33 on both sides of the limit in
    // shift().
    if (below(3) == 0) return static_cast<int32_t>(random());
    return kInteresting[below(static_cast<int>(std::size(kInteresting)))];
  }

  // Negative numbers get parentheses so that a sign or operator in front stays separate: negating
  // -7 gives -(-7), not --7. The smallest number is written as a subtraction because its digits
  // without the sign, 2147483648, exceed the largest 32-bit integer.
  static std::string numberSource(int32_t v) {
    if (v == -2147483647 - 1) return "(-2147483647 - 1)";
    return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
  }

  Value integer(int depth);
  Value string(int depth);
};

// Arithmetic goes through u() and back through s() because signed overflow is undefined in C++
// while unsigned arithmetic wraps. For example, s(u(2147483647) + u(1)) is -2147483648.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

// The quotient, or the remainder when asked: -7 and 2 give -3 and -1. Both special cases must come
// before the C++ operators, where a zero divisor and the smallest number divided by -1 are
// undefined. The latter wraps back to the smallest number, with remainder 0.
int32_t divide(int32_t a, int32_t b, bool remainder) {
  if (b == 0) return 0;
  if (a == -2147483647 - 1 && b == -1) return remainder ? 0 : a;
  return remainder ? a % b : a / b;
}

// A count of -1 becomes 4294967295 and so falls under the 32-or-more rule, which must be tested
// first because C++ leaves such shifts undefined. A left shift then gives 0, and a right shift
// gives 0 or -1 by the sign.
int32_t shift(int32_t a, int32_t count, bool left) {
  uint32_t n = u(count);
  if (left) return n >= 32 ? 0 : s(u(a) << n);
  if (n >= 32) return a < 0 ? -1 : 0;
  // Shifting the complement fills with sign bits without right-shifting a negative number: for -8
  // by 1, the complement 7 becomes 3, and its complement is -4.
  return a < 0 ? s(~(~u(a) >> n)) : s(u(a) >> n);
}

// Orders by the first differing byte, taken unsigned so that the result does not depend on whether
// char is signed. When one text begins the other, the shorter is less: "ab" comes before "abc".
int compare(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Draws both operands, then the operator. The whole expression is put in parentheses, so the value
// computed here does not depend on the compiler's precedence among binary operators.
Value binaryInteger(Generator& g, int depth) {
  static constexpr const char* kOperators[] = {"+", "-", "*", "/", "mod", "shl", "shr", "&", "|", "^",
                                               "<", ">", "<=", ">=", "==", "<>", "and", "or"};
  Value l = g.integer(depth - 1);
  Value r = g.integer(depth - 1);
  std::string op = kOperators[g.below(static_cast<int>(std::size(kOperators)))];
  int32_t a = l.number, b = r.number;
  Value v;
  v.source = "(" + l.source + " " + op + " " + r.source + ")";
  // The unsigned product keeps the low 32 bits: 65535 * 65537 is 4294967295, which becomes -1.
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

// The result has no parentheses of its own, so inside a larger expression the value assumes that
// the prefix operators bind tighter than the binary ones: (not a + b) is taken as (not a) + b.
Value unaryInteger(Generator& g, int depth) {
  Value x = g.integer(depth - 1);
  Value v;
  switch (g.below(6)) {
    // Negating through unsigned leaves the smallest number as it is, where a plain C++ minus would
    // overflow; abs below follows the same rule.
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

// Turns the three-way result of compare() into 0 or 1 for the chosen operator. This is how string
// expressions get inside integer ones.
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
  // At depth 0 only a literal or a variable can be chosen, which ends the recursion; each nested
  // call passes a smaller depth. Above that, two choices in seven are binary, two unary and one a
  // string comparison.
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

// Zero to five characters. The alphabet has no quote, backslash or newline, so the text can stand
// between quotes unescaped, and each printed case stays on one line.
std::string randomText(Generator& g) {
  std::string text;
  int length = g.below(6);
  for (int i = 0; i < length; ++i) text += static_cast<char>("abcXYZ 01"[g.below(9)]);
  return text;
}

// Positions count from 1. A start outside the text or a count below 1 gives an empty string, and a
// count past the end is cut: slice("abc", 2, 5) is "bc". The test for start < 1 must come first,
// because a negative start would become huge as size_t.
std::string slice(const std::string& text, int32_t start, int32_t count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

// Literals and variables end the recursion at depth 0, as in integer(). Results are not cut to
// kStringCapacity, which applies only to what s and t store.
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
    // The two declarators are evaluated left to right, so a seed gives the same operands with
    // every compiler. As arguments of one call their order would be unspecified.
    Value l = string(depth - 1), r = string(depth - 1);
    v.source = "(" + l.source + " + " + r.source + ")";
    v.text = l.text + r.text;
  } else if (choice == 3) {
    int index = below(static_cast<int>(texts.size()));
    std::string name = index == 0 ? "s" : "t";
    const std::string& text = texts[static_cast<size_t>(index)];
    // Both numbers run from -1 to 6, so slices also start before the text, end before they start,
    // or run past a short text.
    int32_t start = below(8) - 1, other = below(8) - 1;
    switch (below(3)) {
      case 0: v.source = name + "[" + numberSource(start) + ":" + numberSource(other) + "]"; v.text = slice(text, start, other); break;
      // The second number is an inclusive end, so the count is end - start + 1: [2 .. 4] takes
      // three characters, and [4 .. 2] gives -1 and thus an empty string.
      case 1: v.source = name + "[" + numberSource(start) + " .. " + numberSource(other) + "]"; v.text = slice(text, start, other - start + 1); break;
      default: v.source = name + "[" + numberSource(start) + "]"; v.text = slice(text, start, 1);
    }
  } else if (choice == 4) {
    Value x = string(depth - 1);
    bool up = below(2) == 0;
    v.source = std::string(up ? "Upper(" : "Lower(") + x.source + ")";
    v.text = x.text;
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values other than EOF.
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

// Compiles a generated program and runs its Main; a compile that writes no
// file or a run that does not finish fails the test, naming the seed.
void compileAndRun(const std::string& source, uint32_t seed, RunOutcome& run) {
  // A fresh platform for each program, so a compiled file left by an earlier one cannot be
  // mistaken for this one's.
  MemoryPlatform platform;
  platform.addFile("/work/p.s", source);
  RunResult compile = runOrc(platform, {"-q", "p.s"});
  // A failed ASSERT returns from this function only, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE before they use `run`.
  ASSERT_TRUE(platform.hasFile("/work/p.mac")) << "seed " << seed << "\n" << compile.console << source;
  run = runCompiled(platform.fileContents("/work/p.mac"), RunOptions{});
  ASSERT_EQ(run.exitCode, kRunFinished) << "seed " << seed << ": " << run.error << "\n" << source;
}

// One program: locals set to random values, then kCasesPerProgram lines,
// each printing an integer or a string expression between brackets.
void checkProgram(uint32_t seed) {
  Generator g;
  g.random.seed(seed);
  // The header takes three source lines, and the assignments below take six more, one per
  // variable. The failure report counts on these nine lines before the first case.
  std::string source = "proc Main()\n  integer a, b, c, d\n  string s[" + std::to_string(kStringCapacity) +
                       "], t[" + std::to_string(kStringCapacity) + "]\n";
  for (int i = 0; i < 4; ++i) {
    g.ints.push_back(g.literal());
    source += "  " + std::string(1, static_cast<char>('a' + i)) + " = " + Generator::numberSource(g.ints.back()) + "\n";
  }
  for (const char* name : {"s", "t"}) {
    std::string text = randomText(g) + randomText(g) + randomText(g);
    source += std::string("  ") + name + " = \"" + text + "\"\n";
    // Keeps what the variable holds after the assignment, not what was assigned: a text of 14
    // characters is expected to lose its last two.
    g.texts.push_back(text.substr(0, kStringCapacity));
  }
  std::string expected;
  for (int i = 0; i < kCasesPerProgram; ++i) {
    bool number = g.below(3) != 0;
    Value v = number ? g.integer(3) : g.string(3);
    // The brackets make empty results and leading or trailing blanks visible in the output.
    source += "  WriteLine(\"[\", " + v.source + ", \"]\")\n";
    expected += '[';
    expected += number ? std::to_string(v.number) : v.text;
    expected += "]\n";
  }
  source += "end\n";
  RunOutcome run;
  ASSERT_NO_FATAL_FAILURE(compileAndRun(source, seed, run));
  if (run.output == expected) return;
  // Name the first line that differs, with its source.
  size_t line = 0, at = 0;
  // Counts the newlines in the part both texts share, which gives the index of the first differing
  // case, since each case prints one line.
  while (at < expected.size() && at < run.output.size() && expected[at] == run.output[at])
    if (expected[at++] == '\n') ++line;
  std::string sourceLine;
  size_t from = 0;
  // Moves to the start of source line `line` + 9, counted from 0: for case 0 it passes nine
  // newlines, and the tenth line is the first WriteLine.
  for (size_t n = 0; n < line + 9; ++n) from = source.find('\n', from) + 1;
  sourceLine = source.substr(from, source.find('\n', from) - from);
  FAIL() << "seed " << seed << ", case " << line + 1 << ": " << sourceLine << "\nexpected\n" << expected
         << "printed\n" << run.output;
}

TEST(RunProperty, RandomExpressionsPrintWhatTheyMean) {
  const char* first = std::getenv("ORC_PROPERTY_SEED");
  uint32_t seed = first != nullptr ? static_cast<uint32_t>(std::atoi(first)) : 1;
  int programs = programCount();
  // Stops at the first failing program. Seeds are consecutive, so setting ORC_PROPERTY_SEED to the
  // reported seed makes that program the first one run.
  for (int i = 0; i < programs && !HasFatalFailure() && !HasFailure(); ++i) checkProgram(seed + static_cast<uint32_t>(i));
}

// Statement lists: integer assignments, if/else, for loops with continue and
// break, do n times, case, and prints, over the variables a..d and the loop
// counters i0..i2. Generated as a small tree, printed as source and
// executed by the test's own interpreter.
struct Expr {
  std::string op;                 // "" literal, "v" variable, else the operator
  // The number itself for a literal, the index passed to varName for a variable; operators do not
  // use it.
  int32_t value = 0;
  // Empty for leaves, one part for a unary operator, two for a binary one. The size is what tells
  // the two meanings of "-" apart.
  std::vector<Expr> parts;
};

// One node for all kinds of statement; `kind` decides which fields count. writeStatement and
// executeStatement must give each kind the same meaning, so a new kind needs a case in both.
struct Stmt {
  enum Kind { assign, print, branch, forLoop, doTimes, caseOf, breakIf, continueIf } kind = assign;
  int target = 0;                 // assign, print: the variable; forLoop: the counter
  Expr expr;                      // value, condition, count, selector
  int32_t low = 0, high = 0;      // forLoop bounds
  std::vector<Stmt> body, other;  // branch: then/else; caseOf: when 1 / otherwise
};

constexpr int kVariables = 4;     // a..d, then the counters i0..i2 at 4..6

// Index 2 is c and index 5 is i1. The same index selects the value in `vars`.
std::string varName(int index) {
  return index < kVariables ? std::string(1, static_cast<char>('a' + index)) : "i" + std::to_string(index - kVariables);
}

struct StatementGenerator {
  std::mt19937 random;
  int below(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

  // `counters` is the number of enclosing for loops. Only their counters can be read, so the test
  // does not depend on what a counter holds after its loop ends.
  Expr expr(int depth, int counters) {
    static constexpr const char* kBinary[] = {"+", "-", "*", "/", "mod", "&", "|", "^", "shl", "shr",
                                              "<", ">", "<=", ">=", "==", "<>", "and", "or"};
    int choice = depth <= 0 ? below(2) : below(5);
    Expr e;
    if (choice == 0) {
      static constexpr int32_t kSmall[] = {0, 1, 2, 3, 5, 7, 100, -1, -3, 65536, 2147483647};
      e.value = below(3) == 0 ? static_cast<int32_t>(random()) : kSmall[below(static_cast<int>(std::size(kSmall)))];
    } else if (choice == 1) {
      e.op = "v";
      e.value = below(kVariables + counters);
    } else if (choice <= 3) {
      e.op = kBinary[below(static_cast<int>(std::size(kBinary)))];
      // A braced list evaluates its elements left to right, which keeps the tree for a seed the
      // same across compilers.
      e.parts = {expr(depth - 1, counters), expr(depth - 1, counters)};
    } else {
      // "!" is only the tree's mark for logical not; exprSource writes it as the word.
      e.op = std::string("-~!").substr(static_cast<size_t>(below(3)), 1);
      e.parts = {expr(depth - 1, counters)};
    }
    return e;
  }

  // `loop`: 0 outside loops, 1 in a for body, 2 in a do body. A continue
  // in a do body restarts the body without counting down, so the
  // generator keeps continue to for bodies, where it cannot spin.
  std::vector<Stmt> list(int depth, int counters, int loop) {
    std::vector<Stmt> out;
    for (int n = 1 + below(4); n > 0; --n) out.push_back(statement(depth, counters, loop));
    return out;
  }

  Stmt statement(int depth, int counters, int loop) {
    Stmt st;
    // At depth 0 only assign and print remain, which ends the nesting. Otherwise the range opens
    // choices from the end of the switch: six outside loops, seven in a do body, which adds break,
    // and eight in a for body, which adds continue as well.
    int choice = depth <= 0 ? below(2) : below(loop == 0 ? 6 : loop == 1 ? 8 : 7);
    st.expr = expr(2, counters);
    switch (choice) {
      // Only a to d are assigned, not the counters, so a body cannot keep its own for loop from
      // ending.
      case 0: st.kind = Stmt::assign; st.target = below(kVariables); break;
      case 1: st.kind = Stmt::print; st.target = below(kVariables + counters); break;
      case 2:
        st.kind = Stmt::branch;
        // `loop` is passed on unchanged, because a break or continue inside a branch or a case
        // acts on the loop around it.
        st.body = list(depth - 1, counters, loop);
        if (below(2) == 0) st.other = list(depth - 1, counters, loop);
        break;
      case 3:
        // Only i0 to i2 are declared, and each nested for takes the next one. A fourth level would
        // become a do loop instead.
        if (counters < 3) {
          st.kind = Stmt::forLoop;
          st.target = kVariables + counters;
          st.low = below(4) - 1;
          // From low - 1 to low + 3, which gives 0 to 4 passes; the lowest choice tests a loop
          // whose body must not run.
          st.high = st.low + below(5) - 1;
          st.body = list(depth - 1, counters + 1, 1);
          break;
        }
        [[fallthrough]];
      case 4: st.kind = Stmt::doTimes; st.body = list(depth - 1, counters, 2); break;
      case 5:
        st.kind = Stmt::caseOf;
        st.body = list(depth - 1, counters, loop);
        st.other = list(depth - 1, counters, loop);
        break;
      case 6: st.kind = Stmt::breakIf; break;
      default: st.kind = Stmt::continueIf;
    }
    return st;
  }
};

// Writes full parentheses around binary expressions and unary operands, so the source keeps the
// tree's shape.
std::string exprSource(const Expr& e) {
  if (e.op.empty()) return Generator::numberSource(e.value);
  if (e.op == "v") return varName(e.value);
  if (e.parts.size() == 1) return (e.op == "!" ? "not " : e.op) + ("(" + exprSource(e.parts[0]) + ")");
  return "(" + exprSource(e.parts[0]) + " " + e.op + " " + exprSource(e.parts[1]) + ")";
}

// Computes the tree with the same divide, shift and wrapping helpers as the expression test. Both
// operands are evaluated even for "and" and "or", which is harmless because expressions change
// nothing.
int32_t evaluate(const Expr& e, const std::vector<int32_t>& vars) {
  if (e.op.empty()) return e.value;
  if (e.op == "v") return vars[static_cast<size_t>(e.value)];
  int32_t a = evaluate(e.parts[0], vars);
  if (e.parts.size() == 1) return e.op == "-" ? s(0u - u(a)) : e.op == "~" ? ~a : a == 0;
  int32_t b = evaluate(e.parts[1], vars);
  const std::string& op = e.op;
  if (op == "+") return s(u(a) + u(b));
  if (op == "-") return s(u(a) - u(b));
  if (op == "*") return s(u(a) * u(b));
  if (op == "/" || op == "mod") return divide(a, b, op == "mod");
  if (op == "shl" || op == "shr") return shift(a, b, op == "shl");
  if (op == "&") return a & b;
  if (op == "|") return a | b;
  if (op == "^") return a ^ b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "==") return a == b;
  if (op == "<>") return a != b;
  if (op == "and") return a != 0 && b != 0;
  return a != 0 || b != 0;
}

// Declared ahead because writeStatement and writeList call each other for nested bodies.
void writeList(const std::vector<Stmt>& list, int indent, std::string& out);

void writeStatement(const Stmt& st, int indent, std::string& out) {
  std::string pad(static_cast<size_t>(indent), ' ');
  std::string e = exprSource(st.expr);
  switch (st.kind) {
    case Stmt::assign: out += pad + varName(st.target) + " = " + e + "\n"; break;
    case Stmt::print: out += pad + "WriteLine(\"" + varName(st.target) + "=\", " + varName(st.target) + ")\n"; break;
    case Stmt::branch:
      out += pad + "if " + e + "\n";
      writeList(st.body, indent + 2, out);
      if (!st.other.empty()) {
        out += pad + "else\n";
        writeList(st.other, indent + 2, out);
      }
      out += pad + "endif\n";
      break;
    case Stmt::forLoop:
      out += pad + "for " + varName(st.target) + " = " + Generator::numberSource(st.low) + " to " +
             Generator::numberSource(st.high) + "\n";
      writeList(st.body, indent + 2, out);
      out += pad + "endfor\n";
      break;
    case Stmt::doTimes:
      // The mask keeps the count between 0 and 3 whatever the expression gives: 6 runs twice, -1
      // three times. executeStatement must apply the same mask.
      out += pad + "do " + e + " & 3 times\n";
      writeList(st.body, indent + 2, out);
      out += pad + "enddo\n";
      break;
    case Stmt::caseOf:
      // The masked selector is 0 to 3, so 1 and 3 take the first body, 0 and 2 the other.
      out += pad + "case " + e + " & 3\n" + pad + "  when 1, 3\n";
      writeList(st.body, indent + 4, out);
      out += pad + "  otherwise\n";
      writeList(st.other, indent + 4, out);
      out += pad + "endcase\n";
      break;
    case Stmt::breakIf: out += pad + "if " + e + "\n" + pad + "  break\n" + pad + "endif\n"; break;
    case Stmt::continueIf: out += pad + "if " + e + "\n" + pad + "  continue\n" + pad + "endif\n"; break;
  }
}

void writeList(const std::vector<Stmt>& list, int indent, std::string& out) {
  for (const Stmt& st : list) writeStatement(st, indent, out);
}

// How a statement or list ended. Anything but `next` stops the lists around it until a loop takes
// it up.
enum class Flow { next, breakLoop, continueLoop };

Flow execute(const std::vector<Stmt>& list, std::vector<int32_t>& vars, std::string& out);

// One pass of a loop body; false when the body broke out of the loop.
bool loopPass(const std::vector<Stmt>& body, std::vector<int32_t>& vars, std::string& out) {
  // A continue also ends the body early, but it returns true here, so the loop goes on to its next
  // pass.
  return execute(body, vars, out) != Flow::breakLoop;
}

Flow executeStatement(const Stmt& st, std::vector<int32_t>& vars, std::string& out) {
  // Evaluated once, before any body runs, so a do count or case selector does not change when the
  // body assigns the variables it was computed from.
  int32_t value = evaluate(st.expr, vars);
  switch (st.kind) {
    case Stmt::assign: vars[static_cast<size_t>(st.target)] = value; break;
    case Stmt::print: out += varName(st.target) + "=" + std::to_string(vars[static_cast<size_t>(st.target)]) + "\n"; break;
    // The flow of the chosen body is returned as it is, so a break inside it reaches the enclosing
    // loop. An absent else is an empty list and gives `next`.
    case Stmt::branch: return execute(value != 0 ? st.body : st.other, vars, out);
    case Stmt::forLoop: {
      // A reference into `vars`, so the body reads the current counter. It stays valid because
      // `vars` is not resized during execution.
      int32_t& counter = vars[static_cast<size_t>(st.target)];
      for (counter = st.low; counter <= st.high; ++counter)
        if (!loopPass(st.body, vars, out)) break;
      break;
    }
    case Stmt::doTimes:
      for (int32_t n = value & 3; n > 0; --n)
        if (!loopPass(st.body, vars, out)) break;
      break;
    case Stmt::caseOf: {
      int32_t selector = value & 3;
      return execute(selector == 1 || selector == 3 ? st.body : st.other, vars, out);
    }
    case Stmt::breakIf: return value != 0 ? Flow::breakLoop : Flow::next;
    case Stmt::continueIf: return value != 0 ? Flow::continueLoop : Flow::next;
  }
  return Flow::next;
}

// Runs statements in order and leaves the rest out as soon as one breaks or continues.
Flow execute(const std::vector<Stmt>& list, std::vector<int32_t>& vars, std::string& out) {
  for (const Stmt& st : list) {
    Flow flow = executeStatement(st, vars, out);
    if (flow != Flow::next) return flow;
  }
  return Flow::next;
}

void checkStatements(uint32_t seed) {
  StatementGenerator g;
  g.random.seed(seed);
  std::vector<int32_t> vars(kVariables + 3, 0);
  std::string source = "proc Main()\n  integer a, b, c, d, i0, i1, i2\n";
  for (int i = 0; i < kVariables; ++i) {
    // Small starting values, from -10 to 10.
    vars[static_cast<size_t>(i)] = static_cast<int32_t>(g.random() % 21) - 10;
    source += "  " + varName(i) + " = " + Generator::numberSource(vars[static_cast<size_t>(i)]) + "\n";
  }
  source += "  i0 = 0\n  i1 = 0\n  i2 = 0\n";
  std::vector<Stmt> program = g.list(3, 0, 0);
  // Printing a to d at the end exposes a wrong final value even when the random statements print
  // nothing. The prints join the tree, so both the source and the interpreter get them. The
  // initialiser is positional and must follow the field order of Stmt.
  for (int i = 0; i < kVariables; ++i) program.push_back(Stmt{Stmt::print, i, Expr{}, 0, 0, {}, {}});
  writeList(program, 2, source);
  source += "end\n";
  std::string expected;
  // The result can be dropped, because the generator places no break or continue outside a loop.
  execute(program, vars, expected);
  RunOutcome run;
  ASSERT_NO_FATAL_FAILURE(compileAndRun(source, seed, run));
  ASSERT_EQ(run.output, expected) << "seed " << seed << "\n" << source;
}

TEST(RunProperty, RandomStatementListsRunAsTheyRead) {
  const char* first = std::getenv("ORC_PROPERTY_SEED");
  uint32_t seed = first != nullptr ? static_cast<uint32_t>(std::atoi(first)) : 1;
  int programs = programCount() * 2;
  for (int i = 0; i < programs && !HasFatalFailure(); ++i) checkStatements(seed + static_cast<uint32_t>(i));
}

}  // namespace
}  // namespace orc
