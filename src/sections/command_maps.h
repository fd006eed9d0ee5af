#pragma once
// Command maps: a `cmdmap` block replaces built-in commands by code of the
// macro and names the bodies of five fixed events. Its record goes into
// the code buffer after the map's bodies; the symbol's address is the
// record's position.
//
// Command-map record, all numbers little-endian:
//
//   u16        entry count N
//   i16 x 5    code positions of the default, prologue, epilogue, startup
//              and cleanup bodies, -1 when absent
//   i16        the flags value, 0 when absent
//   i16        code position of the field that holds the keydef table's
//              offset, -1 when absent
//   u8 x N     the built-in command code of each entry
//   i16 x N    the binding value of each entry
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

struct Compiler;

// The record's fixed head, before the entries.
inline constexpr int32_t kCommandMapHeadSize = 16;
// One count byte per entry in the editor's record: at most 64 entries.
inline constexpr size_t kCommandMapEntriesMax = 64;

// commandMap -> cmdmap name { option '=' value } { '[' command ']' statementList } end [name]
// option -> default | prologue | epilogue | startup | cleanup | flags | keydef
void compileCommandMap(Compiler& c);

}  // namespace orc
