#pragma once
// The loop over a source's top-level items.

namespace orc {

struct Compiler;

// Compiles every top-level item up to the end of the main file.
void compileSource(Compiler& c);

}  // namespace orc
