#pragma once
// One compile's whole state. A fresh Compiler is a fresh compiler: every
// member starts with the value a run starts with. Free functions of every
// room take `Compiler& c` first. The members are grouped by the room that
// owns them, bottom to top; a room reads only its own members and those of
// the rooms below it (tests/layering checks the "// room" groups).
#include "codegen/body_state.h"
#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "diag/messages.h"
#include "diag/options.h"
#include "diag/run_files.h"
#include "io/file_names.h"
#include "io/file_table.h"
#include "lex/lexer.h"
#include "lex/reader.h"
#include "lex/token.h"
#include "output/compiled_file.h"
#include "parse/declarations.h"
#include "parse/map_lines.h"
#include "parse/preprocessor.h"
#include "platform/platform.h"
#include "sections/config_section.h"
#include "sections/help_blocks.h"
#include "sections/command_maps.h"
#include "sections/key_tables.h"
#include "sections/menus.h"
#include "sections/text_lines.h"
#include "symbols/hash_table.h"
#include "symbols/identifiers.h"

namespace orc {

struct Compiler {
  explicit Compiler(Platform& platformIn) : platform(platformIn) {}
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;

  // platform
  Platform& platform;
  // diag
  Options options;
  DiagState diag;
  // The files' names and slots are plain data of the run's end, which closes
  // and erases them wherever the run ends; the file room (io) works on them.
  FileNames names;
  FileTable files;
  // symbols
  HashTable keywords;
  SymbolTable symbols;
  // lex
  ReaderState reader;
  Token token;
  LexerState lex;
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
