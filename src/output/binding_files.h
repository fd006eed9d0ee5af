#pragma once
// The binding files ("-a"): the compiled code and the key tables as C
// source, for linking the macros into another program as data. The ".c"
// file initialises one structure with every byte; the ".h" file declares it
// with one byte-array member per segment:
//
//   BuiltInMacroBase   code from offset 0 to the first public symbol
//   <public name>      code from that symbol to the next one (or the end)
//   KeyDefBase         the key-table section up to the first keydef table
//   <keydef name>      that keydef's table up to the next one (or the end)
//
// Public symbols are taken in the order of the code, keydefs in declaration
// order (their tables are written so). Bytes are
// written 12 to a line, "  0x4a, 0x00, ...", lines ending in CR LF.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orc {

struct Compiler;

inline constexpr size_t kBindBytesPerLine = 12;

struct Symbol;

// One member of the structure: its name and where its bytes lie.
struct BindSegment {
  std::string name;
  size_t start = 0;
  size_t end = 0;
  const Symbol* symbol = nullptr;  // the symbol it is named after; none for the first members
};

// The byte lines of `bytes`; a full line ends with ", " unless `lastOfAll`
// says it ends the whole code.
std::string bindByteLines(std::span<const uint8_t> bytes, bool lastOfAll);
// The code's segments, cut at the public symbols in the order of their
// addresses.
std::vector<BindSegment> codeSegments(Compiler& c);
// writeBindingFiles: both files, after a compile without errors.
void writeBindingFiles(Compiler& c);
// Under -a for a ".si" source with -v: the debugger information alone in
// the ".mac" the source would otherwise compile to.
void writeBindDebugFile(Compiler& c);

}  // namespace orc
