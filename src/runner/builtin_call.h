#pragma once
// One call of a simulated built-in command, as its handler sees it: the
// arguments in source order (a string argument is its address; a string
// variable also brings the capacity the caller passed beside it) and, for
// a string result, where it goes. The handlers, one per record of
// simulated_commands.def, live in namespace `simulated` of the files that
// group them (string, buffer, search, prompt and file commands).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "symbols/builtin_tables.h"

namespace orc {

struct Machine;

inline constexpr size_t kMaxArguments = 8;

struct BuiltinCall {
  const BuiltinCommand* record = nullptr;
  std::array<uint32_t, kMaxArguments> args{};
  std::array<uint32_t, kMaxArguments> extra{};  // the second slot of a two-slot argument
  size_t count = 0;
  uint32_t destination = 0;  // the caller's buffer for a string result below 1024

  int32_t number(size_t i) const { return i < count ? static_cast<int32_t>(args[i]) : 0; }
};

// The text of string argument `i`, empty when it was not passed.
std::string textArgument(Machine& m, const BuiltinCall& call, size_t i);
// Hands a string result back as the command's record says: into the
// caller's buffer, or as a result string of the editor's.
void giveString(Machine& m, const BuiltinCall& call, const std::string& value);
// The name of the command being called.
std::string_view builtinNameOfCall(const BuiltinCall& call);
// Stores `value` into the string variable passed as argument `i`, cut to
// the capacity the caller passed.
void storeStringArgument(Machine& m, const BuiltinCall& call, size_t i, const std::string& value);

namespace simulated {
#define SIMULATED(code, handler, meaning) void handler(Machine& m, BuiltinCall& call);
#include "runner/simulated_commands.def"
#undef SIMULATED
}  // namespace simulated

}  // namespace orc
