#pragma once
// Names near a misspelt one, for the "did you mean" hints of the
// machine-readable diagnostics: the declared names in scope, the built-in
// commands, the configuration variables and the predefined constants.
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

// Edit distances above this are not offered.
inline constexpr int kSuggestionDistance = 2;
// At most this many names are offered.
inline constexpr size_t kSuggestionCount = 3;

// The case-blind edit distance of two names (insertions, deletions and
// substitutions), or kSuggestionDistance + 1 when it is larger.
int nameDistance(std::string_view a, std::string_view b);
// The names within kSuggestionDistance of `name`, nearest first, then in
// alphabetical order; never `name` itself. `siMode` makes the restricted
// built-ins count.
std::vector<std::string> suggestNames(const Compiler& c, std::string_view name, bool siMode);

}  // namespace orc
