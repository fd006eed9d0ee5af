/*
 * Builds the "did you mean" hint for an unknown name. offerSuggestions asks suggestNames for near
 * names, which measures the known names with nameDistance, sorts the near ones and keeps the best
 * few. The result waits in `c.diag.hint`, so the call has to come before the message it belongs
 * to.
 */
#include "symbols/suggestions.h"

#include <algorithm>
#include <array>

#include "symbols/symbol_state.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"

namespace orc {
namespace {

// Names longer than this are not compared: no declared name is longer.
constexpr size_t kLongestName = 64;

struct Candidate {
  int distance;
  // Owned, not a view, because a predefined spelling is a temporary that is gone once `consider`
  // returns.
  std::string name;
};

// Keeps `name` when it is near enough and not yet listed.
void consider(std::vector<Candidate>& found, std::string_view wanted, std::string_view name) {
  // Distance 0 means the same name in another letter case, which is no suggestion.
  int distance = nameDistance(wanted, name);
  if (distance == 0 || distance > kSuggestionDistance) return;
  // The first spelling listed wins, so sources scanned earlier take precedence.
  for (const Candidate& known : found)
    if (compareIdentifiers(known.name, name) == 0) return;
  found.push_back({distance, std::string(name)});
}

void considerScope(std::vector<Candidate>& found, std::string_view wanted, const Scope& scope) {
  for (const Symbol* symbol = scope.first; symbol != nullptr; symbol = symbol->next)
    if (symbol->kind != kKindLabel) consider(found, wanted, symbol->name);
}

}  // namespace

// Swapped letters cost two substitutions: "cuont" against "count" gives 2 and is still offered.
int nameDistance(std::string_view a, std::string_view b) {
  constexpr int kTooFar = kSuggestionDistance + 1;
  // Also keeps the row indexes below within their 65 entries.
  if (a.size() > kLongestName || b.size() > kLongestName) return kTooFar;
  // Each extra character costs at least one edit, so a larger length gap rules the pair out early.
  size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > static_cast<size_t>(kSuggestionDistance)) return kTooFar;
  // One row of the classic table at a time.
  std::array<int, kLongestName + 1> previous{};
  std::array<int, kLongestName + 1> current{};
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      // The diagonal cell is the cost of the two shorter prefixes; a matching character adds
      // nothing.
      int substitute = previous[j - 1] + (upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute});
    }
    previous = current;
  }
  // `previous` holds the last finished row, or the starting row when `a` is empty.
  return std::min(previous[b.size()], kTooFar);
}

// A predefined constant as a source writes it: _NAME_.
std::string predefinedSpelling(std::string_view bare) {
  std::string spelling = "_";
  for (char ch : bare) spelling += upperAscii(ch);
  return spelling + "_";
}

std::vector<std::string> suggestNames(const SymbolState& c, std::string_view name) {
  std::vector<Candidate> found;
  // "_" and "__" have nothing between the underscores and are treated as ordinary names.
  if (name.size() > 2 && name.front() == '_' && name.back() == '_') {
    for (const PredefinedConstant& constant : predefinedConstants())
      consider(found, name, predefinedSpelling(std::string_view(constant.name, constant.length)));
  } else {
    bool siMode = c.options.siMode;
    considerScope(found, name, c.symbols.local);
    considerScope(found, name, c.symbols.global);
    for (const BuiltinCommand& command : builtinCommands())
      if (siMode || command.restricted == 0) consider(found, name, command.name);
    for (const ConfigVariable& variable : configVariables())
      if (siMode || variable.restricted == 0) consider(found, name, variable.name);
  }
  // Duplicates are already gone, so distance and then name settle the order.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& left, const Candidate& right) {
    if (left.distance != right.distance) return left.distance < right.distance;
    return compareIdentifiers(left.name, right.name) < 0;
  });
  std::vector<std::string> names;
  for (size_t i = 0; i < found.size() && i < kSuggestionCount; ++i) names.push_back(found[i].name);
  return names;
}

}  // namespace orc

namespace orc {

void offerSuggestions(SymbolState& c, std::string_view name) {
  if (!machineDiagnostics(c) && c.diag.recording == nullptr) return;
  std::vector<std::string> names = suggestNames(c, name);
  if (names.empty()) return;
  std::string hint = "did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names read "'a', 'b' or 'c'".
    if (i > 0) hint += i + 1 == names.size() ? " or " : ", ";
    hint += "'" + names[i] + "'";
  }
  c.diag.hint = hint + "?";
}

}  // namespace orc
