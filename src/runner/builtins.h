#pragma once
// The built-in commands a run simulates (simulated_commands.def), keyed by
// their codes in commands.def. A call takes its arguments off the value
// stack as the compiler passed them (the record's argument list says how
// many slots each one took) and leaves its result as the editor would: an
// integer in the accumulator, a string in the buffer the caller pushed
// first (codes below 1024) or in the editor's own result slot.
#include <cstdint>
#include <string_view>
#include <vector>

namespace orc {

struct Machine;

// Runs built-in `code`; a code without a simulation stops the run as not
// simulated, naming the command.
void callBuiltin(Machine& m, int32_t code);
// The simulated commands in the order of simulated_commands.def, each with
// what its simulation does.
struct SimulatedCommand {
  int32_t code;
  std::string_view meaning;
};
std::vector<SimulatedCommand> simulatedCommands();
// The command's name in commands.def, empty for a code no record has.
std::string_view builtinNameOf(int32_t code);
bool isSimulated(int32_t code);

}  // namespace orc
