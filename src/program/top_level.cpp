/*
 * Compiles a source as a run of top-level items, choosing the handler for each by its first token.
 * The compiler state passed to every handler holds the current token, and the loop reads only the
 * first one itself, so a handler has to leave the token after its item current.
 */
#include "program/top_level.h"

#include "compiler.h"
#include "lex/lexer.h"
#include "lex/token.h"
#include "parse/declarations.h"
#include "parse/preprocessor.h"
#include "parse/procedures.h"
#include "sections/command_maps.h"
#include "sections/config_section.h"
#include "sections/help_blocks.h"
#include "sections/key_tables.h"
#include "sections/menus.h"
#include "sections/text_lines.h"

namespace orc {
namespace {

// Compiles the item that starts with the current token.
void compileItem(Compiler& c) {
  switch (c.token.code) {
    case TK_DOLLAR: compileTextLine(c); break;
    case TK_HASH: handleDirective(c); break;
    case TK_DLL: declareDllBlock(c); break;
    case TK_PROC: declareProcedure(c, 0); break;
    case TK_PUBLIC: declarePublic(c); break;
    // A protected procedure takes the same path as a public one; the flag is added once
    // declarePublic has returned.
    case TK_PROTECTED: declarePublic(c).flags |= kFlagProtected; break;
    case TK_STRING_KW: declareStrings(c, true); break;
    case TK_INTEGER: declareIntegers(c, true); break;
    // The keyword is stepped over here, whereas the other handlers are entered with it still
    // current.
    case TK_CONSTANT:
      nextToken(c);
      declareConstants(c);
      break;
    case TK_REGISTER: declareRegisterSet(c); break;
    case TK_FORWARD: declareForward(c); break;
    case TK_CONFIG: compileConfigSection(c); break;
    case TK_DATADEF: compileDataBlock(c); break;
    case TK_BINARY: compileBinaryBlock(c); break;
    case TK_MENU:
    case TK_MENUBAR: compileMenu(c); break;
    case TK_KEY: compileKeyAssignment(c); break;
    case TK_KEYDEF: compileKeydefBlock(c); break;
    case TK_CMDMAP: compileCommandMap(c); break;
    case TK_HELPDEF: compileHelpBlock(c); break;
    // A source without items ends up here too: the loop tests for TK_EOF only after the first
    // item.
    default:
      reportSyntaxError(c);
      finishRun(c);
  }
}

}  // namespace

// source -> { item }
void compileSource(Compiler& c) {
  c.diag.lineOpen = true;
  nextToken(c);
  do {
    // Set again for each item, so that none starts in a context left by the one before.
    c.symbols.compileContext = CompileContext::topLevel;
    compileItem(c);
  } while (c.token.code != TK_EOF);  // the end of an included file is no token
  // Checked only at the end, since a conditional may span several items.
  if (c.preprocessor.ifDepth != 0) {
    reportAtToken(c, Msg::UnmatchedIfEndif);
  }
}

}  // namespace orc
