#pragma once
// What a compile notes down for the language server while it runs: every
// message with its did-you-mean hint, where each token ends, and every user
// symbol's declaration and references. The server hands its Recording to the
// compile (DiagState::recording); orc32 never does, and each room that
// writes here tests the pointer once and does nothing else. The type lives
// here, in the lowest room that writes it (messages), so that the lexer and
// the identifier table can write without calling up.
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

// One numbered message as the compile reported it. `file` is a position in
// the source-name list; the hint is empty when the compile offered none.
struct RecordedMessage {
  int number = 0;
  int file = 0;
  int line = 0;
  int column = 0;
  std::string text;
  std::string hint;
};

// One token: where it begins and the column after its last character, on
// its first line (no token spans lines). `symbol` is the RecordedSymbol the
// token declares or refers to, -1 for none: the server links them after
// the compile, by position and name.
struct RecordedToken {
  int file = 0;
  int line = 0;
  int column = 0;
  int endColumn = 0;
  uint32_t hash = 0;  // identifierHash of a name token, 0 for the others
  int symbol = -1;
  bool declares = false;
  int code = 0;  // the lexer's token code
};

// A user symbol, recorded from the identifier table when its scope closes
// (or the compile ends, for those still open): where it was declared (its
// definition, after a forward declaration) and what it became.
struct RecordedSymbol {
  std::string name;
  uint32_t kind = 0;
  int32_t dataType = 0;
  uint32_t flags = 0;
  int32_t value = 0;           // a constant's value (aux)
  std::string text;            // a string constant's text
  std::vector<int32_t> parameterList;
  bool isGlobal = false;
  int file = 0;
  int line = 0;
  int column = 0;
  int scopeEnd = -1;  // locals: the index of the first token after their scope
};

struct Recording {
  std::vector<RecordedMessage> messages;
  std::vector<RecordedToken> tokens;
  std::vector<RecordedSymbol> symbols;
  // Token counts at each close of a local scope (the end of a procedure,
  // key assignment or configuration section body), in order.
  std::vector<int> scopeEnds;
};

}  // namespace orc
