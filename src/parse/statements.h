#pragma once
// Statement lists: the bodies of procedures, key assignments and command-map
// entries, and the nested bodies of the control statements. Each statement
// is recognised by its first token and compiled at once; there are no
// separators, a statement ends where its syntax ends. Forward jumps go to
// placeholders that are bound when their target is reached. Also here: the
// two expression forms that share the comparison scheme of `case`, `iif`
// and the `in` operator, and the debugger's line table.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orc {

struct Compiler;
struct Operand;

// One line of the debugger's line table: where a statement's code begins.
struct LineEntry {
  int32_t sourceRecord = 0;  // the included-file record of the statement's first token
  int32_t line = 0;
  int32_t codeOffset = 0;    // moves with the code when jumps are shortened or a FRAME is removed
};

// The line table grows by this many entries at a time.
inline constexpr size_t kLineEntryGrowth = 100;

struct StatementState {
  int listDepth = 0;  // statement lists being compiled, one inside the other
  // Something inside the `loop` being compiled leaves it: a `break` of that
  // loop itself, or a `return`, `halt` or `goto` anywhere inside it. A
  // `loop` whose body sets neither gets the note "Possibly infinite loop".
  bool exitTaken = false;
  // A `return`, `halt` or `goto` was compiled inside the innermost `loop`:
  // these leave every enclosing loop too, while a `break` leaves only its
  // own.
  bool bodyExitTaken = false;
  // The innermost loop around the current statement is a `loop`, so a
  // `break` here leaves it.
  bool inEndlessLoop = false;
  // Collected only under -v; the debugger-information writer reads them.
  std::vector<LineEntry> lineEntries;
  int32_t lineEntryCount = 0;
};

// statementList -> { statement }
// Compiles statements until the current token ends the list in the current
// compile context; the terminating token stays current.
void compileStatementList(Compiler& c);
// True when the current token ends a statement list in the current compile
// context.
bool isStatementListEnd(const Compiler& c);

// Under -v, appends a line entry for the current token at the current code
// position (statements, `until`, `when`, `otherwise`, procedure starts and
// ends). Nothing otherwise.
void addLineEntry(Compiler& c);

// The statement forms, each entered with its first token current and
// leaving the first token after it current.
// identifierStatement -> call | assignment | label ':'
void compileIdentifierStatement(Compiler& c);
// gotoStatement -> goto label
void compileGoto(Compiler& c);
// haltStatement -> halt
void compileHalt(Compiler& c);
// breakStatement -> break      continueStatement -> continue
void compileBreak(Compiler& c);
void compileContinue(Compiler& c);
// returnStatement -> return '(' [value] [',' statementList] ')'
// The cleanup list after the ',' exists in ".si" sources only.
void compileReturn(Compiler& c);
// ifStatement -> if condition statementList
//                { elseif condition statementList } [else statementList] endif
void compileIf(Compiler& c);
// whileStatement -> while condition statementList endwhile
void compileWhile(Compiler& c);
// repeatStatement -> repeat statementList until condition
void compileRepeat(Compiler& c);
// loopStatement -> loop statementList endloop
void compileLoop(Compiler& c);
// doStatement -> do count times statementList enddo
void compileDo(Compiler& c);
// forStatement -> for variable '=' start (to | downto) limit [by step]
//                 statementList endfor
void compileFor(Compiler& c);
// caseStatement -> case selector { when item {',' item} statementList }
//                  [otherwise statementList] endcase      item -> value ['..' value]
void compileCase(Compiler& c);

// iif -> iif '(' condition ',' expression ',' expression ')'
// As a statement or an operand, with `iif` current; the value is left in
// the accumulator. Returns the type of the result (that of its first
// branch).
int32_t compileIif(Compiler& c);
// membership -> expression in item {',' item}      item -> value ['..' value]
// With `in` current and the value of `left` in the accumulator; leaves 1 or
// 0 there, an integer truth value.
void compileIn(Compiler& c, const Operand& left);

}  // namespace orc
