#pragma once
// The entries of the map file as the compile produces them: one line per
// procedure, binary block, key-definition table, command map, menu, help and
// data block, in the order they are completed, and the running totals of the
// summary. The map writer (output/map_file) writes them out at the end; the
// rooms that complete an entry only note it here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

// The map's kinds are the symbol kinds, with three of their own: binary
// blocks, the publics table and global variables.
inline constexpr size_t kMapKindCount = 11;
inline constexpr uint32_t kMapKindBinary = 3;
inline constexpr uint32_t kMapKindPublics = 4;
inline constexpr uint32_t kMapKindVariable = 10;

// One entry line.
struct MapLine {
  uint32_t kind = 0;
  bool isPublic = false;  // declared while a public declaration was compiled
  std::string name;
  int32_t codeSize = 0;
  int32_t stackSize = 0;
};

// Filled only while a map file is made. The totals are 16-bit, as the map
// file's summary keeps them.
struct MapLines {
  std::vector<MapLine> lines;
  std::array<uint16_t, kMapKindCount> totals{};
};

// writeMapLine: notes one entry and adds its code size to its kind's total;
// nothing without a map file.
void writeMapLine(Compiler& c, uint32_t kind, std::string_view name, int32_t codeSize, int32_t stackSize);
// Adds to a kind's total without a line (key-assignment bodies, global data,
// the key names that menus append).
void addMapTotal(Compiler& c, uint32_t kind, int32_t value);
// Sets a kind's total (the publics table's size).
void setMapTotal(Compiler& c, uint32_t kind, int32_t value);

}  // namespace orc
