// The item lists of the commands that take any number of arguments (Format,
// Message, Warn, Write, WriteLine): the items are formatted and joined into
// one string in a temporary.
#include <cstdint>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"

namespace orc {
namespace {

// fill -> ':' character   with the width in the accumulator; the editor's
// fill routine keeps the width.
void compileFill(Compiler& c) {
  nextToken(c);
  emitPush(c);
  compileCharValue(c);
}

// item -> expression [':' width [':' fill [':' base]]]
// A number is turned into text by the editor's number routine (width 0 when
// none is given); a string with a width by its string routine. The base is
// for numbers only.
void compilePrintItem(Compiler& c) {
  Operand item;
  compileAnyExpression(c, item);
  bool number = isNumeric(item);
  if (number) normaliseTruth(c, item);  // x <> 0 prints 1, not x
  if (!number && c.token.code != TK_COLON) return;
  emitOp(c, number ? PUSHLONG : PUSHSTRVAL);
  if (c.token.code != TK_COLON) {
    emitLoadInt(c, 0);
  } else {
    nextToken(c);
    compileNumericExpression(c);
    if (c.token.code == TK_COLON) {
      compileFill(c);
      if (number && c.token.code == TK_COLON) {
        nextToken(c);
        emitPush(c);
        compileNumericExpression(c);
        emitBuiltin(c, kCodeFormatBase);
        emitOp(c, POP);
      }
      emitBuiltin(c, kCodeFormatFill);
      emitOp(c, POP);
    }
  }
  emitBuiltin(c, number ? kCodeFormatNumber : kCodeFormatString);
}

// After an item that another follows: the first is copied into the
// temporary, later ones appended; the temporary is pushed for the next.
void joinItem(Compiler& c, bool first) {
  if (first) {
    copyIntoTemp(c, STRCOPY, kStringCapacity);
  } else {
    emitOpWithByte(c, STRAPPEND, kStringCapacity);
  }
  emitPush(c);
}

}  // namespace

// Items are joined directly after ',' and with one blank after ';': a ';'
// where an item would stand is the item " ", and it is followed by the next
// item unless the list ends there.
void compilePrintList(Compiler& c) {
  for (bool first = true;; first = false) {
    bool blank = c.token.code == TK_SEMICOLON;
    if (blank) {
      emitString(c, " ");
      nextToken(c);
    } else {
      compilePrintItem(c);
    }
    int next = c.token.code;
    if (next != TK_COMMA && next != TK_SEMICOLON && !(blank && next != TK_RPAREN)) {
      if (!first) emitOpWithByte(c, STRAPPEND, kStringCapacity);
      return;
    }
    if (next == TK_COMMA) nextToken(c);
    joinItem(c, first);
  }
}

}  // namespace orc
