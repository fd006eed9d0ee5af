#pragma once
// One compile's whole state, where a compile is put together. A fresh
// Compiler is a fresh compiler: every member starts with the value a run
// starts with. It builds on the lower rooms' state records (LexState, over
// SymbolState, over RunState), which those rooms' functions take; the rooms
// from codegen up take `Compiler& c` first. The members are grouped by the
// room that owns them, bottom to top; a room reads only its own members and
// those of the rooms below it (tests/layering checks the "// room" groups).
// docs/design.md is the map of the rooms and of how a compile travels.
#include "codegen/body_state.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "expr/calls.h"
#include "io/file_names.h"
#include "io/file_table.h"
#include "lex/lex_state.h"
#include "output/compiled_file.h"
#include "parse/declarations.h"
#include "parse/map_lines.h"
#include "parse/preprocessor.h"
#include "sections/command_maps.h"
#include "sections/config_section.h"
#include "sections/help_blocks.h"
#include "sections/key_tables.h"
#include "sections/menus.h"
#include "sections/text_lines.h"

namespace orc {

struct Compiler : LexState {
  explicit Compiler(Platform& platformIn) : LexState(platformIn) {}

  // codegen
  CodeBuffer code;
  FixupState fixups;
  BodyState body;
  LineTable lineTable;
  // expr
  ExpressionState expressions;
  CallState calls;
  // parse
  PreprocessorState preprocessor;
  DeclarationState declarations;
  MapLines mapLines;
  // sections
  KeyTableState keys;
  ConfigState config;
  BlockState blocks;
  MenuState menus;
  TextLines textLines;
  // output
  OutputState output;
};

}  // namespace orc
