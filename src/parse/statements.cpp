#include "parse/statements.h"

#include <new>
#include <string>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/comparisons.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "codegen/opcodes.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/nesting.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "parse/declarations.h"
#include "parse/labels.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/suggestions.h"

namespace orc {
namespace {

// Tokens that end a statement list in every context.
bool endsEveryList(int code) {
  switch (code) {
    case TK_ELSE: case TK_ELSEIF: case TK_ENDIF: case TK_ENDWHILE: case TK_UNTIL: case TK_ENDDO:
    case TK_ENDFOR: case TK_ENDCASE: case TK_ENDLOOP: case TK_WHEN: case TK_OTHERWISE: case TK_RPAREN:
    case TK_DLL: case TK_BINARY: case TK_EOF:
      return true;
    default:
      return false;
  }
}

// Tokens that start a top-level item and so end a key assignment's body.
// `cmdmap`, `register` and a `$` text line start no statement either: they
// end the body too, rather than being taken for a statement that is a
// syntax error.
bool startsTopLevelItem(int code) {
  switch (code) {
    case TK_MENU: case TK_MENUBAR: case TK_PROC: case TK_CONFIG: case TK_KEYDEF: case TK_PUBLIC:
    case TK_PROTECTED: case TK_STRING_KW: case TK_INTEGER: case TK_CONSTANT: case TK_DATADEF: case TK_HELPDEF:
    case TK_FORWARD: case TK_KEY: case TK_CMDMAP: case TK_REGISTER: case TK_DOLLAR:
      return true;
    default:
      return false;
  }
}

void reportNotNumeric(Compiler& c, SourcePosition at) { reportAtPosition(c, Msg::NumericExpected, at); }

// An expression that must be numeric, into `op`.
void compileNumericValue(Compiler& c, Operand& op) {
  SourcePosition at = tokenPosition(c);
  compileExpression(c, op);
  if (!isNumeric(op)) reportNotNumeric(c, at);
}

// The current token is the identifier `word` (any letter case).
bool atWord(const Compiler& c, std::string_view word) {
  return c.token.code == TK_IDENT && equalsNoCase(c.token.view(), word);
}

// Something that leaves every enclosing loop: return, halt, goto.
void noteBodyExit(Compiler& c) {
  c.body.exitTaken = true;
  c.body.bodyExitTaken = true;
}

// The loop targets of the enclosing statement, kept while a loop's body is
// compiled.
struct SavedLoop {
  int32_t breakChain;
  int32_t continueTarget;
  bool inEndlessLoop;
};

// Opens a loop: `continue` goes to `continueTarget`, `break` to a fresh
// placeholder.
SavedLoop enterLoop(Compiler& c, bool endless, int32_t continueTarget) {
  BodyState& body = c.body;
  SavedLoop saved{body.breakChain, body.continueTarget, body.inEndlessLoop};
  body.continueTarget = continueTarget;
  body.breakChain = newPlaceholder(c, body.localFixups);
  body.inEndlessLoop = endless;
  return saved;
}

// Closes a loop: its breaks land here; the enclosing targets come back.
void leaveLoop(Compiler& c, const SavedLoop& saved) {
  BodyState& body = c.body;
  bindPlaceholder(c, body.breakChain, c.code.codeLength);
  body.breakChain = saved.breakChain;
  body.continueTarget = saved.continueTarget;
  body.inEndlessLoop = saved.inEndlessLoop;
}

// assignmentTarget -> name ['.' member]
// Looked up without counting as a use. Null after "not found" (which ends
// the compile unless burning in); the name has then been read past. A
// constant is reported and replaced by `standIn`, a variable of its type
// that the statement may write, so that the compile goes on (nothing is
// written after an error).
Symbol* resolveAssignmentTarget(Compiler& c, Symbol& standIn) {
  bool marking = c.symbols.referenceMarking;
  c.symbols.referenceMarking = false;
  Symbol* target = findQualifiedSymbol(c);
  c.symbols.referenceMarking = marking;
  SourcePosition at = tokenPosition(c);
  if (target == nullptr || target->kind != kKindVariable) {
    offerSuggestions(c, c.token.text.data());
    reportAtPosition(c, Msg::VariableNotFound, at, {std::string_view(c.token.text.data())});
    nextToken(c);
    return nullptr;
  }
  if ((target->flags & kFlagBuiltIn) == 0) return target;
  reportAtPosition(c, Msg::ConstantNotAllowed, at);
  standIn.kind = kKindVariable;
  standIn.dataType = target->dataType;
  standIn.size = target->size;
  standIn.isGlobal = true;
  standIn.address = 0;
  return &standIn;
}

// assignmentStatement -> variable [index] '=' expression
// A by-reference parameter counts as used by being written through.
void compileAssignmentStatement(Compiler& c, Symbol& found) {
  if ((found.dataType & kByReference) != 0) found.flags |= kFlagReferenced;
  Symbol standIn;
  Symbol* target = resolveAssignmentTarget(c, standIn);
  if (target == nullptr) return;
  nextToken(c);
  compileAssignment(c, *target, true);
}

// labelStatement -> name ':'   for a name already known as a label
void compileLabel(Compiler& c) {
  defineLabel(c, c.token.view(), c.token.fileIndex, c.token.line, c.token.column);
  nextToken(c);
  expectToken(c, TK_COLON);
}

// A statement starting with a name that is no symbol: a built-in command,
// or a new label.
void compileUnknownName(Compiler& c, const BuiltinCommand* command) {
  if (command != nullptr) {
    compileBuiltinCall(c, *command);  // a result stays in the accumulator
    return;
  }
  std::string name(c.token.text.data());
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  if (c.token.code == TK_COLON) {
    defineLabel(c, name, at.file, at.line, at.column);
    expectToken(c, TK_COLON);
    return;
  }
  offerSuggestions(c, name);
  reportAtPosition(c, Msg::UndefinedSymbol, at, {name});
}

// Compiles the statement that starts with the current token.
void compileStatement(Compiler& c) {
  switch (c.token.code) {
    case TK_IDENT: compileIdentifierStatement(c); break;
    case TK_GOTO: compileGoto(c); break;
    case TK_HALT: compileHalt(c); break;
    case TK_BREAK: compileBreak(c); break;
    case TK_CONTINUE: compileContinue(c); break;
    case TK_RETURN: compileReturn(c); break;
    case TK_IF: compileIf(c); break;
    case TK_WHILE: compileWhile(c); break;
    case TK_REPEAT: compileRepeat(c); break;
    case TK_LOOP: compileLoop(c); break;
    case TK_DO: compileDo(c); break;
    case TK_FOR: compileFor(c); break;
    case TK_CASE: compileCase(c); break;
    case TK_IIF: compileIif(c); break;
    case TK_HASH: handleDirective(c); break;
    default:
      reportSyntaxError(c);
      nextToken(c);  // reached only while burning in, where the report returns
  }
}

// The result type `return` compiles a value for: that of the procedure
// whose body this is. Key-assignment and command-map bodies return no
// value, whatever procedure was declared before them.
int32_t returnType(const Compiler& c) {
  const Symbol* procedure = c.body.currentProcedure;
  if (!contextProperties(c.symbols.compileContext).returnsValue || procedure == nullptr) return 0;
  return procedure->dataType;
}

// returnValue -> [expression]   of the procedure's result type
void compileReturnValue(Compiler& c) {
  int32_t type = returnType(c);
  SourcePosition at = tokenPosition(c);
  Operand value;
  if (type == kTypeString) {
    compileStringExpression(c, value);
  } else if (type == kTypeInteger) {
    compileExpression(c, value);
    if (!isNumeric(value)) reportNotNumeric(c, at);
    normaliseTruth(c, value);  // return(x <> 0) returns 1, not x
  }
}

// cleanup -> ',' statementList   (".si" sources)
// The value waits on the stack while the statements run. Its temporary, if
// it has one, lies below the statements' own, so they cannot overwrite it.
void compileReturnCleanup(Compiler& c) {
  nextToken(c);
  emitPush(c);
  TempState& temps = c.body.temps;
  int32_t savedBase = temps.tempBase;
  temps.tempBase = temps.tempTop;
  compileStatementList(c);
  temps.tempBase = savedBase;
  emitOp(c, POP);
}

// ifBranches -> condition statementList { elseif condition statementList }
//               [else statementList]
// With `if` current. The branches follow one another in a loop, not by
// recursion, so that a long `elseif` chain does not deepen the stack; every
// branch that is followed by another jumps to the one end of the chain.
void compileIfBranches(Compiler& c) {
  int32_t end = kNewPlaceholder;  // the placeholder of the chain's end, once a branch jumps there
  for (;;) {
    nextToken(c);
    compileCondition(c);
    int32_t skip = emitJump(c, JMPF, kNewPlaceholder, true);
    compileStatementList(c);
    if (c.token.code == TK_ELSEIF) {
      end = emitJump(c, JMP, end, false);
      bindPlaceholder(c, skip, c.code.codeLength);
      continue;
    }
    if (c.token.code == TK_ELSE) {
      nextToken(c);
      end = emitJump(c, JMP, end, false);
      bindPlaceholder(c, skip, c.code.codeLength);
      compileStatementList(c);
    } else {
      bindPlaceholder(c, skip, c.code.codeLength);
    }
    if (end != kNewPlaceholder) bindPlaceholder(c, end, c.code.codeLength);
    return;
  }
}

// The entry test of `do`, with the count in the accumulator: 0 < count, or
// past the loop. Returns the placeholder of that jump.
int32_t emitCountTest(Compiler& c) {
  emitPush(c);
  emitOp(c, LDLIT0);
  emitOp(c, SWAP);
  emitOp(c, LT);
  return emitJump(c, JMPF, kNewPlaceholder, false);
}

// The value of a loop variable: a by-reference parameter's slot holds its
// address.
void loadLoopVariable(Compiler& c, const Symbol& variable) {
  emitLoadVar(c, variable.isGlobal, variable.address);
  if ((variable.dataType & kTypeAddressSlot) != 0) emitOp(c, LDIND);
}

// What a `for` statement keeps between its header and its end.
struct ForLoop {
  Symbol* variable = nullptr;
  Symbol standIn;        // the variable when a constant was written there
  bool downto = false;
  int32_t limit = 0;     // frame offset of the limit
  bool hasStep = false;
  int32_t step = 0;      // frame offset of the step
};

// forStart -> variable '=' start   assigned as an assignment statement is.
// False when the variable was not found.
bool compileForStart(Compiler& c, ForLoop& loop) {
  loop.variable = resolveAssignmentTarget(c, loop.standIn);
  if (loop.variable == nullptr) return false;
  nextToken(c);
  compileAssignment(c, *loop.variable, true);
  loop.variable->flags |= kFlagReferenced;
  return true;
}

// direction -> to | downto
void readForDirection(Compiler& c, ForLoop& loop) {
  loop.downto = atWord(c, "downto");
  if (!loop.downto && !atWord(c, "to")) reportAtToken(c, Msg::Expected, {"'to' or 'downto'"});
  nextToken(c);
}

// bounds -> limit ['by' step]   each evaluated once, into its own slot. A
// constant step of 0, or a negative one counting down, never reaches the
// limit.
void compileForBounds(Compiler& c, ForLoop& loop) {
  loop.limit = allocIntegerTemp(c);
  Operand limit;
  compileNumericValue(c, limit);
  emitStoreVar(c, false, loop.limit);
  if (c.token.code != TK_BY) return;
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  Operand step;
  compileNumericValue(c, step);
  if (step.isConstant && (step.value == 0 || (loop.downto && step.value < 0)))
    reportAtPosition(c, Msg::InfiniteLoopDownToBy, at);
  loop.hasStep = true;
  loop.step = allocIntegerTemp(c);
  emitStoreVar(c, false, loop.step);
}

// The loop test, with the variable's value in the accumulator: counting up
// it leaves when limit < value, counting down when value < limit. Returns
// the exit jump's placeholder.
int32_t emitForTest(Compiler& c, const ForLoop& loop) {
  emitPush(c);
  emitLoadVar(c, false, loop.limit);
  if (!loop.downto) emitOp(c, SWAP);
  emitOp(c, LT);
  return emitJump(c, JMPT, kNewPlaceholder, false);
}

// The step: the variable moves by the step (or by one) and the new value
// stays in the accumulator for the test. A by-reference variable is
// written through the address pushed first.
void emitForStep(Compiler& c, const ForLoop& loop) {
  const Symbol& variable = *loop.variable;
  if ((variable.dataType & kByReference) != 0) {
    emitLoadVar(c, variable.isGlobal, variable.address);
    emitPush(c);
  }
  loadLoopVariable(c, variable);
  if (loop.hasStep) {
    emitPush(c);
    emitLoadVar(c, false, loop.step);
    emitOp(c, loop.downto ? SUB : ADD);
  } else {
    emitOp(c, loop.downto ? DEC : INC);
  }
  emitStore(c, variable);
}

// The jumps of one `when`: to its body when an item matched before the
// last, past it when the last item failed, and the pending skip of a range
// whose lower bound failed.
struct WhenJumps {
  int32_t match = -1;
  int32_t noMatch = -1;
  int32_t skip = -1;
  bool skipPending = false;
};

// whenValue -> value   compared for equality with the selector
void compileWhenValue(Compiler& c, const Operand& selector, Operand& value, WhenJumps& jumps) {
  emitComparison(c, selector, value, Bound::equal);
  if (c.token.code == TK_COMMA) {
    emitOp(c, NOT);
    jumps.match = emitJump(c, JMPF, jumps.match, true);
  } else {
    jumps.noMatch = emitJump(c, JMPF, jumps.noMatch, true);
  }
}

// whenRange -> low '..' high   (low compiled, `..` current); the bounds are
// included.
void compileWhenRange(Compiler& c, const Operand& selector, Operand& low, WhenJumps& jumps) {
  emitComparison(c, selector, low, Bound::lower);
  emitOp(c, NOT);
  jumps.skip = emitJump(c, JMPF, kNewPlaceholder, true);
  jumps.skipPending = true;
  emitOp(c, DUP);
  nextToken(c);
  Operand high;
  compileItemValue(c, selector, high);
  emitComparison(c, selector, high, Bound::upper);
  if (c.token.code == TK_COMMA) {
    jumps.match = emitJump(c, JMPF, jumps.match, true);
  } else {
    emitOp(c, NOT);
    emitJump(c, JMPF, jumps.skip, true);
  }
}

// whenItem -> value ['..' value]   tested on a copy of the selector
void compileWhenItem(Compiler& c, const Operand& selector, WhenJumps& jumps) {
  if (jumps.skipPending) {
    bindPlaceholder(c, jumps.skip, c.code.codeLength);
    jumps.skipPending = false;
  }
  emitOp(c, DUP);
  nextToken(c);
  Operand value;
  compileItemValue(c, selector, value);
  if (c.token.code == TK_DOTDOT) {
    compileWhenRange(c, selector, value, jumps);
  } else {
    compileWhenValue(c, selector, value, jumps);
  }
}

// whenPart -> when item {',' item} statementList
// The selector leaves the stack on entry to the body; a body ends with a
// jump to the end of the `case` (placeholder `end`, returned).
int32_t compileWhen(Compiler& c, const Operand& selector, int32_t end) {
  addLineEntry(c);
  WhenJumps jumps;
  do {
    compileWhenItem(c, selector, jumps);
  } while (c.token.code == TK_COMMA);
  if (jumps.match != -1) bindPlaceholder(c, jumps.match, c.code.codeLength);
  emitOp(c, POP);
  compileStatementList(c);
  end = emitJump(c, JMP, end, false);
  if (jumps.noMatch != -1) bindPlaceholder(c, jumps.noMatch, c.code.codeLength);
  if (jumps.skipPending) bindPlaceholder(c, jumps.skip, c.code.codeLength);
  return end;
}

}  // namespace

bool isStatementListEnd(const Compiler& c) {
  int code = c.token.code;
  const ContextProperties& context = contextProperties(c.symbols.compileContext);
  if (endsEveryList(code)) return true;
  if (code == TK_END) return context.endsAtEnd;
  if (code == TK_LBRACKET) return context.endsAtBracket;
  return context.endsAtTopLevelItem && startsTopLevelItem(code);
}

// Each statement starts with the temporaries of the previous one released;
// `loop` and `repeat` have no line entry of their own (a `repeat` records
// its `until`).
void compileStatementList(Compiler& c) {
  NestingLevel level(c, c.body.listDepth);
  while (!isStatementListEnd(c)) {
    resetStatementTemps(c);
    if (c.token.code != TK_LOOP && c.token.code != TK_REPEAT) addLineEntry(c);
    compileStatement(c);
  }
}

// The name is looked up without counting as a use: a call counts, an
// assignment only for a by-reference parameter.
void compileIdentifierStatement(Compiler& c) {
  bool marking = c.symbols.referenceMarking;
  c.symbols.referenceMarking = false;
  NameMeaning meaning = lookUpName(c, c.token.view(), tokenHash(c));
  c.symbols.referenceMarking = marking;
  Symbol* symbol = meaning.symbol;
  if (symbol == nullptr) {
    compileUnknownName(c, meaning.command);
    return;
  }
  switch (symbol->kind) {
    case kKindLabel: compileLabel(c); break;
    case kKindProcedure:
    case kKindMenu:
      symbol->flags |= kFlagReferenced;
      compileProcCall(c, *symbol);
      break;
    case kKindVariable: compileAssignmentStatement(c, *symbol); break;
    default:
      reportAtToken(c, Msg::InvalidUseOfIdentifier, {c.token.view()});
      nextToken(c);
  }
}

// A goto whose name is missing still counts as leaving the loop.
void compileGoto(Compiler& c) {
  nextToken(c);
  if (c.token.code != TK_IDENT) {
    reportAtToken(c, Msg::Expected, {"label identifier"});
  } else {
    emitGoto(c, JMP);
  }
  noteBodyExit(c);
}

void compileHalt(Compiler& c) {
  nextToken(c);
  emitOp(c, HALT);
  noteBodyExit(c);
}

// A break leaves only its own loop: it counts as the exit of a `loop` only
// when that is the innermost loop around it.
void compileBreak(Compiler& c) {
  if (c.body.breakChain != 0) {
    emitJump(c, JMP, c.body.breakChain, false);
  } else {
    reportAtToken(c, Msg::BreakOutsideLoop);
  }
  nextToken(c);
  if (c.body.inEndlessLoop) c.body.exitTaken = true;
}

void compileContinue(Compiler& c) {
  if (c.body.continueTarget != 0) {
    emitJump(c, JMP, c.body.continueTarget, false);
  } else {
    reportAtToken(c, Msg::BreakOutsideLoop);
  }
  nextToken(c);
}

// The value of a procedure is the accumulator at RET.
void compileReturn(Compiler& c) {
  c.body.plainJumps = true;
  nextToken(c);
  expectLParen(c);
  compileReturnValue(c);
  if (c.options.siMode && c.token.code == TK_COMMA) compileReturnCleanup(c);
  expectRParen(c);
  c.body.plainJumps = false;
  emitOp(c, RET);
  noteBodyExit(c);
}

void compileIf(Compiler& c) {
  compileIfBranches(c);
  expectKeyword(c, TK_ENDIF);
}

// The loop top is the condition; `continue` goes there.
void compileWhile(Compiler& c) {
  SavedLoop saved = enterLoop(c, false, labelHere(c));
  nextToken(c);
  compileCondition(c);
  int32_t exit = emitJump(c, JMPF, kNewPlaceholder, true);
  compileStatementList(c);
  expectKeyword(c, TK_ENDWHILE);
  emitJump(c, JMP, c.body.continueTarget, false);
  bindPlaceholder(c, exit, c.code.codeLength);
  leaveLoop(c, saved);
}

// A `continue` inside `repeat` belongs to the enclosing loop.
void compileRepeat(Compiler& c) {
  int32_t top = addMarker(c, JMPF, -1, c.code.codeLength);
  SavedLoop saved = enterLoop(c, false, c.body.continueTarget);
  nextToken(c);
  compileStatementList(c);
  addLineEntry(c);
  expectKeyword(c, TK_UNTIL);
  compileCondition(c);
  emitJump(c, JMPF, top, true);
  leaveLoop(c, saved);
}

// A loop that nothing inside leaves gets a note. A return, halt or goto in
// it also leaves the loops around it; its own breaks do not.
void compileLoop(Compiler& c) {
  BodyState& s = c.body;
  bool savedExit = s.exitTaken;
  bool savedBodyExit = s.bodyExitTaken;
  SavedLoop saved = enterLoop(c, true, labelHere(c));
  SourcePosition at = tokenPosition(c);
  nextToken(c);
  s.exitTaken = false;
  s.bodyExitTaken = false;
  compileStatementList(c);
  if (!s.exitTaken) reportAtPosition(c, Msg::InfiniteLoop, at);
  expectKeyword(c, TK_ENDLOOP);
  emitJump(c, JMP, c.body.continueTarget, false);
  leaveLoop(c, saved);
  s.exitTaken = savedExit || s.bodyExitTaken;
  s.bodyExitTaken = savedBodyExit || s.bodyExitTaken;
}

// The count is evaluated once into its own slot; a constant count above 0
// needs no entry test. `continue` restarts the body without counting down.
void compileDo(Compiler& c) {
  nextToken(c);
  int32_t savedBase = c.body.temps.tempBase;
  int32_t counter = allocIntegerTemp(c);
  Operand count;
  compileNumericValue(c, count);
  emitStoreVar(c, false, counter);
  if (atWord(c, "times")) {
    nextToken(c);
  } else {
    reportAtToken(c, Msg::Expected, {"'times'"});
  }
  int32_t skip = !count.isConstant || count.value <= 0 ? emitCountTest(c) : 0;
  SavedLoop saved = enterLoop(c, false, labelHere(c));
  compileStatementList(c);
  expectKeyword(c, TK_ENDDO);
  emitLoadVar(c, false, counter);
  emitOp(c, DEC);
  emitStoreVar(c, false, counter);
  emitJump(c, JMPT, c.body.continueTarget, false);
  if (skip != 0) bindPlaceholder(c, skip, c.code.codeLength);
  leaveLoop(c, saved);
  c.body.temps.tempBase = savedBase;
}

// The start value is assigned once; limit and step are evaluated once,
// before the first test. A `continue` runs the step and then the test, as
// the end of the body does.
void compileFor(Compiler& c) {
  int32_t savedBase = c.body.temps.tempBase;
  nextToken(c);
  ForLoop loop;
  if (!compileForStart(c, loop)) return;
  readForDirection(c, loop);
  compileForBounds(c, loop);
  loadLoopVariable(c, *loop.variable);
  int32_t test = labelHere(c);
  int32_t exit = emitForTest(c, loop);
  SavedLoop saved = enterLoop(c, false, newPlaceholder(c, c.body.localFixups));
  compileStatementList(c);
  expectKeyword(c, TK_ENDFOR);
  bindPlaceholder(c, c.body.continueTarget, c.code.codeLength);
  emitForStep(c, loop);
  emitJump(c, JMP, test, false);
  bindPlaceholder(c, exit, c.code.codeLength);
  leaveLoop(c, saved);
  c.body.temps.tempBase = savedBase;
}

// The selector stays on the stack while the `when` lists are tested, and
// is popped exactly once on every path. A `case` opens no loop.
void compileCase(Compiler& c) {
  TempState& temps = c.body.temps;
  int32_t savedBase = temps.tempBase;
  nextToken(c);
  Operand selector;
  compileExpression(c, selector);
  temps.tempBase = temps.tempTop;  // the selector's temporaries survive the bodies
  emitPush(c);
  int32_t end = -1;
  while (c.token.code == TK_WHEN) end = compileWhen(c, selector, end);
  emitOp(c, POP);  // reached when no `when` matched
  if (c.token.code == TK_OTHERWISE) {
    addLineEntry(c);
    nextToken(c);
    compileStatementList(c);
  }
  expectKeyword(c, TK_ENDCASE);
  if (end != -1) bindPlaceholder(c, end, c.code.codeLength);
  temps.tempBase = savedBase;
}

}  // namespace orc
