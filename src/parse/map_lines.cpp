/*
 * Collects map entries and per-kind totals during the compile; a kind beyond the totals table is
 * dropped whole, line included.
 */
#include "parse/map_lines.h"

#include "compiler.h"

namespace orc {

void writeMapLine(Compiler& c, uint32_t kind, std::string_view name, int32_t codeSize, int32_t stackSize) {
  if (!c.options.makeMap || kind >= kMapKindCount) return;
  c.mapLines.lines.push_back({kind, c.symbols.publicMode, std::string(name), codeSize, stackSize});
  addMapTotal(c, kind, codeSize);
}

void addMapTotal(Compiler& c, uint32_t kind, int32_t value) {
  if (!c.options.makeMap || kind >= kMapKindCount) return;
  uint16_t& total = c.mapLines.totals[kind];
  // Wraps at 16 bits and takes negative values: 65535 plus 2 becomes 1, and 10 plus -3 becomes 7.
  total = static_cast<uint16_t>(total + static_cast<uint32_t>(value));
}

void setMapTotal(Compiler& c, uint32_t kind, int32_t value) {
  if (!c.options.makeMap || kind >= kMapKindCount) return;
  c.mapLines.totals[kind] = static_cast<uint16_t>(static_cast<uint32_t>(value));
}

}  // namespace orc
