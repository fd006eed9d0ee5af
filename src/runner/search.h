#pragma once
// Searching a text buffer as Find, RepeatFind and Replace do, with the
// editor's option letters (case does not matter):
//   I  ignore the case of ASCII letters     W  whole words only
//   B  backward, toward the start           G  from the start (backward: the end)
//   L  only inside the block                +  begin one character past the cursor
//   ^  only at the start of a line          $  only at the end of a line
//   N  replace without asking               a number: replace at most that many
// Any other letter (regular expressions among them) is not simulated.
#include <cstdint>
#include <string>
#include <string_view>

#include "runner/text_buffer.h"

namespace orc {

struct SearchOptions {
  bool ignoreCase = false;
  bool wholeWord = false;
  bool backward = false;
  bool global = false;
  bool local = false;
  bool skipCurrent = false;
  bool lineStart = false;
  bool lineEnd = false;
  bool noPrompt = false;
  int32_t limit = 0;       // replacements at most, 0 for no limit
  char unsupported = 0;    // the first letter that is not simulated
};

SearchOptions parseSearchOptions(std::string_view letters);

struct SearchHit {
  TextPlace at;
  int32_t length = 0;
};

// The first match of `needle` from `from` in the direction the options
// give (a backward search finds the last match that begins before `from`;
// a forward one the first that begins at `from`, or after it with '+').
// G is the caller's: it passes the start or the end of the buffer. Adds
// the characters it looked at to `scanned`.
bool findText(const TextBuffer& b, std::string_view needle, const SearchOptions& options, TextPlace from,
              SearchHit& hit, uint64_t& scanned);

}  // namespace orc
