#pragma once
// Statement lists: the bodies of procedures, key assignments and command-map
// entries, and the nested bodies of the control statements.
namespace orc {

struct Compiler;

// statementList -> { statement }
// Compiles statements until the current token ends the list in the current
// compile context; the terminating token stays current.
void compileStatementList(Compiler& c);
// True when the current token ends a statement list in the current compile
// context.
bool isStatementListEnd(const Compiler& c);

}  // namespace orc
