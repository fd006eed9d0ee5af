#pragma once
// What is being compiled, and what that decides in every room: whether
// strings are code or data, which tokens end a statement list, whether
// `#define` and `constant` names are global, whether forward references to
// an entity's body are redirected. The state lives in SymbolTable
// (c.symbols.compileContext); every room reads the properties from here
// instead of comparing context numbers.
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace orc {

enum class CompileContext : uint8_t {
  topLevel,    // declarations between items
  helpData,    // a help or data block
  config,      // the configuration section
  procedure,   // a procedure body
  key,         // a key assignment or keydef block
  menu,        // a menu or menu bar
  commandMap,  // a command map
};

struct ContextProperties {
  bool executable;          // a code body: strings are loaded with LDLITSTR, not laid out as data
  bool declaresGlobals;     // declared variables and jumps belong to the global tables
  bool definesGlobals;      // `#define` and `constant` names go to the global scope
  bool redirectsForward;    // code already compiled for a forward-declared entity jumps to its body
  bool returnsValue;        // `return` compiles the current procedure's result
  bool endsAtEnd;           // `end` ends a statement list
  bool endsAtBracket;       // `[` (the next command-map entry) ends a statement list
  bool endsAtTopLevelItem;  // a token that starts a top-level item ends a statement list
};

//                                          exec   glob   defG   redir  retV   end    [      item
inline constexpr ContextProperties kContextProperties[] = {
    /* topLevel   */ {false, true, true, true, false, false, false, false},
    /* helpData   */ {false, false, false, true, false, false, false, false},
    /* config     */ {false, false, false, true, false, false, false, false},
    /* procedure  */ {true, false, false, true, true, true, false, false},
    /* key        */ {true, false, true, false, false, true, false, true},
    /* menu       */ {true, false, false, false, false, false, false, false},
    /* commandMap */ {true, false, false, true, false, true, true, false},
};
static_assert(std::size(kContextProperties) == static_cast<size_t>(CompileContext::commandMap) + 1);

constexpr const ContextProperties& contextProperties(CompileContext context) {
  return kContextProperties[static_cast<size_t>(context)];
}

}  // namespace orc
