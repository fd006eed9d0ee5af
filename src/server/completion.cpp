// textDocument/completion and textDocument/signatureHelp: what may be
// written at the cursor, and the argument list of the call around it.
#include <algorithm>

#include "lex/key_names.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "platform/paths.h"
#include "sections/menus.h"
#include "server/point_context.h"
#include "server/symbol_text.h"
#include "server/uri.h"
#include "symbols/identifiers.h"
#include "symbols/predefined.h"

namespace orc {
namespace {

// LSP completion item kinds.
constexpr int kItemFunction = 3, kItemVariable = 6, kItemKeyword = 14, kItemConstant = 21,
              kItemProperty = 10, kItemEnumMember = 20, kItemModule = 9;

Json item(const std::string& label, int kind, const std::string& detail = {}) {
  Json entry = {{"label", label}, {"kind", kind}};
  if (!detail.empty()) entry["detail"] = detail;
  return entry;
}

// A built-in command with its arguments as a snippet: the required ones as
// tab stops, the optional ones left for the user.
Json commandItem(const BuiltinCommand& command) {
  Json entry = item(command.name, kItemFunction, commandSignature(command));
  if (command.args == nullptr) return entry;
  std::string snippet = std::string(command.name) + "(";
  int32_t required = command.args->count - command.optionalArgs;
  std::vector<std::string> parameters = commandParameters(command);
  for (int32_t i = 0; i < required; ++i)
    snippet += (i > 0 ? ", ${" : "${") + std::to_string(i + 1) + ":" + parameters[static_cast<size_t>(i)] + "}";
  entry["insertText"] = snippet + ")$0";
  entry["insertTextFormat"] = 2;
  return entry;
}

void addCommands(Json& items, bool siMode) {
  for (const BuiltinCommand& command : builtinCommands()) {
    std::string_view name = command.name;
    if (name.empty() || name.back() == '+' || (command.restricted != 0 && !siMode) || command.note != nullptr) continue;
    items.push_back(commandItem(command));
  }
}

void addSettings(Json& items, bool siMode) {
  for (const ConfigVariable& variable : configVariables())
    if ((variable.restricted == 0 || siMode) && variable.note == nullptr)
      items.push_back(item(variable.name, kItemProperty, typeName(variable.valueType) + " setting"));
}

void addConstants(Json& items) {
  for (const PredefinedConstant& constant : predefinedConstants()) {
    std::string name = "_";
    for (size_t i = 0; i < constant.length; ++i) name += upperAscii(constant.name[i]);
    items.push_back(item(name + "_", kItemConstant, "= " + std::to_string(constant.value)));
  }
}

// Every key name without modifiers, then the modifiers as prefixes; found
// through the key-name table itself.
void addKeyNames(Json& items) {
  std::string name;
  for (uint32_t kind = 0; kind < 8; ++kind) {  // each mix of the named, key-pad and grey bits
    uint32_t high = ((kind & 1) != 0 ? kKeyNamed : 0) | ((kind & 2) != 0 ? kKeyPad : 0) | ((kind & 4) != 0 ? kKeyGrey : 0);
    for (uint32_t low = 0; low < 256; ++low) {
      uint32_t code = high | low;
      if (code == 0 || !keyName(static_cast<uint16_t>(code), name)) continue;
      items.push_back(item(name, kItemEnumMember, "key " + std::to_string(code)));
    }
  }
  std::string base;
  keyName('A', base);
  for (uint32_t modifier = 1; modifier <= 7; ++modifier) {
    if (!keyName(static_cast<uint16_t>('A' | modifier << 8), name) || name.size() <= base.size()) continue;
    items.push_back(item(name.substr(0, name.size() - base.size()), kItemModule, "modifier"));
  }
}

void addDirectives(Json& items) {
  for (std::string_view name : kDirectiveNames) items.push_back(item(std::string(name), kItemKeyword, "directive"));
}

// The user's names visible at the cursor: the globals, and the locals of
// the scope the cursor is in.
void addUserSymbols(Json& items, const PointContext& point) {
  const Analysis& analysis = *point.analysis;
  int scopeEnd = -1;  // the scope end after the cursor's token
  size_t cursorToken = point.token != nullptr ? static_cast<size_t>(point.token - analysis.record.tokens.data()) : 0;
  if (point.token == nullptr) {
    for (int file : fileIndicesOf(analysis, analysis.path)) {
      const RecordedToken* before = tokenCovering(analysis, file, point.line, point.column);
      if (before != nullptr) cursorToken = static_cast<size_t>(before - analysis.record.tokens.data());
    }
  }
  auto end = std::upper_bound(analysis.record.scopeEnds.begin(), analysis.record.scopeEnds.end(), static_cast<int>(cursorToken));
  if (end != analysis.record.scopeEnds.end()) scopeEnd = *end;
  for (const RecordedSymbol& symbol : analysis.record.symbols) {
    if (!symbol.isGlobal && symbol.scopeEnd != scopeEnd) continue;
    int kind = symbol.kind == kKindProcedure ? kItemFunction : kindName(symbol) == "constant" ? kItemConstant : kItemVariable;
    std::string detail = symbol.kind == kKindProcedure ? procedureSignature(symbol) : kindName(symbol) + " " + typeName(symbol.dataType);
    items.push_back(item(symbol.name, kind, detail));
  }
}

void addKeywords(Json& items) {
  for (const Keyword& keyword : kKeywords) items.push_back(item(std::string(keyword.spelling), kItemKeyword));
}

// True when the text before the cursor is inside the parentheses of a
// call of one of the configuration commands.
bool insideSettingCall(std::string_view before) {
  size_t open = before.rfind('(');
  if (open == std::string_view::npos || before.find(')', open) != std::string_view::npos) return false;
  auto [begin, end] = wordAround(before, open);
  std::string_view word = before.substr(begin, open - begin);
  return equalsNoCase(word, "Set") || equalsNoCase(word, "Query") || equalsNoCase(word, "Toggle");
}

// The block whose options are written where the cursor stands.
enum class Block { none, config, menu, menuBar, help };

// The innermost open block above the cursor's line, read from the text by
// the first word of each line (a compile stops at its first fatal message,
// so its records may not reach the cursor).
Block enclosingBlock(const ServerState& s, const std::string& path, int line) {
  constexpr std::pair<std::string_view, Block> kOpeners[] = {
      {"config", Block::config}, {"menu", Block::menu}, {"menubar", Block::menuBar}, {"helpdef", Block::help}};
  constexpr std::string_view kClosers[] = {"endconfig", "end", "proc", "keydef", "cmdmap", "datadef"};
  const LineIndex& lines = lineIndexFor(s, path);
  for (int at = line - 2; at >= 0; --at) {
    std::string_view text = lines.lineText(at);
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    auto [begin, end] = wordAround(text, first);
    std::string_view word = text.substr(begin, end - begin);
    for (const auto& [opener, block] : kOpeners)
      if (equalsNoCase(word, opener)) return block;
    for (std::string_view closer : kClosers)
      if (equalsNoCase(word, closer)) return Block::none;
  }
  return Block::none;
}

void addBlockOptions(Json& items, Block block) {
  int context = block == Block::menu ? kOptionsMenu : block == Block::menuBar ? kOptionsMenuBar : kOptionsHelp;
  for (std::string_view word : menuOptionWords(context)) items.push_back(item(std::string(word), kItemProperty, "option"));
  if (block != Block::help)
    for (std::string_view word : menuItemFlagWords()) items.push_back(item(std::string(word), kItemConstant, "item flag"));
}

// The call the cursor stands in: the name before its open parenthesis and
// the number of the argument (0 for the first); false outside a call.
bool callAround(std::string_view before, std::string& name, int& argument) {
  int depth = 0;
  argument = 0;
  for (size_t i = before.size(); i-- > 0;) {
    char ch = before[i];
    if (ch == ')') ++depth;
    else if (ch == '(' && depth > 0) --depth;
    else if (ch == ',' && depth == 0) ++argument;
    else if (ch == '(') {
      auto [begin, end] = wordAround(before, i);
      name = std::string(before.substr(begin, i - begin));
      return !name.empty();
    }
  }
  return false;
}

}  // namespace

Reply completionRequest(ServerState& s, const Json& params) {
  PointContext point;
  Reply reply;
  if (!locatePoint(s, params, point, reply)) return reply;
  std::string_view before = std::string_view(point.lineText).substr(0, static_cast<size_t>(point.column - 1));
  std::string_view typed = before.substr(static_cast<size_t>(point.wordColumn - 1));
  std::string_view lead = before.substr(0, before.size() - typed.size());
  Json items = Json::array();
  size_t firstBlank = lead.find_first_not_of(" \t");
  if (firstBlank != std::string_view::npos && lead[firstBlank] == '#' && firstBlank + 1 == lead.size()) {
    addDirectives(items);
  } else if (lead.rfind('<') != std::string_view::npos && lead.find('>', lead.rfind('<')) == std::string_view::npos) {
    addKeyNames(items);
  } else if (!typed.empty() && typed.front() == '_') {
    addConstants(items);
  } else if (Block block = enclosingBlock(s, pathOfUri(params.at("textDocument").at("uri").get<std::string>()), point.line);
             insideSettingCall(before) || block == Block::config) {
    addSettings(items, point.analysis->siMode);
  } else if (block != Block::none) {
    addBlockOptions(items, block);
  } else {
    addKeywords(items);
    addUserSymbols(items, point);
    addCommands(items, point.analysis->siMode);
  }
  reply.result = {{"isIncomplete", false}, {"items", items}};
  return reply;
}

Reply signatureHelpRequest(ServerState& s, const Json& params) {
  PointContext point;
  Reply reply;
  if (!locatePoint(s, params, point, reply)) return reply;
  std::string name;
  int argument = 0;
  if (!callAround(std::string_view(point.lineText).substr(0, static_cast<size_t>(point.column - 1)), name, argument))
    return reply;
  std::string label;
  std::vector<std::string> parameters;
  if (const BuiltinCommand* command = findBuiltinCommand(name, point.analysis->siMode)) {
    label = commandSignature(*command);
    parameters = commandParameters(*command);
  }
  for (const RecordedSymbol& symbol : point.analysis->record.symbols)
    if (label.empty() && symbol.kind == kKindProcedure && equalsNoCase(symbol.name, name)) {
      label = procedureSignature(symbol);
      parameters = procedureParameters(symbol);
    }
  if (label.empty()) return reply;
  Json labels = Json::array();
  for (const std::string& parameter : parameters) labels.push_back({{"label", parameter}});
  int last = std::max(0, static_cast<int>(parameters.size()) - 1);
  reply.result = {{"signatures", Json::array({{{"label", label}, {"parameters", labels}}})},
                  {"activeSignature", 0},
                  {"activeParameter", std::min(argument, last)}};
  return reply;
}

}  // namespace orc
