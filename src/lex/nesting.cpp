#include "lex/nesting.h"

#include "lex/token.h"

namespace orc {

NestingLevel::NestingLevel(LexState& c, int& depth) : depth_(depth) {
  int around = depth_++;
  if (around > kNestingLimit)
    reportAtToken(c, Msg::NestingTooDeep, {kNestingLimit});
}

}  // namespace orc
