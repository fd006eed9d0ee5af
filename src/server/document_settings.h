#pragma once
// The options of a workspace's compiles, from the editor's
// initializationOptions and from an orcls.json in the workspace root:
//   { "defines": ["DEBUG", "LEVEL=2"], "includeFolders": ["inc"],
//     "siMode": false, "debounce": 3 }
// The file is read first; what the editor sends is added to it (defines,
// folders) or overrides it (siMode, debounce). Relative folders count from
// the workspace root.
#include "server/server_state.h"

namespace orc {

inline constexpr int kMaxDebounceMs = 2000;

// The workspace root of an initialize request (rootUri, else the first
// workspace folder, else rootPath); empty when there is none.
std::string workspaceRootOf(const Json& params);
void readWorkspaceSettings(ServerState& s, const Json& options);

}  // namespace orc
