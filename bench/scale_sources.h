#pragma once
// Sources that grow in one dimension only (loops in one body, if blocks, case
// arms, nesting depth, goto/label pairs, forward procedures, globals,
// includes, forward menus, forward keydefs, and a mix of conditions, loops
// and gotos in one body), for the benchmark's scale curves
// and for the test that their compiled output stays byte-identical. The
// compile's cost per unit should stay flat as the count grows.
#include <cstddef>
#include <string>
#include <string_view>

namespace orc::bench {

struct ScaleSource {
  std::string main;          // the source compiled, scale.s
  std::string part;          // the file it includes (part.s), empty when none
  size_t bytesRead = 0;      // source bytes the compile reads, includes counted each time
};

// The dimensions, in the order the benchmark prints them.
inline constexpr std::string_view kScaleDimensions[] = {
    "loops", "ifs", "case-arms", "nesting", "gotos", "forward-procs", "globals", "includes", "menus", "keydefs", "mixed"};

// The largest count of a dimension the curve measures: where `bounded`, the
// largest that still compiles (the format's or the language's limit), else
// where the curve stops by choice.
struct ScaleLimit {
  size_t count = 0;
  bool bounded = false;
};
ScaleLimit scaleLimit(std::string_view dimension);

// A source with `count` units of `dimension` (0: the same source without any),
// the same on every machine. An unknown dimension gives an empty main.
ScaleSource generateScaleSource(std::string_view dimension, size_t count);

}  // namespace orc::bench
