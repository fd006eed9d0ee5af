// textDocument/hover: what a name or key literal under the cursor is.
#include <cstdio>

#include "lex/key_names.h"
#include "lex/token.h"
#include "format/settings.h"
#include "server/point_context.h"
#include "server/symbol_text.h"
#include "platform/paths.h"
#include "symbols/identifiers.h"
#include "symbols/predefined.h"

namespace orc {
namespace {

std::string codeBlock(const std::string& text) { return "```ormal\n" + text + "\n```"; }

// The longest result is "0x" with eight digits, ten characters and the terminator, which fits the
// 16 bytes.
std::string hexOf(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Optional arguments are the last ones of a command, so one index separates them. With two
// arguments of which one is optional, firstOptional is 1 and the second line gets the "(optional)"
// mark.
std::string commandHover(const BuiltinCommand& command) {
  std::string text = codeBlock(commandSignature(command)) + "\n\nbuilt-in command";
  std::string result = typeName(command.returnType);
  text += result.empty() ? ", no result" : ", result " + result;
  if (command.args != nullptr) {
    text += "\n\nArguments:";
    int32_t firstOptional = command.args->count - command.optionalArgs;
    for (int32_t i = 0; i < command.args->count; ++i)
      text += "\n- " + argumentText(command.args->args[i]) + (i >= firstOptional ? " (optional)" : "");
  }
  return text + "\n\n" + commandReferenceLine(command);
}

// A setting is looked up first among the integer settings, then among the string settings. One
// found in neither has no range or default to show, and its slot decides which closing phrase it
// gets.
std::string settingHover(const ConfigVariable& variable) {
  std::string text = codeBlock(typeName(variable.valueType) + " " + variable.name) + "\n\nsetting";
  int32_t word = settingWordIndex(variable);
  int32_t string = stringSettingNumber(variable);
  if (word >= 0) {
    const IntSetting& setting = kIntSettings[static_cast<size_t>(word)];
    if (setting.hasRange) text += ", range " + std::to_string(setting.minimum) + ".." + std::to_string(setting.maximum);
    else if (variable.valueType == kTypeTruth) text += ", range 0..1";
    text += ", default " + std::to_string(setting.defaultValue);
  } else if (string >= 0 && string < kStringSettingCount) {
    const StringSetting& setting = kStringSettings[static_cast<size_t>(string)];
    // The default is cut to its stored length, so bytes after that length never reach the text.
    std::string value(setting.defaultBytes.substr(0, static_cast<size_t>(setting.defaultLength)));
    text += ", at most " + std::to_string(setting.capacity) + " characters, default \"" + value + "\"";
  } else {
    text += variable.slot == kNoSlot ? ", no longer used by the editor" : ", read from the running editor";
  }
  return text;
}

// Procedures show their signature; other symbols show type and name. The line number is the
// recorded one, counted from one as an editor displays it.
std::string symbolHover(const RecordedSymbol& symbol, const std::string& file) {
  std::string kind = kindName(symbol);
  std::string declaration = symbol.kind == kKindProcedure ? procedureSignature(symbol)
                                                           : typeName(symbol.dataType) + " " + symbol.name;
  // A symbol whose type has no name leaves the separating space in front, which is dropped here.
  // The text cannot be empty, since it holds at least that space or a signature.
  if (declaration.front() == ' ') declaration.erase(0, 1);
  std::string text = codeBlock(declaration) + "\n\n" + kind;
  // String constants are shown quoted from their text, other constants from their numeric value.
  if (kind == "constant") text += " = " + (typeName(symbol.dataType) == "string" ? "\"" + symbol.text + "\"" : std::to_string(symbol.value));
  if (symbol.kind == kKindVariable && kind == "variable") text += symbol.isGlobal ? ", global" : ", local";
  return text + "\n\ndeclared in " + file + " line " + std::to_string(symbol.line);
}

// The key literal around the cursor: the text between '<' and '>'.
bool keyAround(const PointContext& point, std::string& key) {
  // The column counts from one, the string from zero. In "<Ctrl A> Main()" column 4 gives index 3;
  // the '<' is found at 0 and the '>' at 7, so the key is "Ctrl A". A cursor on either bracket
  // still counts as inside, one past the '>' does not.
  size_t at = static_cast<size_t>(point.column - 1);
  size_t open = point.lineText.rfind('<', at);
  size_t close = point.lineText.find('>', open == std::string::npos ? 0 : open + 1);
  if (open == std::string::npos || close == std::string::npos || close < at) return false;
  key = point.lineText.substr(open + 1, close - open - 1);
  return !key.empty();
}

// An invalid key name gives an empty text, which the request answers with null.
std::string keyHover(const std::string& key) {
  KeyParse parsed = parseKeyName(key);
  if ((parsed.status & kKeyInvalid) != 0) return {};
  std::string name;
  keyName(parsed.code, name);
  return codeBlock("<" + key + ">") + "\n\nkey code " + std::to_string(parsed.code) + " (" + hexOf(parsed.code) +
         "), shown as \"" + name + "\"";
}

// Tries the table of plain names first, ignoring case, then names written between underscores. For
// the second kind all underscores are removed before the lookup, so _FIND_HISTORY_ is searched as
// FINDHISTORY.
std::string constantHover(const std::string& word) {
  for (const PredefinedSymbol& symbol : kPredefinedSymbols)
    if (equalsNoCase(symbol.name, word))
      return codeBlock(typeName(symbol.valueType) + " " + std::string(symbol.name)) + "\n\npredefined constant = " +
             std::to_string(symbol.value);
  // Three characters are the least that leave something between the two underscores.
  if (word.size() < 3 || word.front() != '_' || word.back() != '_') return {};
  std::string bare;
  for (char ch : word) if (ch != '_') bare += ch;
  const PredefinedConstant* constant = findPredefinedConstant(bare);
  if (constant == nullptr) return {};
  return codeBlock("integer " + word) + "\n\npredefined constant = " + std::to_string(constant->value) + " (" +
         hexOf(static_cast<uint32_t>(constant->value)) + ")";
}

// The hover text of a name that is no user symbol.
std::string builtinHover(const PointContext& point) {
  std::string text = constantHover(point.word);
  if (!text.empty() || point.word.empty()) return text;
  if (const BuiltinCommand* command = findBuiltinCommand(point.word, point.analysis->siMode)) return commandHover(*command);
  if (const ConfigVariable* variable = findConfigVariable(point.word, point.analysis->siMode))
    return settingHover(*variable);
  return {};
}

}  // namespace

// Answers in a fixed order: a symbol of the user's source, then a key literal, then a built-in
// name. A user symbol therefore hides a built-in of the same name.
Reply hoverRequest(ServerState& s, const Json& params) {
  PointContext point;
  Reply reply;
  if (!locatePoint(s, params, point, reply)) return reply;
  std::string text;
  std::string key;
  if (const RecordedSymbol* symbol = symbolOf(*point.analysis, point.token)) {
    // A symbol whose file index lies outside the analysis' list is reported under the document's
    // own path instead of indexing past the end.
    const std::string& file = symbol->file >= 0 && static_cast<size_t>(symbol->file) < point.analysis->files.size()
                                  ? point.analysis->files[static_cast<size_t>(symbol->file)] : point.analysis->path;
    text = symbolHover(*symbol, std::string(fileNamePart(file)));
  } else if (point.token != nullptr && point.token->code == TK_KEY && keyAround(point, key)) {
    text = keyHover(key);
  } else {
    text = builtinHover(point);
  }
  if (text.empty()) return reply;  // null: nothing to show
  reply.result = {{"contents", {{"kind", "markdown"}, {"value", text}}}};
  return reply;
}

}  // namespace orc
