#include "symbols/identifiers.h"

#include <iterator>

#include "compiler.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/predefined.h"

namespace orc {
namespace {

// The special names, in the order of the compiled macro file's entry points.
struct SpecialName {
  std::string_view name;
  uint32_t kind;
  int32_t dataType;
};
constexpr SpecialName kSpecialNames[] = {
    {"Main", kKindProcedure, 0},
    {"WhenLoaded", kKindProcedure, 0},
    {"WhenPurged", kKindProcedure, 0},
    {"MainMenu", kKindMenu, kTypeInteger},
};
static_assert(std::size(kSpecialNames) == std::tuple_size_v<decltype(SymbolTable::entryPoints)>);

// True when `name` is one of the editor's built-in commands, which no
// declaration may take.
bool isBuiltinCommand(Compiler& c, std::string_view name) {
  return findBuiltinCommand(name, c.options.siMode) != nullptr;
}

// The link of `scope`'s tree where `name` is or would be hung.
Symbol** findLink(Scope& scope, std::string_view name) {
  Symbol** link = &scope.root;
  while (*link != nullptr) {
    int order = compareIdentifiers(name, (*link)->name);
    if (order == 0) break;
    link = order < 0 ? &(*link)->left : &(*link)->right;
  }
  return link;
}

// Allocates a zeroed record for `name` and hangs it at `link` and at the end
// of `scope`'s declaration list. Global records live for the whole compile.
Symbol& placeRecord(Compiler& c, Scope& scope, Symbol** link, std::string_view name, int declFlags, int file,
                    int line, int column) {
  bool isGlobal = (declFlags & kDeclGlobal) != 0;
  std::deque<Symbol>& records = isGlobal ? c.symbols.globalRecords : c.symbols.localRecords;
  Symbol& symbol = records.emplace_back();
  symbol.isGlobal = isGlobal;
  symbol.sourceRecord = c.diag.currentSourceRecord;
  symbol.declFile = file;
  symbol.declLine = line;
  symbol.declColumn = column;
  symbol.name = name;
  if (scope.last != nullptr) scope.last->next = &symbol;
  else scope.first = &symbol;
  scope.last = &symbol;
  *link = &symbol;
  return symbol;
}

// Declares one of the names every compile starts with: global, at no
// source position. They are known not to be commands, and the command index
// is not built yet when they are declared, so no reserved-name check.
Symbol& declareStartName(Compiler& c, std::string_view name, uint32_t kind, int32_t dataType, uint32_t flags) {
  Symbol** link = findLink(c.symbols.global, name);
  Symbol& symbol = *link != nullptr ? **link : placeRecord(c, c.symbols.global, link, name, kDeclGlobal, 0, 0, 0);
  symbol.kind = kind;
  symbol.dataType = dataType;
  symbol.flags = flags;
  return symbol;
}

// Reports `message` about `symbol`, filled with its qualified name, at its
// declaration position.
void reportAtDeclaration(Compiler& c, Msg message, const Symbol& symbol) {
  reportMessage(c, message, symbol.declFile, symbol.declLine, symbol.declColumn, {qualifiedName(symbol)});
}

// The end-of-scope report `symbol` deserves: referenced but never given a
// definition or value, only assigned, or never used at all.
void reportUsage(Compiler& c, const Symbol& symbol) {
  bool referenced = (symbol.flags & kFlagReferenced) != 0;
  bool valueSet = (symbol.flags & kFlagValueSet) != 0;
  if (referenced && valueSet) return;
  if (referenced)
    reportAtDeclaration(c, Msg::DeclaredNotDefined, symbol);
  else if (valueSet && symbol.kind == kKindVariable)
    reportAtDeclaration(c, Msg::AssignedButNeverUsed, symbol);
  else
    reportAtDeclaration(c, Msg::DeclaredButNeverUsed, symbol);
}

// Walks one scope's declaration list: usage reports (not for built-in names,
// nor while a forward declaration is compiled), a register set's members
// right after the set, and each plain variable for the debugger records.
void walkScope(Compiler& c, const Scope& scope, int procNumber, DebugRecords records) {
  for (const Symbol* symbol = scope.first; symbol != nullptr; symbol = symbol->next) {
    bool builtIn = (symbol->flags & kFlagBuiltIn) != 0;
    bool registerSet = symbol->dataType == kRegisterSetType;
    if (!builtIn && !c.symbols.forwardMode) reportUsage(c, *symbol);
    if (registerSet && symbol->members != nullptr) walkScope(c, *symbol->members, procNumber, records);
    if (records == DebugRecords::collect && symbol->kind == kKindVariable && !builtIn && !registerSet)
      addVariableRecord(c, procNumber, *symbol);
  }
}

}  // namespace

int compareIdentifiers(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    int left = upperAnsi(static_cast<unsigned char>(a[i]));
    int right = upperAnsi(static_cast<unsigned char>(b[i]));
    if (left != right) return left - right;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// declareSymbol: the reserved-name check, then the search; a new record is
// hung where the search ended.
Symbol& declareSymbol(Compiler& c, std::string_view name, Scope& scope, int declFlags, int file, int line,
                      int column, bool& existed) {
  if (isBuiltinCommand(c, name))
    reportMessage(c, Msg::ReservedKeyword, file, line, column, {name});
  Symbol** link = findLink(scope, name);
  existed = *link != nullptr;
  if (!existed) return placeRecord(c, scope, link, name, declFlags, file, line, column);
  if ((declFlags & kDeclReturnExisting) == 0)
    reportMessage(c, Msg::DuplicateIdentifier, file, line, column, {name});
  return **link;
}

// findInScope: a walk of the tree by name order; a found record counts as
// referenced while reference marking is on.
Symbol* findInScope(Compiler& c, std::string_view name, Scope& scope) {
  Symbol* symbol = *findLink(scope, name);
  if (symbol != nullptr && c.symbols.referenceMarking) symbol->flags |= kFlagReferenced;
  return symbol;
}

Symbol* findSymbol(Compiler& c, std::string_view name) {
  Symbol* symbol = findInScope(c, name, c.symbols.local);
  return symbol != nullptr ? symbol : findInScope(c, name, c.symbols.global);
}

std::string qualifiedName(const Symbol& symbol) {
  std::string result = symbol.name;
  for (const Symbol* owner = symbol.parent; owner != nullptr; owner = owner->parent)
    result = owner->name + "." + result;
  if (result.size() > kQualifiedNameMax) result.resize(kQualifiedNameMax);
  return result;
}

Scope& newMemberScope(Compiler& c, bool isGlobal) {
  return (isGlobal ? c.symbols.globalMemberScopes : c.symbols.localMemberScopes).emplace_back();
}

// closeScope: the walk of the declaration list; the local scope's records
// are released afterwards, the global scope's kept for the output writers.
void closeScope(Compiler& c, bool isGlobal, DebugRecords records) {
  SymbolTable& s = c.symbols;
  walkScope(c, isGlobal ? s.global : s.local, isGlobal ? 0 : s.procedureNumber, records);
  if (isGlobal) return;
  s.local = Scope{};
  s.localRecords.clear();
  s.localMemberScopes.clear();
}

void declarePredefinedSymbols(Compiler& c) {
  for (const PredefinedSymbol& predefined : kPredefinedSymbols)
    declareStartName(c, predefined.name, kKindVariable, predefined.valueType, kFlagsConstant).aux = predefined.value;
}

// The special names start undefined (address -1) and built in, which keeps
// them out of the usage notes until a source gives them a body.
void predeclareProcedures(Compiler& c) {
  for (size_t i = 0; i < std::size(kSpecialNames); ++i) {
    const SpecialName& special = kSpecialNames[i];
    c.symbols.entryPoints[i] = &declareStartName(c, special.name, special.kind, special.dataType, kFlagBuiltIn);
  }
}

void declareCommandLineConstant(Compiler& c, std::string_view name, int32_t value) {
  // A command-line error belongs to no source position.
  if (*findLink(c.symbols.global, name) != nullptr)
    reportHere(c, Msg::DuplicateIdentifier, {name});
  bool existed = false;
  Symbol& symbol = declareSymbol(c, name, c.symbols.global, kDeclGlobal, -1, -1, -1, existed);
  if (!existed) makeIntegerConstant(symbol, value);
}

void makeIntegerConstant(Symbol& symbol, int32_t value) {
  symbol.kind = kKindVariable;
  symbol.dataType = kTypeInteger;
  symbol.flags = kFlagsConstant;
  symbol.aux = value;
}

bool setConstantValue(Compiler& c, std::string_view name, int32_t value) {
  Symbol* symbol = *findLink(c.symbols.global, name);
  if (symbol == nullptr) return false;
  symbol->aux = value;
  return true;
}

}  // namespace orc
