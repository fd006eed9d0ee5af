/*
 * Finds literal text in a buffer one line at a time, so a match never spans two lines. The option
 * letters are parsed into SearchOptions first; findText then walks the lines in the chosen
 * direction and tries index after index on each until one passes the text, edge and block tests.
 * Places in the buffer count columns from 1, while indexes into a line count from 0.
 */
#include "runner/search.h"

#include <algorithm>
#include <cctype>

namespace orc {
namespace {

// Folds only A to Z, whatever the locale; bytes from 128 up must match exactly.
char folded(char c, bool ignoreCase) {
  unsigned char u = static_cast<unsigned char>(c);
  return ignoreCase && u >= 'A' && u <= 'Z' ? static_cast<char>(u + 32) : c;
}

bool isWordCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || u == '_';
}

// True when `needle` matches `line` at `at` under the options.
bool matchesAt(const std::string& line, size_t at, std::string_view needle, const SearchOptions& o) {
  // Must come first: it keeps every index into the line below in range.
  if (at + needle.size() > line.size()) return false;
  for (size_t i = 0; i < needle.size(); ++i)
    if (folded(line[at + i], o.ignoreCase) != folded(needle[i], o.ignoreCase)) return false;
  size_t end = at + needle.size();
  if (o.lineStart && at != 0) return false;
  if (o.lineEnd && end != line.size()) return false;
  // Only the neighbours outside the match are tested, and a line's edge counts as a boundary:
  // "cat" fails in "cat_1" but passes in "cat-1".
  if (o.wholeWord && ((at > 0 && isWordCharacter(line[at - 1])) || (end < line.size() && isWordCharacter(line[end]))))
    return false;
  return true;
}

// True when a match at `place` of `length` characters lies inside the block.
bool insideBlock(const TextBuffer& b, TextPlace place, int32_t length) {
  if (b.block.kind == BlockKind::none) return false;
  if (place.line < blockFirstLine(b) || place.line > blockLastLine(b)) return false;
  if (b.block.kind == BlockKind::lines) return true;
  TextPlace start = b.block.anchor, stop = b.block.end;
  // The anchor may lie after the end, so the copies are put in order; the block itself is
  // untouched.
  if (stop.line < start.line || (stop.line == start.line && stop.column < start.column)) std::swap(start, stop);
  bool afterStart = place.line > start.line || place.column >= start.column;
  // The stop column is inclusive: 4 characters at column 3 cover 3 to 6 and fit a block ending at
  // 6.
  bool beforeStop = place.line < stop.line || place.column + length - 1 <= stop.column;
  return afterStart && beforeStop;
}

// The match on `line` nearest to column index `from` in the search's
// direction, or -1.
int64_t matchOnLine(const TextBuffer& b, int32_t line, int64_t from, std::string_view needle, const SearchOptions& o,
                    uint64_t& scanned) {
  const std::string& text = lineOf(b, line);
  scanned += text.size();
  // Signed on purpose: a needle longer than the line makes this negative, and neither loop runs.
  int64_t last = static_cast<int64_t>(text.size()) - static_cast<int64_t>(needle.size());
  auto fits = [&](int64_t at) {
    return matchesAt(text, static_cast<size_t>(at), needle, o) &&
           (!o.local || insideBlock(b, TextPlace{line, static_cast<int32_t>(at + 1)}, static_cast<int32_t>(needle.size())));
  };
  if (o.backward) {
    for (int64_t at = std::min(from, last); at >= 0; --at)
      if (fits(at)) return at;
  } else {
    for (int64_t at = std::max<int64_t>(from, 0); at <= last; ++at)
      if (fits(at)) return at;
  }
  return -1;
}

}  // namespace

SearchOptions parseSearchOptions(std::string_view letters) {
  SearchOptions o;
  for (char c : letters) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'i': o.ignoreCase = true; break;
      case 'w': o.wholeWord = true; break;
      case 'b': o.backward = true; break;
      case 'g': o.global = true; break;
      case 'l': o.local = true; break;
      case '+': o.skipCurrent = true; break;
      case '^': o.lineStart = true; break;
      case '$': o.lineEnd = true; break;
      case 'n': o.noPrompt = true; break;
      case ' ': break;
      default:
        // Digits add up across the letters, so "1g2" gives 12. The cap is applied at each digit,
        // which keeps the product within int32_t.
        if (c >= '0' && c <= '9') o.limit = std::min(o.limit * 10 + (c - '0'), 1000000);
        else if (o.unsupported == 0) o.unsupported = c;
    }
  }
  return o;
}

bool findText(const TextBuffer& b, std::string_view needle, const SearchOptions& o, TextPlace from, SearchHit& hit,
              uint64_t& scanned) {
  if (needle.empty()) return false;
  int32_t count = lineTotal(b);
  int32_t first = o.local ? blockFirstLine(b) : 1;
  int32_t last = o.local ? blockLastLine(b) : count;
  // Without a block there is no line range to clamp to.
  if (o.local && first == 0) return false;
  // Forward: a match at the cursor counts unless skipped; backward: one
  // must begin before the cursor.
  int64_t column = from.column - 1 + (o.backward ? -1 : o.skipCurrent ? 1 : 0);
  for (int32_t line = std::clamp(from.line, first, last); line >= first && line <= last; line += o.backward ? -1 : 1) {
    int64_t at = matchOnLine(b, line, column, needle, o, scanned);
    if (at >= 0) {
      hit = SearchHit{TextPlace{line, static_cast<int32_t>(at + 1)}, static_cast<int32_t>(needle.size())};
      return true;
    }
    // Lines after the first are searched whole; matchOnLine cuts INT32_MAX back to the last index
    // where the needle fits.
    column = o.backward ? INT32_MAX : 0;
  }
  return false;
}

}  // namespace orc
