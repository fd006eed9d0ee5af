#pragma once
// Everything one code body owns: a procedure, key-assignment, keydef or
// command-map body. beginBody (codegen/fixups.h) makes a fresh one, so no
// field of a previous body can leak into the next.
#include <cstdint>

#include "codegen/fixups.h"
#include "codegen/temporaries.h"

namespace orc {

struct Symbol;

struct BodyState {
  // The frame: temporaries below the declared locals.
  TempState temps;
  int32_t localsSize = 0;      // bytes of declared locals
  // The code: where the body begins, its parameter block, how far
  // shortening shrank it, and the token that started it.
  int32_t bodyStart = 0;
  int32_t paramBytes = 0;
  int32_t bodyShrink = 0;
  int bodyToken = 0;
  // Jumps within the body, resolved when it ends.
  FixupTable localFixups;
  // The loop around the current statement: `break` jumps to the placeholder
  // breakChain, `continue` to continueTarget; both 0 outside loops.
  int32_t breakChain = 0;
  int32_t continueTarget = 0;
  bool plainJumps = false;     // no NOT merging, no threading (the values of `iif`)
  // The procedure whose body this is; `return` reads its result type. Null
  // for other bodies.
  Symbol* currentProcedure = nullptr;
  // Something inside the `loop` being compiled leaves it: a `break` of that
  // loop itself, or a `return`, `halt` or `goto` anywhere inside it. A
  // `loop` whose body sets neither gets the note "Possibly infinite loop".
  bool exitTaken = false;
  // A `return`, `halt` or `goto` was compiled inside the innermost `loop`:
  // these leave every enclosing loop too, while a `break` leaves only its
  // own.
  bool bodyExitTaken = false;
  // The innermost loop around the current statement is a `loop`, so a
  // `break` here leaves it.
  bool inEndlessLoop = false;
  int listDepth = 0;  // statement lists being compiled, one inside the other
};

}  // namespace orc
