#pragma once
// The compile's messages as the editor's diagnostics.
#include <string>
#include <vector>

#include "server/server_state.h"

namespace orc {

// The file a message belongs to: its source-list entry's path, the
// compiled document's for a message at no source position.
std::string pathOfMessage(const Analysis& analysis, const RecordedMessage& message);
// The range of a message: from its position to the end of the token there
// (the word there, when no token was recorded), on the first line for a
// message at no source position.
Json messageRange(const ServerState& s, const Analysis& analysis, const RecordedMessage& message);
Json diagnosticJson(const ServerState& s, const Analysis& analysis, const RecordedMessage& message);
// The names of a "did you mean 'A', 'B' or 'C'?" hint.
std::vector<std::string> hintNames(const std::string& hint);
// Sends publishDiagnostics for every file whose diagnostics changed, an
// empty list for a file whose messages went away, and for each file of the
// documents just compiled even when unchanged: the editor learns that the
// newest text was compiled.
void publishDiagnostics(ServerState& s, const std::vector<std::string>& compiled);

}  // namespace orc
