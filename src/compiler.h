#pragma once
// One compile's whole state. A fresh Compiler is a fresh compiler: every
// member starts with the value a run starts with. Free functions of every
// room take `Compiler& c` first.
#include "codegen/calls.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "diag/messages.h"
#include "diag/options.h"
#include "io/file_names.h"
#include "io/file_table.h"
#include "lex/lexer.h"
#include "lex/preprocessor.h"
#include "lex/reader.h"
#include "lex/token.h"
#include "output/compiled_file.h"
#include "parse/declarations.h"
#include "parse/map_lines.h"
#include "parse/statements.h"
#include "parse/top_level.h"
#include "platform/platform.h"
#include "sections/key_tables.h"
#include "symbols/hash_table.h"
#include "symbols/identifiers.h"

namespace orc {

struct Compiler {
  explicit Compiler(Platform& platformIn) : platform(platformIn) {}
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;

  Platform& platform;
  Options options;
  FileNames names;
  DiagState diag;
  FileTable files;
  ReaderState reader;
  Token token;
  LexerState lex;
  PreprocessorState preprocessor;
  HashTable keywords;
  SymbolTable symbols;
  CodeBuffer code;
  FrameState frame;
  FixupState fixups;
  ExpressionState expressions;
  DeclarationState declarations;
  StatementState statements;
  TextLines textLines;
  MapLines mapLines;
  OutputState output;
  CallState calls;
  KeyTableState keys;
};

}  // namespace orc
