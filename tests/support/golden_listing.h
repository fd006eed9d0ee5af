#pragma once
// What a golden case wrote, as text for its expectation.
#include <string>

#include "support/memory_platform.h"

namespace orc {

// The listings of the outputs of `base` (a path without extension) that a
// compile left behind: the compiled macro file as the dumper shows it, and
// the map file and the binding files as they stand.
std::string goldenListing(const MemoryPlatform& platform, const std::string& base);

}  // namespace orc
