#pragma once
// Jump and address fixups waiting for their targets.
namespace orc {

struct FixupState {};

}  // namespace orc
