#include "parse/top_level.h"

#include "compiler.h"

namespace orc {

// Until the item parsers arrive, the source is read through to its end.
void compileSource(Compiler& c) {
  while (currentChar(c.reader) != kEndOfInput) nextChar(c);
}

}  // namespace orc
