#pragma once
// SHA-256 of a byte string, as lower-case hex: the tests compare compiled
// files against checked-in sums with it.
#include <string>
#include <string_view>

namespace orc::test {

std::string sha256Hex(std::string_view bytes);

}  // namespace orc::test
