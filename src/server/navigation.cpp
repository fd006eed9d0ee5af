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
    // 14 is Constant and 13 is Variable in the protocol.
    default: return kindName(symbol) == "constant" ? 14 : 13;
  }
}

// Variables and labels end with their own name; the other kinds are taken to have a block whose
// end must be looked for.
bool isContainer(const RecordedSymbol& symbol) { return symbol.kind != kKindVariable && symbol.kind != kKindLabel; }

// A negative or too large index falls back on the path of the analysis itself.
std::string pathOfFile(const Analysis& analysis, int file) {
  return file >= 0 && static_cast<size_t>(file) < analysis.files.size() ? analysis.files[static_cast<size_t>(file)]
                                                                        : analysis.path;
}

// The token that closes a block: its `end` or `endconfig` with the name
// written after it on the same line, searched back from `stop`.
const RecordedToken* closingToken(const std::vector<RecordedToken>& tokens, size_t first, size_t stop, int file) {
  const RecordedToken* last = nullptr;
  // The search runs from stop - 1 down to first, both included, so with 10 and 20 it looks at 19
  // first. Going backwards finds the last `end` of the stretch, not that of an inner block.
  for (size_t i = stop; i-- > first;) {
    // Tokens of other files can lie in between; the end must be in the file where the block
    // starts, since both go into one range.
    if (tokens[i].file != file) continue;
    if (last == nullptr) last = &tokens[i];
    if (tokens[i].code != TK_END && tokens[i].code != TK_ENDCONFIG) continue;
    // With a name after `end` on the same line the name is the closing token, so that the range
    // covers it too.
    bool named = i + 1 < stop && tokens[i + 1].file == file && tokens[i + 1].line == tokens[i].line &&
                 tokens[i + 1].code == TK_IDENT;
    return &tokens[named ? i + 1 : i];
  }
  // Without a closing word the block reaches to its last token in this file, or is just its first
  // token when the stretch is empty.
  return last != nullptr ? last : &tokens[first];
}

// Where a top-level item ends: a procedure at the close of its scope, any
// other block before the next top-level item.
const RecordedToken* itemEnd(const Analysis& analysis, const RecordedSymbol& symbol, const std::vector<size_t>& starts,
                             size_t first) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  // The binary search needs starts in ascending order, and upper_bound skips the item's own entry.
  auto next = std::upper_bound(starts.begin(), starts.end(), first);
  size_t stop = next != starts.end() ? *next : tokens.size();
  if (symbol.kind == kKindProcedure) {
    const std::vector<int>& ends = analysis.record.scopeEnds;
    auto end = std::upper_bound(ends.begin(), ends.end(), static_cast<int>(first));
    // The first scope end after the name limits the search, but never beyond the next item. With
    // the name at 10, the next item at 50 and scope ends 8 and 30, stop becomes 30.
    if (end != ends.end()) stop = std::min(stop, static_cast<size_t>(*end));
  }
  return closingToken(tokens, first, stop, tokens[first].file);
}

Json documentSymbolJson(const ServerState& s, const std::string& path, const std::string& name, int kind,
                        const RecordedToken& start, const RecordedToken& end, const std::string& detail) {
  const LineIndex& lines = lineIndexFor(s, path);
  Json range = rangeJson(lines, start.line, start.column, end.line == start.line ? end.endColumn : start.endColumn);
  // rangeJson works on one line, so for a block over several lines the end is taken from a second
  // range, on the closing token's line.
  if (end.line != start.line) range["end"] = rangeJson(lines, end.line, end.column, end.endColumn)["end"];
  return {{"name", name}, {"kind", kind}, {"detail", detail}, {"range", range},
          {"selectionRange", rangeJson(lines, start.line, start.column, start.endColumn)}};
}

