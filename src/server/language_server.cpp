/*
 * Takes one JSON-RPC message at a time, sorts it into request, notification or response, and
 * queues what it has to say as serialized text in the state's outbox. Text notifications change
 * the stored documents and mark them dirty. The compile follows when the owner runs the pending
 * work, when a document closes, or just before a request is answered from the handler table. Until
 * initialize has arrived, other requests are refused and notifications except exit are dropped,
 * because initialize fixes the column units, the workspace root and the settings.
 */
#include "server/language_server.h"

#include <algorithm>
#include <utility>

#include "build_info.h"
#include "server/document_settings.h"
#include "server/protocol_errors.h"
#include "server/requests.h"
#include "server/uri.h"

namespace orc {
namespace {

// The replace handler turns invalid UTF-8 into replacement characters. With the library's default,
// dump would throw on such bytes, which a document's text can bring into a message.
void sendBody(ServerState& s, const Json& message) {
  s.outbox.push_back(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void sendResult(ServerState& s, const Json& id, Json result) {
  sendBody(s, Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void sendError(ServerState& s, const Json& id, int code, const std::string& message) {
  sendBody(s, Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

using RequestHandler = Reply (*)(ServerState&, const Json&);
struct RequestEntry {
  std::string_view method;
  RequestHandler handler;
};
// Searched from top to bottom by exact method name. A new request needs its row here and, for the
// editor to use it, its capability in initialize.
constexpr RequestEntry kRequests[] = {
    {"textDocument/hover", hoverRequest},
    {"textDocument/definition", definitionRequest},
    {"textDocument/declaration", definitionRequest},
    {"textDocument/references", referencesRequest},
    {"textDocument/documentSymbol", documentSymbolRequest},
    {"workspace/symbol", workspaceSymbolRequest},
    {"textDocument/completion", completionRequest},
    {"textDocument/signatureHelp", signatureHelpRequest},
    {"textDocument/codeAction", codeActionRequest},
    {"textDocument/inlayHint", inlayHintRequest},
};

// The text of a didOpen or of a full didChange, refused past the size limit.
void storeText(ServerState& s, const std::string& path, std::string text) {
  OpenDocument& document = s.documents[path];
  document.dirty = true;
  // The flag is computed anew for each text, so a document that shrinks below the limit becomes an
  // ordinary one again. While it is set, the stored text is empty.
  document.tooLarge = text.size() > kMaxDocumentBytes;
  setDocumentText(s, path, document.tooLarge ? std::string() : std::move(text));
}

void didOpen(ServerState& s, const Json& params) {
  const Json& item = params.at("textDocument");
  std::string uri = item.at("uri").get<std::string>();
  std::string path = pathOfUri(uri);
  // A URI that gives no path is ignored, so no document is created under an empty key.
  if (path.empty()) return;
  s.documents[path].uri = uri;
  s.documents[path].version = item.value("version", int64_t{0});
  storeText(s, path, item.at("text").get<std::string>());
}

// Full sync: the last change that holds the whole text wins; a change with a
// range edits the text in place.
void didChange(ServerState& s, const Json& params) {
  std::string path = pathOfUri(params.at("textDocument").at("uri").get<std::string>());
  auto document = s.documents.find(path);
  if (document == s.documents.end()) return;  // a change of a closed document is dropped
  document->second.version = params.at("textDocument").value("version", document->second.version);
  // Changes are applied one after another, each stored before the next is read. The positions of a
  // later range therefore refer to the text the earlier change left, and the line index is fetched
  // again in each round.
  for (const Json& change : params.at("contentChanges")) {
    std::string text = change.at("text").get<std::string>();
    if (change.contains("range")) {
      const std::string& old = s.texts[path];
      const LineIndex& lines = lineIndexFor(s, path);
      const Json& range = change.at("range");
      size_t begin = lines.toOffset({range.at("start").at("line").get<int>(), range.at("start").at("character").get<int>()});
      size_t end = lines.toOffset({range.at("end").at("line").get<int>(), range.at("end").at("character").get<int>()});
      if (end < begin) std::swap(begin, end);
      // The new text is built as a separate string before it is stored, since `old` refers into
      // the state. With "n = 1", offsets 4 to 5 and the text "2", the result is "n = 2".
      text = old.substr(0, begin) + text + old.substr(end);
    }
    storeText(s, path, std::move(text));
  }
}

// Forgets all that is kept under the path before looking at the other analyses. If its own
// analysis were still there, the loop could create the closed document's entry again through
// operator[].
void didClose(ServerState& s, const Json& params) {
  std::string path = pathOfUri(params.at("textDocument").at("uri").get<std::string>());
  s.documents.erase(path);
  s.texts.erase(path);
  s.lines.erase(path);
  s.analyses.erase(path);
  // The documents that include it read it from the disk now.
  for (auto& [other, analysis] : s.analyses)
    if (std::find(analysis.files.begin(), analysis.files.end(), path) != analysis.files.end())
      s.documents[other].dirty = true;
}

void didSave(ServerState& s, const Json& params) {
  std::string path = pathOfUri(params.at("textDocument").at("uri").get<std::string>());
  auto document = s.documents.find(path);
  if (document == s.documents.end()) return;
  if (params.contains("text")) storeText(s, path, params.at("text").get<std::string>());
  // A save marks the document for a compile even when the message carries no text.
  document->second.dirty = true;
}

}  // namespace

Json LanguageServer::initialize(const Json& params) {
  // A missing capability path gives an empty array, so the units stay UTF-16, the protocol's
  // default. Bytes are chosen when "utf-8" stands anywhere in the editor's list.
  Json encodings = params.value("/capabilities/general/positionEncodings"_json_pointer, Json::array());
  for (const Json& encoding : encodings)
    if (encoding == "utf-8") state_.unitsAreBytes = true;
  // The root must be set before the settings are read, since orcls.json and relative folders are
  // found through it.
  state_.workspaceRoot = workspaceRootOf(params);
  readWorkspaceSettings(state_, params.value("initializationOptions", Json::object()));
  Json capabilities = {
      {"positionEncoding", state_.unitsAreBytes ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"declarationProvider", true},
      {"referencesProvider", true},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {"_", "<", "#", "."}}}},
      {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"inlayHintProvider", true},
  };
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "orcls"}, {"version", kBuildTag}}}};
}

