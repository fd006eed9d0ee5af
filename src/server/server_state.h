#pragma once
// What the language server knows between messages: the editor's open
// documents, the latest compile of each, the options of the workspace and
// what has been published.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "server/analysis.h"
#include "server/text_positions.h"

namespace orc {

using Json = nlohmann::json;

// A document is refused past this size: a source is a few hundred KB, and a
// compile must stay one keystroke's work.
inline constexpr size_t kMaxDocumentBytes = 16u << 20;

struct OpenDocument {
  std::string uri;
  int64_t version = 0;
  bool dirty = true;     // changed since its last compile
  bool tooLarge = false;
};

struct ServerState {
  explicit ServerState(Platform& diskIn) : disk(diskIn) {}
  Platform& disk;
  CompileSettings settings;
  int debounceMs = 3;
  bool unitsAreBytes = false;  // the editor agreed on UTF-8 columns
  std::string workspaceRoot;
  DocumentTexts texts;                          // by absolute path
  std::map<std::string, LineIndex> lines;       // of each text, rebuilt when it changes
  LineIndex diskLines;                          // for files of the disk: a character a byte
  std::map<std::string, OpenDocument> documents;  // by absolute path
  std::map<std::string, Analysis> analyses;     // by the compiled document's path
  // The diagnostics last published per URI, to send only what changed and
  // to clear a file whose messages went away.
  std::map<std::string, Json> published;
  std::vector<std::string> outbox;              // bodies waiting to be sent
};

// The analysis that covers `path`: that of an open document including it,
// else its own; null when the file is in none.
const Analysis* analysisFor(const ServerState& s, const std::string& path);
// The editor's positions of `path`: the open document's text, or a file of
// the disk, counted one character a byte.
const LineIndex& lineIndexFor(const ServerState& s, const std::string& path);
// Takes the editor's text of an open document (empty to forget it).
void setDocumentText(ServerState& s, const std::string& path, std::string text);
// An LSP range on one line, from compiler columns.
Json rangeJson(const LineIndex& lines, int line, int column, int endColumn);
// The URI the editor knows a file by: an open document's own, else the
// file: URI of its path.
std::string uriFor(const ServerState& s, const std::string& path);
Json locationJson(const ServerState& s, const std::string& path, int line, int column, int endColumn);
// Compiles what waits (debouncing is the caller's clock).
void compileDirtyDocuments(ServerState& s);
void sendNotification(ServerState& s, const char* method, Json params);

}  // namespace orc
