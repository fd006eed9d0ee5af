#pragma once
// The run's state with the names of the compile: the keyword table and the
// symbol table. The functions of the symbols room take it; the lexer's state
// builds on it.
#include "diag/run_state.h"
#include "symbols/hash_table.h"
#include "symbols/identifiers.h"

namespace orc {

struct SymbolState : RunState {
  explicit SymbolState(Platform& platformIn) : RunState(platformIn) {}

  // symbols
  HashTable keywords;
  SymbolTable symbols;
};

}  // namespace orc
