#pragma once
// Directives: `#` followed directly by a directive name. The parsers meet
// TK_HASH wherever a statement or a top-level item may stand and hand over
// here.
namespace orc {

struct Compiler;

struct PreprocessorState {
  int ifDepth = 0;  // open #if directives, across include files
};

// Called with TK_HASH current and the character after the '#' unread:
// processes one directive and returns with the token after it current.
void handleDirective(Compiler& c);

}  // namespace orc
