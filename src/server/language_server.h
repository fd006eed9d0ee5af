#pragma once
// The language server: takes the bodies of the editor's messages one at a
// time and leaves the bodies of its answers and notifications in an outbox.
// Reading and writing the streams, and the clock that debounces changes,
// are the program's (tools/orcls); nothing here blocks.
#include <string>
#include <string_view>
#include <vector>

#include "server/server_state.h"

namespace orc {

class LanguageServer {
 public:
  explicit LanguageServer(Platform& disk) : state_(disk) {}
  // One message body, as the framing delivered it.
  void receive(std::string_view body);
  // A body the framing could not deliver (a header without its length).
  void receiveMalformed();
  // Changed documents wait for their compile until the editor pauses.
  bool hasPendingWork() const;
  int debounceMilliseconds() const { return state_.debounceMs; }
  void runPendingWork() { compileDirtyDocuments(state_); }
  // The bodies to send, in order; the outbox is emptied.
  std::vector<std::string> takeOutput();
  bool exitRequested() const { return exitRequested_; }
  // 0 after a shutdown request, 1 when the editor exits without one.
  int exitCode() const { return shutdown_ ? 0 : 1; }
  const ServerState& state() const { return state_; }

 private:
  void dispatchRequest(const Json& id, const std::string& method, const Json& params);
  void dispatchNotification(const std::string& method, const Json& params);
  Json initialize(const Json& params);

  ServerState state_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exitRequested_ = false;
};

}  // namespace orc
