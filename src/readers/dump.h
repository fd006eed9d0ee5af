#pragma once
// A compiled macro file taken apart for a person: the header fields by
// name, the sections with their file offsets and sizes, the text, the key
// tables, the publics, the code as a listing and the debugger records. The
// listing is what the golden tests compare, so its layout stays put:
//
//   header              one line per field, "name  value"
//   configuration area  (kind 1) the further fields and the settings that
//                       differ from the defaults
//   sections            one line per section present: offset and size in
//                       the file, in decimal
//   text, key tables, publics, code, debugger information
//
// Code offsets and addresses are written as 4-digit hexadecimal, sizes and
// file offsets in decimal. A file that does not hold together (cut short,
// sections outside the file, records that overrun their section) gets the
// listing of what could be read and an error text; nothing in the file can
// make the dumper read outside it.
#include <cstdint>
#include <span>
#include <string>

namespace orc {

struct DumpResult {
  std::string listing;
  std::string error;  // empty when the file is well formed
};

DumpResult dumpCompiledMacro(std::span<const uint8_t> file);
// The listing line of the one instruction at `at` (a data line when no
// instruction starts there), without its line end; `at` lies inside `code`.
std::string listInstruction(std::span<const uint8_t> code, size_t at);

}  // namespace orc
