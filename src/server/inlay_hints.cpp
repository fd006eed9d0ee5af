// textDocument/inlayHint: the argument kinds of built-in calls, written
// before each argument ("Text:", "IntVar:").
#include "cmdref/command_reference.h"
#include "lex/token.h"
#include "server/point_context.h"
#include "server/uri.h"

namespace orc {
namespace {

// The name a token spells, read from the document's text.
std::string_view tokenText(const LineIndex& lines, const RecordedToken& token) {
  // Token lines and columns count from one, the index and the string from zero. A column beyond
  // the end of the line gives an empty name, which keeps substr from throwing.
  std::string_view line = lines.lineText(token.line - 1);
  size_t begin = static_cast<size_t>(token.column - 1);
  return begin < line.size() ? line.substr(begin, static_cast<size_t>(token.endColumn - token.column)) : "";
}

// The hints of one call: its tokens from the '(' at `open` in the order of
// the file, one hint at the first token of each argument.
void addCallHints(const Analysis& analysis, int file, size_t open, const BuiltinCommand& command,
                  const LineIndex& lines, Json& hints) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  int depth = 0, argument = 0;
  bool argumentStarts = true;
  // `open` counts within the file, so the file's start is added, and one more steps over the '('.
  // The next file's start bounds the walk, so a call that is never closed ends with its file.
  for (int at = analysis.fileStart[static_cast<size_t>(file)] + static_cast<int>(open) + 1;
       at < analysis.fileStart[static_cast<size_t>(file) + 1] && argument < command.args->count; ++at) {
    const RecordedToken& token = tokens[static_cast<size_t>(analysis.tokenOrder[static_cast<size_t>(at)])];
    if (token.code == TK_RPAREN && depth == 0) return;
    // A comma separates arguments of this call at depth 0 alone. In InsertText(GetText(1, (2)), 1)
    // the comma after the first 1 is at depth 1 and is passed over.
    if (token.code == TK_COMMA && depth == 0) {
      ++argument;
      argumentStarts = true;
      continue;
    }
    // This comes before the depth is updated, so an argument that begins with a bracket, such as
    // (2), gets its hint in front of the bracket.
    if (argumentStarts && argument < command.args->count) {
      TextPosition where = lines.toEditor(token.line, token.column);
      std::string label(cmdref::argKindName(command.args->args[argument]));
      hints.push_back({{"position", {{"line", where.line}, {"character", where.character}}},
                       {"label", label + ":"}, {"kind", 2}, {"paddingRight", true}});
      argumentStarts = false;
    }
    if (token.code == TK_LPAREN || token.code == TK_LBRACKET) ++depth;
    if (token.code == TK_RPAREN || token.code == TK_RBRACKET) --depth;
  }
}

}  // namespace

Reply inlayHintRequest(ServerState& s, const Json& params) {
  std::string path;
  Reply reply;
  const Analysis* analysis = documentAnalysis(s, params, path, reply);
  if (analysis == nullptr) return reply;
  // The editor counts lines from zero and tokens from one, hence the + 1 on both ends; the last
  // line is included.
  int firstLine = params.at("range").at("start").at("line").get<int>() + 1;
  int lastLine = params.at("range").at("end").at("line").get<int>() + 1;
  const LineIndex& lines = lineIndexFor(s, path);
  const std::vector<RecordedToken>& tokens = analysis->record.tokens;
  for (int file : fileIndicesOf(*analysis, path)) {
    size_t first = static_cast<size_t>(analysis->fileStart[static_cast<size_t>(file)]);
    size_t count = static_cast<size_t>(analysis->fileStart[static_cast<size_t>(file) + 1]) - first;
    // Written as i + 1 < count because count is unsigned: count - 1 would wrap around for a file
    // without tokens.
    for (size_t i = 0; i + 1 < count; ++i) {
      const RecordedToken& name = tokens[static_cast<size_t>(analysis->tokenOrder[first + i])];
      const RecordedToken& open = tokens[static_cast<size_t>(analysis->tokenOrder[first + i + 1])];
      // A name bound to a symbol of the source is skipped, so calls of the user's procedures get
      // no hints.
      if (name.line < firstLine || name.line > lastLine || name.hash == 0 || name.symbol >= 0 || open.code != TK_LPAREN)
        continue;
      const BuiltinCommand* command = findBuiltinCommand(tokenText(lines, name), analysis->siMode);
      // A nested call gets its hints when the loop reaches its own name, after those of the outer
      // call, so the result is not sorted by column.
      if (command != nullptr && command->args != nullptr) addCallHints(*analysis, file, i + 1, *command, lines, reply.result);
    }
  }
  return reply;
}

}  // namespace orc
