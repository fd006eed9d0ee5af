#pragma once
// What stands at a position of a document: the compile that covers it, the
// recorded token there and the word under the cursor.
#include <string>

#include "server/requests.h"

namespace orc {

struct PointContext {
  const Analysis* analysis = nullptr;
  int file = -1;                        // source-list entry of the document in the analysis
  int line = 0;                         // the compiler's line (1-based)
  int column = 0;                       // the compiler's byte column (1-based)
  const RecordedToken* token = nullptr;
  std::string word;                     // the identifier run around the cursor
  int wordColumn = 0;                   // where the word begins
  std::string lineText;
};

// Reads the request's document and position and finds what stands there;
// false with `reply` set when the document is not open or was never compiled.
bool locatePoint(const ServerState& s, const Json& params, PointContext& point, Reply& reply);
// For the requests that answer with a list about a whole document: reads
// the document, makes the result an empty list and gives the compile that
// covers it; null (with `reply` holding the error or the empty list) when
// there is nothing to list.
const Analysis* documentAnalysis(const ServerState& s, const Json& params, std::string& path, Reply& reply);
// The recorded symbol a token names, or null.
const RecordedSymbol* symbolOf(const Analysis& analysis, const RecordedToken* token);
// The location of a symbol's declaration.
Json declarationLocation(const ServerState& s, const Analysis& analysis, const RecordedSymbol& symbol);
// The end column of a symbol's name at its declaration.
int nameEnd(const RecordedSymbol& symbol);

}  // namespace orc
