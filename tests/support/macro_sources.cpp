/*
 * Builds pseudo-random macro sources from a seed and makes small line-based changes to a given
 * source. randomMacroSource drives one SourceMaker, whose items append text to a shared stream and
 * record some of their names; later text draws on the recorded names, so references point
 * backwards. mutatedSource works on plain lines and knows nothing of the language.
 */
#include "support/macro_sources.h"

#include <random>
#include <sstream>
#include <vector>

namespace orc {
namespace {

// The state of one source while it is written. The lists start empty and pick needs at least one
// name, so each use of pick is guarded by a test for an empty list.
struct SourceMaker {
  std::mt19937 random;
  std::ostringstream out;
  std::vector<std::string> procedures;  // defined so far, without parameters
  std::vector<std::string> menus;
  std::vector<std::string> globals;     // integer variables
  std::vector<std::string> blocks;      // data blocks
  int serial = 0;

  // Gives 0 to n - 1. n must be above 0, because it is the divisor.
  int below(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
  // One counter serves all stems, so the number alone makes a name unique: Proc1 may be followed
  // by Menu2.
  std::string fresh(const char* stem) { return stem + std::to_string(++serial); }
  std::string pick(const std::vector<std::string>& names) { return names[static_cast<size_t>(below(static_cast<int>(names.size())))]; }
  std::string text() {
    // The bound drawn below must follow the number of entries. The last entry puts a single
    // backslash into the source.
    static const char* const kWords[] = {"alpha", "beta", "a longer line of text", "", "x", "it's \\ & more"};
    return std::string("\"") + kWords[below(6)] + "\"";
  }
  std::string integer() {
    static const char* const kValues[] = {"0", "1", "151", "-1", "255", "65535", "2147483647", "32768"};
    return kValues[below(8)];
  }
  // Each case that needs a recorded name has a fallback that needs none, so a call can be written
  // before anything is defined. Once count1 is recorded, case 3 can give "count1 = count1 + 151".
  std::string call() {
    switch (below(6)) {
      case 0: return procedures.empty() ? "Up()" : pick(procedures) + "()";
      case 1: return menus.empty() ? "Down()" : pick(menus) + "()";
      case 2: return "Message(" + text() + ")";
      case 3: return globals.empty() ? "Left()" : pick(globals) + " = " + pick(globals) + " + " + integer();
      case 4: return procedures.empty() ? "Right()" : "Hook(_IDLE_, " + pick(procedures) + ")";
      default: return blocks.empty() ? "BegLine()" : "InsertData(" + pick(blocks) + ")";
    }
  }
  // Writes one to four statements and calls itself for nested bodies. They use `n`, which the
  // callers declare before the first call at depth 1.
  void statements(int depth) {
    int count = 1 + below(4);
    for (int i = 0; i < count; ++i) {
      std::string pad(2 * static_cast<size_t>(depth), ' ');
      // Ends the recursion: beyond depth 2 only plain calls are written. A case passes depth + 2,
      // so one at depth 2 has bodies at depth 4, the deepest there are.
      int kind = depth > 2 ? 0 : below(7);
      if (kind == 1) {
        out << pad << "if n > " << integer() << "\n";
        statements(depth + 1);
        out << pad << "else\n";
        statements(depth + 1);
        out << pad << "endif\n";
      } else if (kind == 2) {
        out << pad << "while n < " << integer() << "\n" << pad << "  n = n + 1\n";
        statements(depth + 1);
        out << pad << "endwhile\n";
      } else if (kind == 3) {
        out << pad << "case n\n" << pad << "  when 1, 2\n";
        statements(depth + 2);
        out << pad << "  otherwise\n";
        statements(depth + 2);
        out << pad << "endcase\n";
      } else if (kind == 4) {
        out << pad << "return()\n";
      } else {
        out << pad << call() << "\n";
      }
    }
  }
  void procedure() {
    std::string name = fresh("Proc");
    out << (below(3) == 0 ? "public proc " : "proc ") << name << "()\n  integer n = 1\n  string s[20] = " << text() << "\n";
    statements(1);
    out << "end\n\n";
    // Recorded after the body is written, so that a procedure's own body cannot name it.
    procedures.push_back(name);
  }
  void menu() {
    std::string name = fresh("Menu");
    // The items of a bar call menus, so it needs one that is already recorded. The draw stands
    // first and is used up whether or not there is one.
    bool bar = below(4) == 0 && !menus.empty();
    out << (bar ? "menubar " : "menu ") << name << "()\n";
    // Writes no history line, a bare "history", or one with a value: 4 while there are no globals,
    // later the name of one.
    if (below(2) == 0) out << "  history" << (below(2) == 0 ? "" : globals.empty() ? " = 4" : " = " + pick(globals)) << "\n";
    int items = 1 + below(4);
    for (int i = 0; i < items; ++i) {
      if (bar) out << "  \"&" << i << "\", " << pick(menus) << "()\n";
      else out << "  \"&Item" << i << "\", " << call() << "\n";
    }
    out << "end\n\n";
    menus.push_back(name);
  }
  // Draws one of nine kinds. Integer variables, data blocks, menus and procedures record their
  // names for later use; the names made for strings, keydefs, "$" lines and dll procedures are not
  // referred to again.
  void item() {
    switch (below(9)) {
      case 0: {
        std::string name = fresh("count");
        out << "integer " << name << " = " << integer() << "\n";
        globals.push_back(name);
        break;
      }
      case 1: out << "string " << fresh("label") << "[" << 1 + below(255) << "] = " << text() << "\n"; break;
      case 2: menu(); break;
      case 3: out << "<F" << 1 + below(12) << "> " << call() << "\n"; break;
      case 4: out << "keydef " << fresh("Keys") << "\n  <Ctrl A> " << call() << "\n  <Ctrl K><B> " << call() << "\nend\n"; break;
      case 5: {
        std::string name = fresh("Text");
        out << "datadef " << name << "\n  " << text() << "\n  " << text() << "\nend\n";
        blocks.push_back(name);
        break;
      }
      case 6: out << "$ " << fresh("line") << "\n"; break;
      case 7: out << "dll \"kernel32\"\n  integer proc " << fresh("External") << "()\nend\n"; break;
      default: procedure();
    }
  }
};

}  // namespace

std::string randomMacroSource(uint32_t seed, int items) {
  SourceMaker m;
  m.random.seed(seed);
  for (int i = 0; i < items; ++i) m.item();
  // Main is written last, so its statements can draw on all the recorded names.
  m.out << "proc Main()\n  integer n = 1\n";
  m.statements(1);
  m.out << "end\n";
  return m.out.str();
}

std::string mutatedSource(const std::string& source, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> lines;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The remainders below need at least one line.
  if (lines.empty()) return source;
  static const char* const kWords[] = {"end", "public", "forward", "menu", "proc", "integer", "return", "(", ")",
                                       "\"", "<F1>", "history", "=", "0x8000", "_UI_MACRO_", "Hook"};
  int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes; ++i) {
    // Drawn afresh in each round, since an erase or insert changes the number of lines.
    size_t at = random() % lines.size();
    size_t other = random() % lines.size();
    switch (random() % 4) {
      case 0: lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 1: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[other]); break;
      case 2: std::swap(lines[at], lines[other]); break;
      default: {
        std::string& line = lines[at];
        // The cut lies before an existing character, so it may split a word: "proc" cut at 2 with
        // "end" becomes "pr end oc".
        size_t cut = line.empty() ? 0 : random() % line.size();
        line.insert(cut, std::string(" ") + kWords[random() % std::size(kWords)] + " ");
      }
    }
    // An erase may have taken the only line, and the next round would then divide by zero.
    if (lines.empty()) break;
  }
  std::string result;
  for (const std::string& line : lines) result += line + "\n";
  return result;
}

}  // namespace orc
