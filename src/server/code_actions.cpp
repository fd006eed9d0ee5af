// textDocument/codeAction: the did-you-mean hint of a message as a quick
// fix that writes the suggested name in place of the misspelt one.
#include "server/diagnostics.h"
#include "server/point_context.h"

namespace orc {
namespace {

bool before(const Json& a, const Json& b) {
  int lineA = a.at("line").get<int>(), lineB = b.at("line").get<int>();
  return lineA < lineB || (lineA == lineB && a.at("character").get<int>() < b.at("character").get<int>());
}

// Ranges that share a position or touch; the editor's range is read with
// checked access, a missing field is the request's fault.
bool overlaps(const Json& a, const Json& b) {
  return !before(a.at("end"), b.at("start")) && !before(b.at("end"), a.at("start"));
}

}  // namespace

Reply codeActionRequest(ServerState& s, const Json& params) {
  std::string path;
  Reply reply;
  const Analysis* analysis = documentAnalysis(s, params, path, reply);
  if (analysis == nullptr) return reply;
  const Json& wanted = params.at("range");
  for (const RecordedMessage& message : analysis->record.messages) {
    if (message.hint.empty() || pathOfMessage(*analysis, message) != path) continue;
    Json range = messageRange(s, *analysis, message);
    if (!overlaps(range, wanted)) continue;
    Json diagnostic = diagnosticJson(s, *analysis, message);
    for (const std::string& name : hintNames(message.hint)) {
      Json edit = {{"changes", {{uriFor(s, path), Json::array({{{"range", range}, {"newText", name}}})}}}};
      reply.result.push_back({{"title", "Change to '" + name + "'"}, {"kind", "quickfix"},
                              {"diagnostics", Json::array({diagnostic})}, {"edit", edit}});
    }
  }
  if (!reply.result.empty()) reply.result[0]["isPreferred"] = true;
  return reply;
}

}  // namespace orc