// The configuration sections of a file, from their `config` tokens to the
// block's close.
void addConfigSections(const ServerState& s, const Analysis& analysis, const std::string& path,
                       const std::set<int>& files, const std::vector<size_t>& starts, Json& list) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  for (size_t i : starts) {
    if (tokens[i].code != TK_CONFIG || !files.contains(tokens[i].file)) continue;
    // The section's own index is in starts, so this finds the item after it, and the last section
    // runs to the end of the tokens.
    auto next = std::upper_bound(starts.begin(), starts.end(), i);
    const RecordedToken* end = closingToken(tokens, i, next != starts.end() ? *next : tokens.size(), tokens[i].file);
    list.push_back(documentSymbolJson(s, path, "config", 19, tokens[i], *end, "configuration section"));
  }
}

std::string detailOf(const RecordedSymbol& symbol) {
  if (symbol.kind == kKindProcedure) return procedureSignature(symbol);
  std::string type = typeName(symbol.dataType);
  // The type follows the kind after a comma, and is left out when it has no name.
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
  // Without a symbol under the cursor the result stays as it was; with one it becomes an array,
  // even if nothing is added.
  if (point.token == nullptr || point.token->symbol < 0) return reply;
  bool withDeclaration = params.value("/context/includeDeclaration"_json_pointer, true);
  reply.result = Json::array();
  for (const RecordedToken& token : point.analysis->record.tokens) {
    // Equal symbol indices mean the same symbol, so uses in all files of this analysis are found,
    // each reported with its own path.
    if (token.symbol != point.token->symbol || (token.declares && !withDeclaration)) continue;
    reply.result.push_back(locationJson(s, pathOfFile(*point.analysis, token.file), token.line, token.column, token.endColumn));
  }
  return reply;
}

Reply documentSymbolRequest(ServerState& s, const Json& params) {
  std::string path;
  Reply reply;
  const Analysis* analysis = documentAnalysis(s, params, path, reply);
  if (analysis == nullptr) return reply;
  const std::vector<RecordedToken>& tokens = analysis->record.tokens;
  std::vector<size_t> starts;  // the declaring tokens of top-level blocks, in reading order
  // This pass takes in the tokens of all files, not just the requested one, because an item from
  // another file also ends the block before it. Going in index order keeps starts sorted for the
  // binary searches.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const RecordedSymbol* symbol = symbolOf(*analysis, &tokens[i]);
    bool block = tokens[i].declares && symbol != nullptr && symbol->isGlobal && isContainer(*symbol);
    if (block || tokens[i].code == TK_CONFIG) starts.push_back(i);
  }
  std::set<int> files;
  // A path can stand under more than one file index, so the tokens are tested against a set.
  for (int file : fileIndicesOf(*analysis, path)) files.insert(file);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const RecordedSymbol* symbol = symbolOf(*analysis, &tokens[i]);
    if (!tokens[i].declares || symbol == nullptr || !symbol->isGlobal || !files.contains(tokens[i].file)) continue;
    // Only the declaring token at the symbol's recorded place is listed, so a symbol with further
    // declaring tokens doesn't show up again for them.
    if (symbol->file != tokens[i].file || symbol->line != tokens[i].line || symbol->column != tokens[i].column) continue;
    const RecordedToken* end = isContainer(*symbol) ? itemEnd(*analysis, *symbol, starts, i) : &tokens[i];
    reply.result.push_back(documentSymbolJson(s, path, symbol->name, lspKind(*symbol), tokens[i], *end, detailOf(*symbol)));
  }
  // The sections come after the symbols, so the list as a whole isn't in reading order.
  addConfigSections(s, *analysis, path, files, starts, reply.result);
  return reply;
}

Reply workspaceSymbolRequest(ServerState& s, const Json& params) {
  std::string query = params.value("query", std::string());
  Reply reply;
  reply.result = Json::array();
  // The same declaration can be recorded in several analyses, as when they share a file; path,
  // line and column together tell whether it's already listed.
  std::set<std::string> seen;
  auto matches = [&query](const std::string& name) {
    // The query may stand anywhere in the name, in either case: "AIN" finds "main". An empty query
    // matches at the first character, so it lets through any name that isn't empty.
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
