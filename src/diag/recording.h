#pragma once
// What a compile notes down for the language server while it runs: every
// message with its did-you-mean hint, where each token ends, and every user
// symbol's declaration and references. Off for orc32 itself: each room that
// writes here tests `on` once and does nothing else. The records live here,
// in the lowest room that writes them (messages), so that the lexer and the
// identifier table can write without calling up.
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
// token declares or refers to, -1 for none.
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

// A user symbol's declaration. Kind, type, value and parameters are copied
// from the identifier table when the symbol's scope closes, or when the
// compile ends for those still open.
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
  bool captured = false;
};

struct Recording {
  bool on = false;
  std::vector<RecordedMessage> messages;
  std::vector<RecordedToken> tokens;
  std::vector<RecordedSymbol> symbols;
  // Token counts at each close of a local scope (the end of a procedure,
  // key assignment or configuration section body), in order.
  std::vector<int> scopeEnds;
};

}  // namespace orc
