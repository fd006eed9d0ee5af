#pragma once
// Names near a misspelt one, for the "did you mean" hints of the
// machine-readable diagnostics: the declared names in scope, the built-in
// commands, the configuration variables and the predefined constants.
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct SymbolState;

// Edit distances above this are not offered.
inline constexpr int kSuggestionDistance = 2;
// At most this many names are offered.
inline constexpr size_t kSuggestionCount = 3;

// The case-blind edit distance of two names (insertions, deletions and
// substitutions), or kSuggestionDistance + 1 when it is larger.
int nameDistance(std::string_view a, std::string_view b);
// The names within kSuggestionDistance of `name`, nearest first, then in
// alphabetical order; never `name` itself. The restricted built-ins count
// in siMode. A `_NAME_` is compared with the predefined constants instead.
std::vector<std::string> suggestNames(const SymbolState& c, std::string_view name);
// In the machine diagnostics formats and while the language server
// records the compile, leaves "did you mean 'X'?" for the
// message about to be reported on `name`; nothing when no name is near.
void offerSuggestions(SymbolState& c, std::string_view name);

}  // namespace orc
