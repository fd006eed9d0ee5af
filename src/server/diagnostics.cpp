/*
 * Turns the messages recorded by each analysis into LSP diagnostics and sends the editor those
 * lists that need sending. publishDiagnostics builds a full list per URI from the open documents
 * and the analyses, compares it with s.published and stores it there for the next call. Recorded
 * lines and columns count from 1, and an end column is one past the last character.
 */
#include "server/diagnostics.h"

#include <algorithm>
#include <map>
#include <set>


namespace orc {
namespace {

// LSP severities: 1 error, 2 warning, 3 information; fatal errors are errors.
int severityOf(int number) { return number < 100 ? 3 : number < 200 ? 2 : 1; }

// The end column of the word at a position of a line, for a message whose
// token was not recorded; one character when there is no word.
int wordEnd(const LineIndex& lines, int line, int column) {
  std::string_view text = lines.lineText(line - 1);
  // In "ab cd" column 4 is offset 3; the word there spans offsets 3 to 5, which gives end column
  // 6.
  size_t offset = column > 0 ? static_cast<size_t>(column - 1) : 0;
  if (offset >= text.size()) return column + 1;
  auto [begin, end] = wordAround(text, offset);
  return begin <= offset && end > offset ? static_cast<int>(end) + 1 : column + 1;
}

}  // namespace

std::string pathOfMessage(const Analysis& analysis, const RecordedMessage& message) {
  // A file index outside the list also falls back to the compiled document, so the caller gets a
  // path in each case.
  if (message.line <= 0 || message.file < 0 || static_cast<size_t>(message.file) >= analysis.files.size())
    return analysis.path;
  return analysis.files[static_cast<size_t>(message.file)];
}

Json messageRange(const ServerState& s, const Analysis& analysis, const RecordedMessage& message) {
  const LineIndex& lines = lineIndexFor(s, pathOfMessage(analysis, message));
  if (message.line <= 0) return rangeJson(lines, 1, 1, 1);
  int column = message.column > 0 ? message.column : 1;
  const RecordedToken* token = tokenStartingAt(analysis, message.file, message.line, column);
  // A token that does not end past the column would give an empty range, so the word in the text
  // decides then.
  int end = token != nullptr && token->endColumn > column ? token->endColumn : wordEnd(lines, message.line, column);
  return rangeJson(lines, message.line, column, end);
}

Json diagnosticJson(const ServerState& s, const Analysis& analysis, const RecordedMessage& message) {
  Json range = messageRange(s, analysis, message);
  Json diagnostic = {{"range", range},
                     {"severity", severityOf(message.number)},
                     {"code", message.number},
                     {"source", "orcls"},
                     {"message", message.text}};
  if (!message.hint.empty()) {
    Json location = {{"uri", uriFor(s, pathOfMessage(analysis, message))}, {"range", range}};
    // The hint goes out twice: as text for the user to read, and below as bare names for a client
    // to use.
    diagnostic["relatedInformation"] = Json::array({{{"location", location}, {"message", message.hint}}});
    diagnostic["data"] = {{"suggestions", hintNames(message.hint)}};
  }
  return diagnostic;
}

std::vector<std::string> hintNames(const std::string& hint) {
  std::vector<std::string> names;
  for (size_t open = hint.find('\''); open != std::string::npos; open = hint.find('\'', open + 1)) {
    size_t close = hint.find('\'', open + 1);
    if (close == std::string::npos) break;
    names.push_back(hint.substr(open + 1, close - open - 1));
    // Continues after the closing quote; otherwise the ", " between 'A' and 'B' would be taken for
    // a name.
    open = close;
  }
  return names;
}

void publishDiagnostics(ServerState& s, const std::vector<std::string>& compiled) {
  std::set<std::string> fresh;
  for (const std::string& path : compiled) {
    fresh.insert(uriFor(s, path));
    auto analysis = s.analyses.find(path);
    if (analysis == s.analyses.end()) continue;
    for (const std::string& file : analysis->second.files) fresh.insert(uriFor(s, file));
  }
  std::map<std::string, Json> current;
  for (const auto& [path, document] : s.documents) {
    // Starting from an empty list lets a document whose messages are gone replace its old list.
    current[document.uri] = Json::array();
    if (document.tooLarge)
      current[document.uri].push_back({{"range", rangeJson(LineIndex(), 1, 1, 1)}, {"severity", 1},
                                       {"source", "orcls"}, {"message", "The document is too large to compile"}});
  }
  for (const auto& [path, analysis] : s.analyses) {
    for (const RecordedMessage& message : analysis.record.messages) {
      Json& list = current[uriFor(s, pathOfMessage(analysis, message))];
      // A file that is not an open document has no list yet, and operator[] has just made a null
      // value for it.
      if (!list.is_array()) list = Json::array();
      Json diagnostic = diagnosticJson(s, analysis, message);
      // A file read by several compiles can bring the same message more than once.
      if (std::find(list.begin(), list.end(), diagnostic) == list.end()) list.push_back(std::move(diagnostic));
    }
  }
  for (auto& [uri, list] : current) {
    auto old = s.published.find(uri);
    // A URI that was not published before is sent even with an empty list.
    if (old != s.published.end() && old->second == list && !fresh.contains(uri)) continue;
    sendNotification(s, "textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", list}});
  }
  for (const auto& [uri, list] : s.published)
    if (!current.contains(uri) && !list.empty())
      sendNotification(s, "textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}});
  // Comes last, because both loops above compare with the lists sent before.
  s.published = std::move(current);
}

}  // namespace orc
