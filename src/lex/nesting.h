#pragma once
// The depth limit of the recursive rules (expressions, statement lists):
// the compiler descends one function call per level, so a source could
// otherwise nest deep enough to overflow the stack. 256 levels stay far below
// what a 1 MB stack holds, and far above what any real macro nests.
namespace orc {

struct LexState;

inline constexpr int kNestingLimit = 256;

// One level of a recursive rule, held while the construct is compiled.
// `depth` is the rule's own counter. The outermost level is not nested; a
// level with more than kNestingLimit levels of its rule around it is the
// fatal "Nesting too deep", placed at the current token.
class NestingLevel {
 public:
  // Inline: every expression and statement list passes here.
  NestingLevel(LexState& c, int& depth) : depth_(depth) {
    if (depth_++ > kNestingLimit) reportTooDeep(c);
  }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  static void reportTooDeep(LexState& c);
  int& depth_;
};

}  // namespace orc
