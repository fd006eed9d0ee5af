#include "runner/builtins.h"

#include <span>

#include "codegen/operand.h"
#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc {
namespace {

// Stack slots an argument's passing mode leaves (the accumulator for mode 1).
int argumentSlots(int32_t mode) {
  // The low 14 bits select the case, but the 0x4000 flag is tested first and wins: mode 0x400A
  // selects 10, yet takes one slot and not three.
  int32_t select = mode & 0x3FFF;
  if (mode & 0x4000) return 1;  // a work buffer
  switch (select) {
    case 1: return 0;
    case 10: return 3;
    case 12: case 13: case 16: return 2;
    default: return 1;
  }
}

// The record whose code is `code` (the first one: a pair's call without
// arguments comes before its "+" record, whose code differs).
const BuiltinCommand* recordOf(int32_t code) {
  for (const BuiltinCommand& record : builtinCommands())
    if (record.code == code) return &record;
  return nullptr;
}

// Takes the arguments off the stack: the last one pushed is the last
// argument; a mode-1 argument is the accumulator. Of a two- or three-slot
// argument the first slot pushed is the value, the second one the extra.
bool takeArguments(Machine& m, BuiltinCall& call) {
  const BuiltinCommand* r = call.record;
  if (r->args != nullptr) {
    std::span<const ArgDesc> list = r->args->view();
    if (list.size() > kMaxArguments) return false;
    call.count = list.size();
    for (size_t i = list.size(); i-- > 0;) {
      int slots = argumentSlots(list[i].mode);
      if (slots == 0) call.args[i] = m.acc;
      for (int s = 0; s < slots; ++s) {
        call.extra[i] = call.args[i];
        call.args[i] = pop(m);
      }
    }
  } else if (r->form == kFormPrintList) {
    call.count = 1;
    call.args[0] = m.acc;
  }
  if (r->returnType == kTypeString && r->code < kCodeCopiedResult) call.destination = pop(m);
  return running(m);
}

using Handler = void (*)(Machine&, BuiltinCall&);

struct Simulation {
  int32_t code;
  Handler handler;
  std::string_view meaning;
};

constexpr Simulation kSimulations[] = {
#define SIMULATED(code, handler, meaning) {code, simulated::handler, meaning},
#include "runner/simulated_commands.def"
#undef SIMULATED
};

Handler handlerOf(int32_t code) {
  for (const Simulation& s : kSimulations)
    if (s.code == code) return s.handler;
  return nullptr;
}

}  // namespace

std::string textArgument(Machine& m, const BuiltinCall& call, size_t i) {
  return i < call.count ? readString(m, call.args[i]) : std::string();
}

// The accumulator ends up with the address of the string in both cases. For a code below the limit
// the address is the one takeArguments popped, which it does only if the record's return type is a
// string.
void giveString(Machine& m, const BuiltinCall& call, const std::string& value) {
  if (call.record->code < kCodeCopiedResult) {
    writeString(m, call.destination, value, call.record->resultLength);
    m.acc = call.destination;
  } else {
    m.acc = editorString(m, value);
  }
}

std::string_view builtinNameOfCall(const BuiltinCall& call) { return call.record->name; }

void storeStringArgument(Machine& m, const BuiltinCall& call, size_t i, const std::string& value) {
  if (i < call.count) writeString(m, call.args[i], value, call.extra[i]);
}

std::vector<SimulatedCommand> simulatedCommands() {
  std::vector<SimulatedCommand> list;
  for (const Simulation& s : kSimulations) list.push_back({s.code, s.meaning});
  return list;
}

std::string_view builtinNameOf(int32_t code) {
  const BuiltinCommand* record = recordOf(code);
  return record == nullptr ? std::string_view() : std::string_view(record->name);
}

bool isSimulated(int32_t code) { return handlerOf(code) != nullptr; }

void callBuiltin(Machine& m, int32_t code) {
  Handler handler = handlerOf(code);
  const BuiltinCommand* record = recordOf(code);
  if (handler == nullptr) {
    m.status = RunStatus::notSimulated;
    std::string_view name = builtinNameOf(code);
    m.fault = "built-in ";
    m.fault += std::to_string(code);
    if (!name.empty()) m.fault += ' ';
    m.fault += name;
    m.fault += " is not simulated";
    return;
  }
  BuiltinCall call;
  static constexpr BuiltinCommand kUnnamed{0, "", 0, 0, 0, 0, 0, nullptr, nullptr};
  call.record = record != nullptr ? record : &kUnnamed;
  if (!takeArguments(m, call)) return;
  m.steps += 1;
  handler(m, call);
}

}  // namespace orc
