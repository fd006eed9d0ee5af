#pragma once
// The variable records of the debugger information: one per variable of
// every scope that ends while they are collected (the locals of a procedure
// at its end, the globals at the end of the compile), in that order, so the
// records of one procedure lie together. A final record with procedure
// number -1 closes the list. The writer (output/debug_info) formats them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

struct SymbolState;
struct Symbol;

// The debugger keeps a display name in 65 bytes with its terminator.
inline constexpr size_t kDebugNameMax = 64;
// The procedure number of the final record.
inline constexpr int32_t kFinalRecordNumber = -1;

struct VariableRecord {
  int32_t sourceRecord = 0;  // the symbol's included-file record
  int32_t procNumber = 0;    // the owning procedure; 0 for a global; -1 in the final record
  int32_t valueType = 0;
  int32_t address = 0;       // a negative frame offset for locals
  int32_t size = 0;
  std::string name;          // parent name, '.', member name for a register set's member
};

// Whether a closing scope hands its variables to the records.
enum class DebugRecords { skip, collect };

// addVariableRecord: one variable of a closing scope.
void addVariableRecord(SymbolState& c, int32_t procNumber, const Symbol& symbol);
// addFinalVariableRecord: the record that ends the list (included-file
// record 1, procedure number -1, every other field zero).
void addFinalVariableRecord(SymbolState& c);

}  // namespace orc
