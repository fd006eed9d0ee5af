#pragma once
// Help and data blocks: `helpdef` holds the lines of a help text with a
// window head, `datadef` lines of data text; both are placed in the code
// buffer as packed text. `binary` blocks, which would carry machine code, are
// refused but read to their end.
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// What a help or data block leaves for the map file.
struct BlockRecord {
  int kind;          // kSymbolHelp or kSymbolData
  std::string name;
  int32_t size;      // bytes in the code buffer, head included
};

struct BlockState {
  // Where the packed text of the last help block named "KeyAssignments"
  // begins; the editor shows it as the key-assignment help. -1: none.
  int32_t keyHelpPosition = -1;
  std::vector<BlockRecord> blocks;  // in source order
};

// helpBlock -> helpdef name [options] { line } end [name]
void compileHelpBlock(Compiler& c);
// dataBlock -> datadef name { line } end [name]
void compileDataBlock(Compiler& c);
// binaryBlock -> binary ... end   always refused (227), read to its end.
void compileBinaryBlock(Compiler& c);

}  // namespace orc
