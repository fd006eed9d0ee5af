#pragma once
// Directives: `#` followed directly by a directive name. The parsers meet
// TK_HASH wherever a statement or a top-level item may stand and hand over
// here; the directives' constant expressions go through the expression
// compiler below. There is no text substitution: `#define` declares an integer
// constant, and the conditionals test the identifier table, the file system
// or a constant expression and skip the tokens of a false branch.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orc {

// The directive names, matched as whole words without regard to case; a
// directive's number is its position here. The editor word lists are made
// from this table too.
inline constexpr std::string_view kDirectiveNames[] = {
    "include", "define", "ifdef", "ifndef", "ifexist", "ifnexist", "if",
    "else",    "endif",  "error", "warning", "warn",   "message",
};

struct Compiler;
struct Symbol;

struct PreprocessorState {
  // Conditionals open, whether their first branch or their #else branch is
  // being compiled. It runs across include files: a conditional opened in an
  // included file may be closed in the file that included it.
  int ifDepth = 0;
};

// Called with TK_HASH current and the character after the '#' unread:
// processes one directive and returns with the token after it current (for
// #include, the first token of the included file).
void handleDirective(Compiler& c);

// Skips tokens up to the matching #endif or, with `stopAtElse`, up to a
// matching #else, and makes the token after that directive current. `line`
// and `column` are those of the '#' that began the conditional, for the
// end-of-file message.
void skipBranch(Compiler& c, int line, int column, bool stopAtElse);

// fileName -> string | '[' string ']'
// The operand of #include, #ifexist and #ifnexist, starting at the current
// token; the bracket form is relative to the main source file's directory.
// Leaves the string (or the ']') current. Without a string: message 322 when
// `required`, otherwise false.
bool readFileName(Compiler& c, std::string& name, bool required);

// warningSwitch -> '#warning' name constantExpression
// Entered with the directive name read: the named note or warning is
// switched off by a value of 0 and on by any other value.
void setWarningParameter(Compiler& c);

// The constant expression of #if, #define and #warning, starting at the
// current token; leaves the token after it current. It is compiled by the
// expression compiler's constant path (compileConstantInt), which discards
// the code again. A value that is not constant is message 211 and counts as
// 0.
int32_t evaluateDirectiveExpression(Compiler& c);

}  // namespace orc