// Sends one answer on each path that returns. When a handler throws on the shape of its
// parameters, receive sends the error answer instead.
void LanguageServer::dispatchRequest(const Json& id, const std::string& method, const Json& params) {
  if (method == "initialize") {
    initialized_ = true;
    sendResult(state_, id, initialize(params));
    return;
  }
  if (!initialized_) return sendError(state_, id, kServerNotInitialized, "the server is not initialized");
  if (method == "shutdown") {
    shutdown_ = true;
    return sendResult(state_, id, nullptr);
  }
  for (const RequestEntry& entry : kRequests) {
    if (entry.method != method) continue;
    // Running the compile here also means that whatever it puts in the outbox goes out ahead of
    // the answer.
    compileDirtyDocuments(state_);  // the answer comes from the newest text
    Reply reply = entry.handler(state_, params);
    if (reply.errorCode != 0) return sendError(state_, id, reply.errorCode, reply.errorMessage);
    return sendResult(state_, id, std::move(reply.result));
  }
  sendError(state_, id, kMethodNotFound, "unknown method: " + method);
}

// Methods without a branch, such as "initialized", fall through silently, because a notification
// has no answer that could carry an error.
void LanguageServer::dispatchNotification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exitRequested_ = true;
  } else if (!initialized_ || shutdown_) {
    return;  // before initialize and after shutdown only exit counts
  } else if (method == "textDocument/didOpen") {
    didOpen(state_, params);
  } else if (method == "textDocument/didChange") {
    didChange(state_, params);
  } else if (method == "textDocument/didClose") {
    didClose(state_, params);
    compileDirtyDocuments(state_);
  } else if (method == "textDocument/didSave") {
    didSave(state_, params);
  } else if (method == "workspace/didChangeConfiguration") {
    if (params.contains("settings") && params["settings"].is_object()) {
      // The settings are rebuilt from orcls.json and this object alone; defines and folders from
      // the initializationOptions are not carried over.
      readWorkspaceSettings(state_, params["settings"].value("orcls", Json::object()));
      for (auto& [path, document] : state_.documents) document.dirty = true;
    }
  }
}

// A method with a number or string as id is a request, and a method without an id is a
// notification. A message with a result or error but no method is a response and is ignored, as
// answering it would be a protocol fault.
void LanguageServer::receive(std::string_view body) {
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) return sendError(state_, nullptr, kParseError, "the message is not JSON");
  // An id that is present but of another type, null included, leaves this false. The dispatch
  // below then refuses the message instead of taking it for a notification.
  bool hasId = message.is_object() && message.contains("id") &&
               (message["id"].is_number_integer() || message["id"].is_string());
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    bool isResponse = message.is_object() && (message.contains("result") || message.contains("error"));
    if (!isResponse) sendError(state_, hasId ? message["id"] : Json(nullptr), kInvalidRequest, "not a request");
    return;
  }
  std::string method = message["method"].get<std::string>();
  // The params alone are moved out, so message["id"] is still whole for the error answer in the
  // catch.
  Json params = message.contains("params") ? std::move(message["params"]) : Json::object();
  try {
    if (hasId) dispatchRequest(message["id"], method, params);
    else if (!message.contains("id")) dispatchNotification(method, params);
    else sendError(state_, nullptr, kInvalidRequest, "the id is neither a number nor a string");
  } catch (const Json::exception& error) {
    // Parameters of the wrong shape: the library's checked access refused them.
    if (hasId) sendError(state_, message["id"], kInvalidParams, error.what());
  }
}

void LanguageServer::receiveMalformed() { sendError(state_, nullptr, kParseError, "a message header without a length"); }

bool LanguageServer::hasPendingWork() const {
  for (const auto& [path, document] : state_.documents)
    if (document.dirty) return true;
  return false;
}

// The exchange hands over the queued bodies and leaves an empty outbox, so no body is delivered
// twice.
std::vector<std::string> LanguageServer::takeOutput() { return std::exchange(state_.outbox, {}); }

void sendNotification(ServerState& s, const char* method, Json params) {
  sendBody(s, Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

}  // namespace orc
