// Definitions, references and the symbols of documents and of the
// workspace, from the declarations and references the compile recorded.
#include <algorithm>
#include <set>

#include "lex/token.h"
#include "platform/paths.h"
#include "server/point_context.h"
#include "server/symbol_text.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

// The LSP symbol kind of a recorded symbol.
int lspKind(const RecordedSymbol& symbol) {
  switch (symbol.kind) {
    case kKindProcedure: return 12;  // Function
    case kKindKeyDef: return 20;     // Key
    case kKindCmdMap: return 2;      // Module
    case kKindMenu: return 19;       // Object
    case kKindHelp:
    case kKindData: return 15;       // String
    case kKindLabel: return 20;
    default: return kindName(symbol) == "constant" ? 14 : 13;
  }
}

bool isContainer(const RecordedSymbol& symbol) { return symbol.kind != kKindVariable && symbol.kind != kKindLabel; }

std::string pathOfFile(const Analysis& analysis, int file) {
  return file >= 0 && static_cast<size_t>(file) < analysis.files.size() ? analysis.files[static_cast<size_t>(file)]
                                                                        : analysis.path;
}

// Where a top-level item ends: a procedure at the close of its scope, any
// other block before the next top-level item of its file.
const RecordedToken* itemEnd(const Analysis& analysis, const RecordedSymbol& symbol, const std::vector<size_t>& starts,
                             size_t first) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  if (symbol.kind == kKindProcedure) {
    auto end = std::upper_bound(analysis.record.scopeEnds.begin(), analysis.record.scopeEnds.end(), static_cast<int>(first));
    if (end != analysis.record.scopeEnds.end() && *end > 0) return &tokens[static_cast<size_t>(*end - 1)];
  }
  auto next = std::upper_bound(starts.begin(), starts.end(), first);
  size_t stop = next != starts.end() ? *next : tokens.size();
  for (size_t i = stop; i-- > first;)
    if (tokens[i].file == symbol.file) return &tokens[i];
  return &tokens[first];
}

Json documentSymbolJson(const ServerState& s, const std::string& path, const std::string& name, int kind,
                        const RecordedToken& start, const RecordedToken& end, const std::string& detail) {
  LineIndex lines = lineIndexFor(s, path);
  Json range = rangeJson(lines, start.line, start.column, end.line == start.line ? end.endColumn : start.endColumn);
  if (end.line != start.line) range["end"] = rangeJson(lines, end.line, end.column, end.endColumn)["end"];
  return {{"name", name}, {"kind", kind}, {"detail", detail}, {"range", range},
          {"selectionRange", rangeJson(lines, start.line, start.column, start.endColumn)}};
}

// The configuration sections of a file, from their `config` and
// `endconfig` tokens.
void addConfigSections(const ServerState& s, const Analysis& analysis, int file, const std::string& path, Json& list) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  for (int at = analysis.fileStart[static_cast<size_t>(file)]; at < analysis.fileStart[static_cast<size_t>(file) + 1]; ++at) {
    const RecordedToken& token = tokens[static_cast<size_t>(analysis.tokenOrder[static_cast<size_t>(at)])];
    if (token.code != TK_CONFIG) continue;
    const RecordedToken* end = &token;
    for (int next = at + 1; next < analysis.fileStart[static_cast<size_t>(file) + 1]; ++next) {
      end = &tokens[static_cast<size_t>(analysis.tokenOrder[static_cast<size_t>(next)])];
      if (end->code == TK_ENDCONFIG) break;
    }
    list.push_back(documentSymbolJson(s, path, "config", 19, token, *end, "configuration section"));
  }
}

std::string detailOf(const RecordedSymbol& symbol) {
  if (symbol.kind == kKindProcedure) return procedureSignature(symbol);
  std::string type = typeName(symbol.dataType);
  return type.empty() ? kindName(symbol) : kindName(symbol) + ", " + type;
}

}  // namespace

Reply definitionRequest(ServerState& s, const Json& params) {
  PointContext point;
  Reply reply;
  if (!locatePoint(s, params, point, reply)) return reply;
  if (const RecordedSymbol* symbol = symbolOf(*point.analysis, point.token))
    reply.result = declarationLocation(s, *point.analysis, *symbol);
  return reply;
}

Reply referencesRequest(ServerState& s, const Json& params) {
  PointContext point;
  Reply reply;
  if (!locatePoint(s, params, point, reply)) return reply;
  if (point.token == nullptr || point.token->symbol < 0) return reply;
  bool withDeclaration = params.value("/context/includeDeclaration"_json_pointer, true);
  reply.result = Json::array();
  for (const RecordedToken& token : point.analysis->record.tokens) {
    if (token.symbol != point.token->symbol || (token.declares && !withDeclaration)) continue;
    reply.result.push_back(locationJson(s, pathOfFile(*point.analysis, token.file), token.line, token.column, token.endColumn));
  }
  return reply;
}

Reply documentSymbolRequest(ServerState& s, const Json& params) {
  std::string path;
  Reply reply;
  if (!readDocument(s, params, path, reply)) return reply;
  reply.result = Json::array();
  const Analysis* analysis = analysisFor(s, path);
  if (analysis == nullptr) return reply;
  const std::vector<RecordedToken>& tokens = analysis->record.tokens;
  std::vector<size_t> starts;  // the declaring tokens of top-level blocks, in reading order
  for (size_t i = 0; i < tokens.size(); ++i) {
    const RecordedSymbol* symbol = symbolOf(*analysis, &tokens[i]);
    if (tokens[i].declares && symbol != nullptr && symbol->isGlobal && isContainer(*symbol)) starts.push_back(i);
  }
  std::set<int> files;
  for (int file : fileIndicesOf(*analysis, path)) files.insert(file);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const RecordedSymbol* symbol = symbolOf(*analysis, &tokens[i]);
    if (!tokens[i].declares || symbol == nullptr || !symbol->isGlobal || !files.contains(tokens[i].file)) continue;
    if (symbol->file != tokens[i].file || symbol->line != tokens[i].line || symbol->column != tokens[i].column) continue;
    const RecordedToken* end = isContainer(*symbol) ? itemEnd(*analysis, *symbol, starts, i) : &tokens[i];
    reply.result.push_back(documentSymbolJson(s, path, symbol->name, lspKind(*symbol), tokens[i], *end, detailOf(*symbol)));
  }
  for (int file : files) addConfigSections(s, *analysis, file, path, reply.result);
  return reply;
}

Reply workspaceSymbolRequest(ServerState& s, const Json& params) {
  std::string query = params.value("query", std::string());
  Reply reply;
  reply.result = Json::array();
  std::set<std::string> seen;
  auto matches = [&query](const std::string& name) {
    return std::search(name.begin(), name.end(), query.begin(), query.end(),
                       [](char a, char b) { return lowerAscii(a) == lowerAscii(b); }) != name.end();
  };
  for (const auto& [root, analysis] : s.analyses) {
    for (const RecordedSymbol& symbol : analysis.record.symbols) {
      if (!symbol.isGlobal || !matches(symbol.name)) continue;
      std::string path = pathOfFile(analysis, symbol.file);
      if (!seen.insert(path + ":" + std::to_string(symbol.line) + ":" + std::to_string(symbol.column)).second) continue;
      reply.result.push_back({{"name", symbol.name}, {"kind", lspKind(symbol)},
                              {"location", locationJson(s, path, symbol.line, symbol.column, nameEnd(symbol))},
                              {"containerName", std::string(fileNamePart(path))}});
    }
  }
  return reply;
}

}  // namespace orc
