/*
 * Builds the readable text for symbols and commands out of recorded type bits, flags and argument
 * tables. typeName is the shared base: its empty result for no value makes the signature builders
 * leave out the type and its space. The two signature functions take their labels from the
 * matching parameter function and add the name, commas and parentheses.
 */
#include "server/symbol_text.h"

#include "cmdref/command_reference.h"
#include "symbols/identifiers.h"
#include "symbols/value_types.h"

namespace orc {

std::string typeName(int32_t dataType) {
  // The mask drops flags such as kByReference, so callers can pass an argument's type field
  // unchanged.
  switch (dataType & kValueTypeBits) {
    case kTypeTruth: return "boolean";
    case kTypeInteger: return "integer";
    case kTypeChar: return "character";
    case kTypeString: return "string";
    default: return "";
  }
}

std::string kindName(const RecordedSymbol& symbol) {
  switch (symbol.kind) {
    case kKindLabel: return "label";
    case kKindProcedure: return "procedure";
    case kKindKeyDef: return "keydef";
    case kKindCmdMap: return "command map";
    case kKindMenu: return "menu";
    case kKindHelp: return "help block";
    case kKindData: return "data block";
    case kKindVariable:
      if (symbol.dataType == kRegisterSetType) return "register set";
      // All bits of kFlagsConstant must be set; a symbol with only some of them is still called a
      // variable.
      return (symbol.flags & kFlagsConstant) == kFlagsConstant ? "constant" : "variable";
    default: return "name";
  }
}

// An integer argument of kind `IntVar` passed by reference reads `IntVar: integer, by reference`;
// the type part is left out when typeName has no name for it.
std::string argumentText(const ArgDesc& arg) {
  std::string text(cmdref::argKindName(arg));
  std::string type = typeName(arg.type);
  if (!type.empty()) text += ": " + type;
  if ((arg.type & kByReference) != 0) text += ", by reference";
  return text;
}

std::vector<std::string> commandParameters(const BuiltinCommand& command) {
  std::vector<std::string> parameters;
  if (command.args == nullptr) return parameters;
  // Optional arguments are the last ones: with 4 arguments of which 3 are optional this is 1, so
  // index 0 stays plain and 1 to 3 each get brackets of their own.
  int32_t firstOptional = command.args->count - command.optionalArgs;
  for (int32_t i = 0; i < command.args->count; ++i) {
    std::string name(cmdref::argKindName(command.args->args[i]));
    parameters.push_back(i >= firstOptional ? "[" + name + "]" : name);
  }
  return parameters;
}

std::string commandSignature(const BuiltinCommand& command) {
  std::string text = typeName(command.returnType);
  if (!text.empty()) text += ' ';
  text += command.name;
  text += '(';
  std::vector<std::string> parameters = commandParameters(command);
  for (size_t i = 0; i < parameters.size(); ++i) text += (i > 0 ? ", " : "") + parameters[i];
  return text + ')';
}

std::vector<std::string> procedureParameters(const RecordedSymbol& symbol) {
  std::vector<std::string> parameters;
  const std::vector<int32_t>& list = symbol.parameterList;
  // Parameters are pairs that start at index 2, and only the first value of a pair is read. The
  // bound skips an incomplete pair: 6 entries give two parameters, 5 give one, and 3 or fewer give
  // none.
  for (size_t i = 2; i + 1 < list.size(); i += 2) {
    bool byReference = (list[i] & kByReference) != 0;
    std::string type = typeName(list[i]);
    // The label is a type without a name, as in `var integer`, with `?` for a type typeName cannot
    // name.
    parameters.push_back(std::string(byReference ? "var " : "") + (type.empty() ? "?" : type));
  }
  return parameters;
}

std::string procedureSignature(const RecordedSymbol& symbol) {
  std::string text = typeName(symbol.dataType);
  if (!text.empty()) text += ' ';
  text += "proc " + symbol.name + "(";
  std::vector<std::string> parameters = procedureParameters(symbol);
  for (size_t i = 0; i < parameters.size(); ++i) text += (i > 0 ? ", " : "") + parameters[i];
  return text + ")";
}

std::string commandReferenceLine(const BuiltinCommand& command) {
  // Only newlines at the end are removed, so the row can be placed inside other text.
  std::string row = cmdref::commandRow(command);
  while (!row.empty() && row.back() == '\n') row.pop_back();
  return row;
}

}  // namespace orc
