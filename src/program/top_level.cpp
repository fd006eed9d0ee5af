#include "program/top_level.h"

#include "compiler.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "lex/token.h"
#include "parse/declarations.h"
#include "parse/procedures.h"
#include "sections/config_section.h"
#include "sections/help_blocks.h"
#include "sections/command_maps.h"
#include "sections/key_tables.h"
#include "sections/menus.h"

namespace orc {
namespace {

// textLine -> '$' rest-of-line
void compileTextLine(Compiler& c) {
  readRestOfLine(c);
  storeTextLine(c, c.token.view());
  nextToken(c);
}

// Compiles the item that starts with the current token.
void compileItem(Compiler& c) {
  switch (c.token.code) {
    case TK_DOLLAR: compileTextLine(c); break;
    case TK_HASH: handleDirective(c); break;
    case TK_DLL: declareDllBlock(c); break;
    case TK_PROC: declareProcedure(c, 0); break;
    case TK_PUBLIC: declarePublic(c); break;
    case TK_PROTECTED: declarePublic(c).flags |= kFlagProtected; break;
    case TK_STRING_KW: declareStrings(c, true); break;
    case TK_INTEGER: declareIntegers(c, true); break;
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
    default:
      reportSyntaxError(c);
      finishRun(c);
  }
}

}  // namespace

void storeTextLine(Compiler& c, std::string_view text) {
  TextLines& lines = c.textLines;
  if (!lines.haveFirst) {
    // The editor keeps 255 characters of the first line; the rest is dropped.
    lines.haveFirst = true;
    lines.firstLine.assign(text.substr(0, kFirstLineMax));
    return;
  }
  if (text.size() > kTextLineMax) {
    // The packed text keeps one length byte a line: the line is cut, and
    // the compile fails with the report.
    reportAtToken(c, Msg::TextTooLong);
    text = text.substr(0, kTextLineMax);
  }
  uint16_t length = static_cast<uint16_t>(text.size());
  ++lines.count;
  lines.entries.push_back(static_cast<uint8_t>(length & 0xFFu));
  lines.entries.push_back(static_cast<uint8_t>(length >> 8));
  lines.entries.insert(lines.entries.end(), text.begin(), text.end());
}

// source -> { item }
void compileSource(Compiler& c) {
  c.diag.lineOpen = true;
  nextToken(c);
  do {
    c.symbols.compileContext = CompileContext::topLevel;
    compileItem(c);
  } while (c.token.code != TK_EOF);  // the end of an included file is no token
  if (c.preprocessor.ifDepth != 0) {
    reportAtToken(c, Msg::UnmatchedIfEndif);
  }
}

}  // namespace orc
