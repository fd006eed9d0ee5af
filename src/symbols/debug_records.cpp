#include "symbols/debug_records.h"

#include "symbols/symbol_state.h"

namespace orc {

void addVariableRecord(SymbolState& c, int32_t procNumber, const Symbol& symbol) {
  std::string name = qualifiedName(symbol);
  if (name.size() > kDebugNameMax) name.resize(kDebugNameMax);
  c.symbols.variableRecords.push_back(
      {symbol.sourceRecord, procNumber, symbol.dataType, symbol.address, symbol.size, std::move(name)});
}

void addFinalVariableRecord(SymbolState& c) {
  c.symbols.variableRecords.push_back({1, kFinalRecordNumber, 0, 0, 0, {}});
}

}  // namespace orc
