#pragma once
// Labels and `goto`: a label is a name of the body's local scope whose
// address is a code position, or, while only gotos have named it, the
// placeholder their jumps wait for (codegen/fixups binds it).
#include <cstdint>
#include <string_view>

namespace orc {

struct Compiler;

// labelStatement -> name ':'
void defineLabel(Compiler& c, std::string_view name, int file, int line, int column);
// gotoStatement -> goto name   (the current token is the name)
void emitGoto(Compiler& c, uint8_t op);

}  // namespace orc
