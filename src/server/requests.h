#pragma once
// The answers to the editor's requests about a document, each from the
// latest compile that covers it.
#include <string>

#include "server/server_state.h"

namespace orc {

// A request's result, or the protocol error that answers it instead.
struct Reply {
  Json result;
  int errorCode = 0;
  std::string errorMessage;
};

Reply failedReply(int code, std::string message);

// The document and position of a text-document request; false (and `reply`
// set to the error) when the parameters name no open document.
struct DocumentPoint {
  std::string path;
  TextPosition at;
};
bool readDocument(const ServerState& s, const Json& params, std::string& path, Reply& reply);
bool readPoint(const ServerState& s, const Json& params, DocumentPoint& point, Reply& reply);

Reply hoverRequest(ServerState& s, const Json& params);
Reply definitionRequest(ServerState& s, const Json& params);
Reply referencesRequest(ServerState& s, const Json& params);
Reply documentSymbolRequest(ServerState& s, const Json& params);
Reply workspaceSymbolRequest(ServerState& s, const Json& params);
Reply completionRequest(ServerState& s, const Json& params);
Reply signatureHelpRequest(ServerState& s, const Json& params);
Reply codeActionRequest(ServerState& s, const Json& params);
Reply inlayHintRequest(ServerState& s, const Json& params);

}  // namespace orc
