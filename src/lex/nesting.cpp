/*
 * Raises the error for rules nested past the limit.
 */
#include "lex/nesting.h"

#include "lex/token.h"

namespace orc {

// Defined here so the header can leave LexState incomplete.
void NestingLevel::reportTooDeep(LexState& c) { reportAtToken(c, Msg::NestingTooDeep, {kNestingLimit}); }

}  // namespace orc
