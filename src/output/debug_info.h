#pragma once
// The debugger information ("-v"): what the editor's macro debugger needs to
// map code back to the source, written after the code of the compiled macro
// file (or, for binding output of a ".si" source, alone into a ".mac"). A
// 50-byte header (signature, version, kind 4, zeros), then records of text,
// each after one byte holding its length. Every number is lower-case
// hexadecimal in a fixed field; a value that does not fit shows as '*'s:
//
//   counts       "%4x" x 5: procedures, local variables and parameters,
//                global variables, line entries, included files
//   source file  "%4x%4lx%4lx%s": record number, DOS date, DOS time, path
//   procedure    "%2x%4x%4x%4x%4x%4x%4x%4x%s": included file, procedure
//                number, start, end, variable records, index of the first,
//                return type, 2, name
//   variable     "%2x%8x%4x%4x%s": included file, address, value type,
//                size, display name
//   line         "%2x%4x%4x": included file, code offset, line
#include <cstddef>
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// A record's text is at most this long: its length is written in one byte.
inline constexpr size_t kDebugRecordMax = 255;

// The records as they are written, each without its length byte, in file
// order.
std::vector<std::string> debugRecordTexts(const Compiler& c);
// writeDebugInformation: the header and every record, to the compiled macro
// file's slot. False after a failed write (already reported).
bool writeDebugInformation(Compiler& c);

}  // namespace orc
