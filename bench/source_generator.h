#pragma once
// A deterministic generator of realistic macro sources for the benchmark
// and for the test that compiled output stays byte-identical: procedures
// with locals, loops, if and case, strings and slices, calls of earlier
// procedures and of built-in commands, and comments.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orc::bench {

// The sizes the benchmark measures, in source bytes. The largest compiles
// to code just under the 65,504-byte code buffer.
inline constexpr size_t kSmallSource = 20 * 1024;
inline constexpr size_t kMediumSource = 60 * 1024;
inline constexpr size_t kLargeSource = 203 * 1024;

// A source of about `bytes` bytes (whole procedures, never less than one,
// then a Main), the same for the same `bytes` and `seed` on every machine.
std::string generateSource(size_t bytes, uint32_t seed);

}  // namespace orc::bench
