/*
 * Keeps one analysis for each group of documents that a compile covers, and turns compiler
 * positions into the ranges and URIs the editor expects. compileDirtyDocuments is the step that
 * changes the analyses; analysisFor and the position helpers only read the state. Pointers from
 * analysisFor therefore must not be kept across a compile, which can overwrite or erase the entry.
 */
#include "server/server_state.h"

#include <algorithm>

#include "server/diagnostics.h"
#include "server/uri.h"

namespace orc {
namespace {

// The document's own path is ruled out first, so an analysis never counts as including the
// document it was made for.
bool includes(const Analysis& analysis, const std::string& path) {
  return analysis.path != path && std::find(analysis.files.begin(), analysis.files.end(), path) != analysis.files.end();
}

// True when another open document's compile reads `path` as an include: that
// compile covers it, and a compile of its own would miss what the including
// document declares before it.
bool includedByOther(const ServerState& s, const std::string& path) {
  for (const auto& [other, analysis] : s.analyses)
    if (other != path && s.documents.contains(other) && includes(analysis, path)) return true;
  return false;
}

}  // namespace

const Analysis* analysisFor(const ServerState& s, const std::string& path) {
  for (const auto& [other, analysis] : s.analyses)
    if (other != path && includes(analysis, path)) return &analysis;
  auto own = s.analyses.find(path);
  return own != s.analyses.end() ? &own->second : nullptr;
}

const LineIndex& lineIndexFor(const ServerState& s, const std::string& path) {
  auto lines = s.lines.find(path);
  return lines != s.lines.end() ? lines->second : s.diskLines;
}

void setDocumentText(ServerState& s, const std::string& path, std::string text) {
  std::string& stored = s.texts[path];
  stored = std::move(text);
  // The index keeps a view of the text, not a copy, so it is built from the stored string after
  // the move and must be rebuilt whenever that string changes.
  s.lines[path] = LineIndex(stored, true, s.unitsAreBytes);
}

Json rangeJson(const LineIndex& lines, int line, int column, int endColumn) {
  TextPosition start = lines.toEditor(line, column);
  // An end column before the start is raised to it, giving an empty range instead of a reversed
  // one.
  TextPosition end = lines.toEditor(line, std::max(column, endColumn));
  return {{"start", {{"line", start.line}, {"character", start.character}}},
          {"end", {{"line", end.line}, {"character", end.character}}}};
}

std::string uriFor(const ServerState& s, const std::string& path) {
  auto document = s.documents.find(path);
  return document != s.documents.end() && !document->second.uri.empty() ? document->second.uri : uriOfPath(path);
}

Json locationJson(const ServerState& s, const std::string& path, int line, int column, int endColumn) {
  return {{"uri", uriFor(s, path)}, {"range", rangeJson(lineIndexFor(s, path), line, column, endColumn)}};
}

// A change of a file dirties every document whose compile reads it; then
// each dirty document that no other includes is compiled.
void compileDirtyDocuments(ServerState& s) {
  bool any = false;
  for (auto& [path, document] : s.documents) {
    if (!document.dirty) continue;
    any = true;
    // The contains test also keeps operator[] from inserting into the map being walked.
    for (auto& [other, analysis] : s.analyses)
      if (includes(analysis, path) && s.documents.contains(other)) s.documents[other].dirty = true;
  }
  if (!any) return;
  std::vector<std::string> compiled;
  for (auto& [path, document] : s.documents) {
    if (!document.dirty) continue;
    // Cleared even when no compile follows, so a document that is too large or covered by another
    // waits for its next change.
    document.dirty = false;
    compiled.push_back(path);
    if (document.tooLarge || includedByOther(s, path)) {
      s.analyses.erase(path);
      continue;
    }
    s.analyses[path] = analyzeDocument(s.disk, s.texts, path, s.settings);
  }
  // Documents compile in path order, so one compiled early may prove to be included by one
  // compiled later; its own analysis is dropped here.
  std::erase_if(s.analyses, [&s](const auto& entry) { return includedByOther(s, entry.first); });
  publishDiagnostics(s, compiled);
}

}  // namespace orc
