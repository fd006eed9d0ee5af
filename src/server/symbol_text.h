#pragma once
// How the server writes the compiler's vocabulary for people: types, kinds,
// the signatures of built-in commands and of user procedures.
#include <string>
#include <vector>

#include "diag/recording.h"
#include "symbols/builtin_tables.h"

namespace orc {

// "integer", "string", "boolean", "character", or "" for no value.
std::string typeName(int32_t dataType);
// "procedure", "variable", "constant", "keydef", "menu", ...
std::string kindName(const RecordedSymbol& symbol);
// A built-in argument: its kind name as the command reference writes it
// ("Text", "IntVar"), with its type and passing mode.
std::string argumentText(const ArgDesc& arg);
// The argument labels of a command, optional ones in brackets.
std::vector<std::string> commandParameters(const BuiltinCommand& command);
// "integer Find(Text, Options [, Word])".
std::string commandSignature(const BuiltinCommand& command);
// The parameters of a user procedure ("string text", "var integer n").
std::vector<std::string> procedureParameters(const RecordedSymbol& symbol);
// "integer proc WordsInLine(string text)".
std::string procedureSignature(const RecordedSymbol& symbol);
// One line of the command reference for a command.
std::string commandReferenceLine(const BuiltinCommand& command);

}  // namespace orc
