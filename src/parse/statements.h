#pragma once
// Statement lists: the bodies of procedures, key assignments and command-map
// entries, and the nested bodies of the control statements. Each statement
// is recognised by its first token and compiled at once; there are no
// separators, a statement ends where its syntax ends. Forward jumps go to
// placeholders that are bound when their target is reached.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orc {

struct Compiler;
struct Operand;

// statementList -> { statement }
// Compiles statements until the current token ends the list in the current
// compile context; the terminating token stays current.
void compileStatementList(Compiler& c);
// True when the current token ends a statement list in the current compile
// context.
bool isStatementListEnd(const Compiler& c);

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

}  // namespace orc
