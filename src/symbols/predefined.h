#pragma once
// The fourteen constants every compile starts with, in declaration order.
#include <cstdint>
#include <string_view>

namespace orc {

struct PredefinedSymbol {
  std::string_view name;
  int32_t valueType;  // 17 truth value, 18 integer
  int32_t value;
};

inline constexpr PredefinedSymbol kPredefinedSymbols[] = {
    {"False", 17, 0},
    {"Off", 17, 0},
    {"On", 17, 1},
    {"True", 17, 1},
    {"MaxInt", 18, 2147483647},
    {"MinInt", 18, -2147483647 - 1},
    {"MaxLineLen", 18, 32000},
    {"MaxStringLen", 18, 255},
    {"ORC_INVOKED", 18, 1},
    {"EDITOR_VERSION", 18, 0x4500},
    {"_UI_MACRO_", 18, 0},  // 1 while an interface is compiled for burn-in
    {"INTERNAL_VERSION", 18, 12459},
    {"WIN32", 18, 1},
    {"WIN32GUI", 18, 1},
};

}  // namespace orc
