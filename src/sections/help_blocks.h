#pragma once
// Help and data blocks: `helpdef` holds the lines of a help text with a
// window head, `datadef` lines of data text; both are placed in the code
// buffer as packed text. `binary` blocks, which would carry machine code, are
// refused but read to their end.
#include <cstddef>
#include <cstdint>

namespace orc {

struct Compiler;

struct BlockState {
  // Where the packed text of the last help block named "KeyAssignments"
  // begins; the editor shows it as the key-assignment help. -1: none.
  int32_t keyHelpPosition = -1;
};

// What packTextBlock packed.
struct TextBlock {
  size_t lineCount = 0;
  size_t longestLine = 0;
};

// textBlock -> { line | directive } end   each line a constant string; the
// packed text goes into the code buffer. Stops at `end`.
TextBlock packTextBlock(Compiler& c);

// helpBlock -> helpdef name [options] { line } end [name]
void compileHelpBlock(Compiler& c);
// dataBlock -> datadef name { line } end [name]
void compileDataBlock(Compiler& c);
// binaryBlock -> binary ... end   always refused (227), read to its end.
void compileBinaryBlock(Compiler& c);

}  // namespace orc
