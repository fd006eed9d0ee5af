/*
 * Builds the settings a workspace's compiles run with. The root folder has to be known first,
 * because it both locates orcls.json and anchors relative include folders. Each read then starts
 * from fresh compile settings and passes the file and the editor's options through the same
 * routine, so lists grow while single values are overwritten by the later source.
 */
#include "server/document_settings.h"

#include <algorithm>

#include "platform/paths.h"
#include "server/uri.h"

namespace orc {
namespace {

// The whole of a small file through the platform, or nothing.
std::string readSmallFile(Platform& disk, const std::string& path) {
  constexpr size_t kMaxSettingsBytes = 1u << 20;
  std::string text;
  int handle = disk.openFile(path, 'r');
  if (handle < 0) return text;
  uint8_t chunk[4096];
  // A count of zero or below ends the loop, so a failed read finishes it just as the end of the
  // file does.
  for (long got; (got = disk.readFile(handle, chunk, sizeof chunk)) > 0 && text.size() < kMaxSettingsBytes;)
    text.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  disk.closeFile(handle);
  return text;
}

void addStrings(std::vector<std::string>& to, const Json& list, const std::string& root, bool folders) {
  if (!list.is_array()) return;
  for (const Json& item : list) {
    if (!item.is_string()) continue;
    std::string text = item.get<std::string>();
    // Defines pass through as written. A relative folder is anchored at the root, or stays
    // relative when there is no root.
    to.push_back(folders && !root.empty() ? makeFullPath(text, root) : text);
  }
}

void applyOptions(ServerState& s, const Json& options) {
  if (!options.is_object()) return;
  addStrings(s.settings.defines, options.value("defines", Json::array()), s.workspaceRoot, false);
  addStrings(s.settings.includeFolders, options.value("includeFolders", Json::array()), s.workspaceRoot, true);
  if (options.contains("siMode") && options["siMode"].is_boolean()) s.settings.forceSiMode = options["siMode"].get<bool>();
  // Out of range values are pulled to the nearest limit: 5000 becomes 2000 and -1 becomes 0.
  if (options.contains("debounce") && options["debounce"].is_number_integer())
    s.debounceMs = std::clamp(options["debounce"].get<int>(), 0, kMaxDebounceMs);
}

}  // namespace

std::string workspaceRootOf(const Json& params) {
  if (params.contains("rootUri") && params["rootUri"].is_string()) return pathOfUri(params["rootUri"].get<std::string>());
  const Json folders = params.value("workspaceFolders", Json::array());
  if (folders.is_array() && !folders.empty() && folders[0].is_object() && folders[0].contains("uri") &&
      folders[0]["uri"].is_string())
    return pathOfUri(folders[0]["uri"].get<std::string>());
  if (params.contains("rootPath") && params["rootPath"].is_string()) return params["rootPath"].get<std::string>();
  return {};
}

void readWorkspaceSettings(ServerState& s, const Json& options) {
  s.settings = CompileSettings{};
  if (!s.workspaceRoot.empty()) {
    std::string text = readSmallFile(s.disk, s.workspaceRoot + "/orcls.json");
    // The false turns parse exceptions off, so an empty or malformed text gives a discarded value
    // and the file is passed over.
    Json file = Json::parse(text, nullptr, false);
    if (!file.is_discarded()) applyOptions(s, file);
  }
  applyOptions(s, options);
}

}  // namespace orc
