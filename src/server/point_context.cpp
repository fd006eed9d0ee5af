/*
 * Turns the JSON parameters of a request into what the latest compile recorded at that place.
 * readDocument resolves the URI to an open document, readPoint adds the position, and locatePoint
 * adds the analysis, the word and the token. On failure the reply already holds the error or empty
 * result that answers the request. A missing or mistyped parameter takes another way out: the JSON
 * accessors throw.
 */
#include "server/point_context.h"

#include "server/protocol_errors.h"
#include "server/uri.h"

namespace orc {

Reply failedReply(int code, std::string message) {
  Reply reply;
  reply.errorCode = code;
  reply.errorMessage = std::move(message);
  return reply;
}

bool readDocument(const ServerState& s, const Json& params, std::string& path, Reply& reply) {
  path = pathOfUri(params.at("textDocument").at("uri").get<std::string>());
  if (s.documents.contains(path)) return true;
  reply = failedReply(kInvalidParams, "the document is not open");
  return false;
}

bool readPoint(const ServerState& s, const Json& params, DocumentPoint& point, Reply& reply) {
  if (!readDocument(s, params, point.path, reply)) return false;
  const Json& position = params.at("position");
  point.at = {position.at("line").get<int>(), position.at("character").get<int>()};
  return true;
}

bool locatePoint(const ServerState& s, const Json& params, PointContext& point, Reply& reply) {
  DocumentPoint at;
  if (!readPoint(s, params, at, reply)) return false;
  point.analysis = analysisFor(s, at.path);
  if (point.analysis == nullptr) {
    reply.result = nullptr;  // a document too large to compile: nothing to say
    return false;
  }
  const LineIndex& lines = lineIndexFor(s, at.path);
  point.line = at.at.line + 1;
  point.column = lines.toColumn(at.at);
  point.lineText = std::string(lines.lineText(at.at.line));
  // toColumn gives at least 1, so the offset cannot fall below 0. For the line `x = Find(` and
  // column 6 the offset is 5, the word spans [4, 8), and wordColumn becomes 5.
  auto [begin, end] = wordAround(point.lineText, static_cast<size_t>(point.column - 1));
  point.word = point.lineText.substr(begin, end - begin);
  point.wordColumn = static_cast<int>(begin) + 1;
  // Entries are tried in order and the first with a token at the point wins; if none has one,
  // `file` keeps the last entry tried.
  for (int file : fileIndicesOf(*point.analysis, at.path)) {
    point.file = file;
    point.token = tokenCovering(*point.analysis, file, point.line, point.column);
    if (point.token != nullptr) break;
  }
  return true;
}

const Analysis* documentAnalysis(const ServerState& s, const Json& params, std::string& path, Reply& reply) {
  if (!readDocument(s, params, path, reply)) return nullptr;
  // Set before the lookup, so a document without an analysis is answered with an empty list, not
  // null.
  reply.result = Json::array();
  return analysisFor(s, path);
}

const RecordedSymbol* symbolOf(const Analysis& analysis, const RecordedToken* token) {
  if (token == nullptr || token->symbol < 0 || static_cast<size_t>(token->symbol) >= analysis.record.symbols.size())
    return nullptr;
  return &analysis.record.symbols[static_cast<size_t>(token->symbol)];
}

// An exclusive end, in bytes: a 4-byte name at column 5 ends at 9.
int nameEnd(const RecordedSymbol& symbol) { return symbol.column + static_cast<int>(symbol.name.size()); }

Json declarationLocation(const ServerState& s, const Analysis& analysis, const RecordedSymbol& symbol) {
  std::string path = symbol.file >= 0 && static_cast<size_t>(symbol.file) < analysis.files.size()
                         ? analysis.files[static_cast<size_t>(symbol.file)]
                         : analysis.path;
  return locationJson(s, path, symbol.line, symbol.column, nameEnd(symbol));
}

}  // namespace orc
