#pragma once
// The map file ("-m"): a plain-text list of every procedure, binary block,
// key-definition table, command map, menu, help and data block with the code
// bytes it produced and the stack it needs, then the totals per kind. Lines
// end in CR LF; numbers are decimal, right-aligned in 8 characters:
//
//   Map file of: <source>
//
//                                                  Code   Stack
//   Proc:     Main                                   12       8
//   KeyDef:   unnamed                                10       0
//
//                            *** Summary ***
//
//   Proc:                                        12
//   ...
//   Total                                        26
//
// The entries are the ones parse/map_lines collected, in the order they were
// completed; the file itself was created (marked erase-on-close) before the
// compile and is written here, at the end.
#include <cstdint>
#include <string>
#include <string_view>

namespace orc {

struct Compiler;

// A name of this many characters or more is cut to "..." and its last
// kMapNameTail characters; a shorter name is padded to kMapNameField.
inline constexpr size_t kMapNameCut = 66;
inline constexpr size_t kMapNameTail = 62;
inline constexpr size_t kMapNameField = 32;

// The text of one entry line, CR LF included.
std::string mapLineText(uint32_t kind, bool isPublic, std::string_view name, int32_t codeSize, int32_t stackSize);
// Writes the whole map file when one is open: the header, the entry lines
// and the summary, whose CmdMap line appears only in ".si" mode.
void writeMapFile(Compiler& c);

}  // namespace orc
