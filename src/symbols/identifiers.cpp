#include "symbols/identifiers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "symbols/symbol_state.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/name_hash.h"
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

constexpr size_t kFirstSlotCount = 256;  // a power of two
constexpr size_t kArenaBlock = 8192;      // bytes of name text per arena block

// Where `name`'s text is kept for good: the last arena block while it has
// room, else a new block.
std::string_view keepName(NameIndex& index, std::string_view name) {
  if (index.arena.empty() || index.arena.back().capacity() - index.arena.back().size() < name.size()) {
    index.arena.emplace_back().reserve(std::max(kArenaBlock, name.size()));
  }
  std::string& block = index.arena.back();
  size_t at = block.size();
  block.append(name);  // within the reserved capacity: earlier views stay valid
  return std::string_view(block).substr(at, name.size());
}

size_t slotOf(uint32_t hash, size_t slotCount) { return nameSlot(hash, slotCount); }

// compareIdentifiers(a, b) == 0, quicker for the usual case of a name
// spelled the same way each time.
bool sameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;  // bytes known equal: whole words first, then byte by byte
  for (uint64_t left = 0, right = 0; i + 8 <= a.size(); i += 8) {
    std::memcpy(&left, a.data() + i, 8);
    std::memcpy(&right, b.data() + i, 8);
    if (left != right) break;
  }
  if (uint32_t left = 0, right = 0; i + 4 <= a.size()) {
    std::memcpy(&left, a.data() + i, 4);
    std::memcpy(&right, b.data() + i, 4);
    if (left == right) i += 4;
  }
  for (; i < a.size(); ++i) {
    unsigned char left = static_cast<unsigned char>(a[i]);
    unsigned char right = static_cast<unsigned char>(b[i]);
    if (left != right && upperAnsi(left) != upperAnsi(right)) return false;
  }
  return true;
}

// Doubles the slots (or makes the first ones) and files every entry again.
void growIndex(NameIndex& index) {
  size_t count = index.slots.empty() ? kFirstSlotCount : index.slots.size() * 2;
  std::vector<NameIndex::Slot> fresh(count);
  // The entries these slots can take arrive without moving the others.
  index.entries.reserve(count / 2);
  for (size_t i = 0; i < index.entries.size(); ++i) {
    size_t slot = slotOf(index.entries[i].hash, count);
    while (fresh[slot].entry != 0) slot = (slot + 1) & (count - 1);
    fresh[slot] = {index.entries[i].hash, static_cast<int32_t>(i) + 1};
  }
  index.slots.swap(fresh);
}

// The entry of `name`, or null when the compile has not met it.
inline NameEntry* findEntry(NameIndex& index, std::string_view name, uint32_t hash) {
  if (index.slots.empty()) return nullptr;
  size_t mask = index.slots.size() - 1;
  for (size_t slot = slotOf(hash, index.slots.size());; slot = (slot + 1) & mask) {
    const NameIndex::Slot& probe = index.slots[slot];
    if (probe.entry == 0) return nullptr;
    if (probe.hash != hash) continue;
    NameEntry& entry = index.entries[static_cast<size_t>(probe.entry - 1)];
    if (sameIdentifier(entry.name, name)) return &entry;
  }
}

// A new entry for `name`, which the index does not hold yet.
NameEntry& addEntry(NameIndex& index, std::string_view name, uint32_t hash) {
  if ((index.entries.size() + 1) * 2 > index.slots.size()) growIndex(index);
  size_t mask = index.slots.size() - 1;
  size_t slot = slotOf(hash, index.slots.size());
  while (index.slots[slot].entry != 0) slot = (slot + 1) & mask;
  NameEntry& entry = index.entries.emplace_back();
  entry.name = keepName(index, name);
  entry.hash = hash;
  index.slots[slot] = {hash, static_cast<int32_t>(index.entries.size())};
  return entry;
}

// The entry of `name`, made when the compile meets it for the first time.
NameEntry& entryOf(NameIndex& index, std::string_view name, uint32_t hash) {
  NameEntry* found = findEntry(index, name, hash);
  return found != nullptr ? *found : addEntry(index, name, hash);
}

// The built-in command `entry` names, looked up once per name.
const BuiltinCommand* commandOf(const SymbolState& c, NameEntry& entry) {
  if (entry.command == kCommandNotLookedUp) entry.command = builtinCommandIndex(entry.name, entry.hash);
  return builtinCommandAt(entry.command, c.options.siMode);
}

// The symbol `scope` holds for the name of `entry`.
Symbol*& holderIn(NameEntry& entry, const Scope& scope) {
  return scope.kind == ScopeKind::global ? entry.global : entry.local;
}

// A register set's member of that name, by a walk of the set's short list.
Symbol* findMember(const Scope& scope, std::string_view name) {
  for (Symbol* symbol = scope.first; symbol != nullptr; symbol = symbol->next)
    if (compareIdentifiers(name, symbol->name) == 0) return symbol;
  return nullptr;
}

// The symbol of `name` in `scope`, without marking it.
Symbol* symbolIn(SymbolState& c, std::string_view name, uint32_t hash, const Scope& scope) {
  if (scope.kind == ScopeKind::members) return findMember(scope, name);
  NameEntry* entry = findEntry(c.symbols.names, name, hash);
  return entry != nullptr ? holderIn(*entry, scope) : nullptr;
}

// A zeroed record of `pool`.
Symbol& allocateSymbol(SymbolPool& pool) {
  size_t block = pool.used / kSymbolBlock;
  if (block == pool.blocks.size()) pool.blocks.emplace_back().reserve(kSymbolBlock);
  std::vector<Symbol>& records = pool.blocks[block];
  size_t at = pool.used % kSymbolBlock;
  ++pool.used;
  if (at < records.size()) {  // a record released with its scope, made afresh in place
    std::destroy_at(&records[at]);
    return *std::construct_at(&records[at]);
  }
  return records.emplace_back();  // within the reserved block: no record moves
}

// A declared symbol as the language server's record, once its scope
// closes (or the compile ends): the names of a source, with where they were
// declared and what they became. Predefined and command-line names have no
// place in a source and are left out.
[[gnu::cold, gnu::noinline]] void recordSymbol(SymbolState& c, const Symbol& symbol, int scopeEnd) {
  if (symbol.declLine <= 0) return;
  RecordedSymbol& record = c.diag.recording->symbols.emplace_back();
  record.name = std::string(symbol.name);
  record.isGlobal = symbol.isGlobal;
  record.file = symbol.declFile;
  record.line = symbol.declLine;
  record.column = symbol.declColumn;
  record.kind = symbol.kind;
  record.dataType = symbol.dataType;
  record.flags = symbol.flags;
  record.value = symbol.aux;
  record.text = symbol.text;
  record.parameterList = symbol.parameterList;
  record.scopeEnd = scopeEnd;
}

// Allocates a zeroed record for `name` and hangs it at the end of `scope`'s
// declaration list and, for a main scope, in the name's entry. Global
// records live for the whole compile.
Symbol& placeRecord(SymbolState& c, Scope& scope, NameEntry* entry, std::string_view name, int declFlags, int file,
                    int line, int column) {
  bool isGlobal = (declFlags & kDeclGlobal) != 0;
  Symbol& symbol = allocateSymbol(isGlobal ? c.symbols.globalRecords : c.symbols.localRecords);
  symbol.isGlobal = isGlobal;
  symbol.sourceRecord = c.diag.currentSourceRecord;
  symbol.declFile = file;
  symbol.declLine = line;
  symbol.declColumn = column;
  // The name's text is kept once: the entry's first spelling when the
  // declaration spells it so, else a copy of its own.
  symbol.name = entry != nullptr && entry->name == name ? entry->name : keepName(c.symbols.names, name);
  if (scope.last != nullptr) scope.last->next = &symbol;
  else scope.first = &symbol;
  scope.last = &symbol;
  if (entry != nullptr) {
    holderIn(*entry, scope) = &symbol;
    symbol.nameEntry = static_cast<int32_t>(entry - c.symbols.names.entries.data());
  }
  return symbol;
}

// Declares one of the names every compile starts with: global, at no
// source position. They are known not to be commands, and the command index
// is not built yet when they are declared, so no reserved-name check.
Symbol& declareStartName(SymbolState& c, std::string_view name, uint32_t kind, int32_t dataType, uint32_t flags) {
  NameEntry& entry = entryOf(c.symbols.names, name, identifierHash(name));
  Symbol& symbol = entry.global != nullptr ? *entry.global
                                           : placeRecord(c, c.symbols.global, &entry, name, kDeclGlobal, 0, 0, 0);
  symbol.kind = kind;
  symbol.dataType = dataType;
  symbol.flags = flags;
  return symbol;
}

// Reports `message` about `symbol`, filled with its qualified name, at its
// declaration position.
void reportAtDeclaration(SymbolState& c, Msg message, const Symbol& symbol) {
  reportMessage(c, message, symbol.declFile, symbol.declLine, symbol.declColumn, {qualifiedName(symbol)});
}

// The end-of-scope report `symbol` deserves: referenced but never given a
// definition or value, only assigned, or never used at all.
void reportUsage(SymbolState& c, const Symbol& symbol) {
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
void walkScope(SymbolState& c, const Scope& scope, int procNumber, DebugRecords records) {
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

uint32_t identifierHash(std::string_view name) {
  uint32_t hash = kNameHashSeed;
  for (char ch : name) hash = hash * 33u + upperAnsi(static_cast<unsigned char>(ch));
  return hash;
}

// declareSymbol: the reserved-name check, then the search; a new record is
// hung in the scope's list and in the name's entry.
Symbol& declareSymbol(SymbolState& c, std::string_view name, Scope& scope, int declFlags, int file, int line,
                      int column, bool& existed) {
  return declareSymbol(c, name, identifierHash(name), scope, declFlags, file, line, column, existed);
}

Symbol& declareSymbol(SymbolState& c, std::string_view name, uint32_t hash, Scope& scope, int declFlags, int file,
                      int line, int column, bool& existed) {
  NameEntry& entry = entryOf(c.symbols.names, name, hash);
  if (commandOf(c, entry) != nullptr) reportMessage(c, Msg::ReservedKeyword, file, line, column, {name});
  bool members = scope.kind == ScopeKind::members;
  Symbol* found = members ? findMember(scope, name) : holderIn(entry, scope);
  existed = found != nullptr;
  if (!existed) return placeRecord(c, scope, members ? nullptr : &entry, name, declFlags, file, line, column);
  if ((declFlags & kDeclReturnExisting) == 0)
    reportMessage(c, Msg::DuplicateIdentifier, file, line, column, {name});
  return *found;
}

// findInScope: a found record counts as referenced while reference marking
// is on.
Symbol* findInScope(SymbolState& c, std::string_view name, uint32_t hash, Scope& scope) {
  Symbol* symbol = symbolIn(c, name, hash, scope);
  if (symbol != nullptr && c.symbols.referenceMarking) symbol->flags |= kFlagReferenced;
  return symbol;
}

Symbol* findInScope(SymbolState& c, std::string_view name, Scope& scope) {
  return findInScope(c, name, scope.kind == ScopeKind::members ? 0 : identifierHash(name), scope);
}

// The local symbol of the name hides the global one.
Symbol* findSymbol(SymbolState& c, std::string_view name, uint32_t hash) {
  NameEntry* entry = findEntry(c.symbols.names, name, hash);
  if (entry == nullptr) return nullptr;
  Symbol* symbol = entry->local != nullptr ? entry->local : entry->global;
  if (symbol != nullptr && c.symbols.referenceMarking) symbol->flags |= kFlagReferenced;
  return symbol;
}

Symbol* findSymbol(SymbolState& c, std::string_view name) { return findSymbol(c, name, identifierHash(name)); }

NameMeaning lookUpName(SymbolState& c, std::string_view name, uint32_t hash) {
  NameEntry* found = findEntry(c.symbols.names, name, hash);  // the usual case, kept inline
  NameEntry& entry = found != nullptr ? *found : addEntry(c.symbols.names, name, hash);
  NameMeaning meaning;
  meaning.symbol = entry.local != nullptr ? entry.local : entry.global;
  if (meaning.symbol == nullptr) {
    meaning.command = commandOf(c, entry);
    return meaning;
  }
  if (c.symbols.referenceMarking) meaning.symbol->flags |= kFlagReferenced;
  return meaning;
}

// The names of one scope are unique to compareIdentifiers, so this order is
// the one a walk of a name-ordered tree gives.
std::vector<const Symbol*> globalsInNameOrder(const SymbolState& c, bool (*keep)(const Symbol&)) {
  std::vector<const Symbol*> kept;
  for (const Symbol* symbol = c.symbols.global.first; symbol != nullptr; symbol = symbol->next)
    if (keep(*symbol)) kept.push_back(symbol);
  std::sort(kept.begin(), kept.end(),
            [](const Symbol* a, const Symbol* b) { return compareIdentifiers(a->name, b->name) < 0; });
  return kept;
}

std::string qualifiedName(const Symbol& symbol) {
  std::string result(symbol.name);
  for (const Symbol* owner = symbol.parent; owner != nullptr; owner = owner->parent)
    result = std::string(owner->name) + "." + result;
  if (result.size() > kQualifiedNameMax) result.resize(kQualifiedNameMax);
  return result;
}

Scope& newMemberScope(SymbolState& c, bool isGlobal) {
  return (isGlobal ? c.symbols.globalMemberScopes : c.symbols.localMemberScopes).emplace_back();
}

// closeScope: the walk of the declaration list; the local scope's records
// are released afterwards, the global scope's kept for the output writers.
void closeScope(SymbolState& c, bool isGlobal, DebugRecords records) {
  SymbolTable& s = c.symbols;
  walkScope(c, isGlobal ? s.global : s.local, isGlobal ? 0 : s.procedureNumber, records);
  if (isGlobal) return;
  if (c.diag.recording != nullptr) [[unlikely]] {
    Recording& r = *c.diag.recording;
    int end = static_cast<int>(r.tokens.size());
    for (const Symbol* symbol = s.local.first; symbol != nullptr; symbol = symbol->next) recordSymbol(c, *symbol, end);
    r.scopeEnds.push_back(end);
  }
  for (const Symbol* symbol = s.local.first; symbol != nullptr; symbol = symbol->next)
    s.names.entries[static_cast<size_t>(symbol->nameEntry)].local = nullptr;
  s.local.first = s.local.last = nullptr;
  s.localRecords.used = 0;
  s.localMemberScopes.clear();
}

void captureRecordedSymbols(SymbolState& c) {
  if (c.diag.recording == nullptr) return;
  int end = static_cast<int>(c.diag.recording->tokens.size());
  for (const Symbol* symbol = c.symbols.local.first; symbol != nullptr; symbol = symbol->next)
    recordSymbol(c, *symbol, end);
  for (const Symbol* symbol = c.symbols.global.first; symbol != nullptr; symbol = symbol->next)
    recordSymbol(c, *symbol, -1);
}

void declarePredefinedSymbols(SymbolState& c) {
  for (const PredefinedSymbol& predefined : kPredefinedSymbols)
    declareStartName(c, predefined.name, kKindVariable, predefined.valueType, kFlagsConstant).aux = predefined.value;
}

// The special names start undefined (address -1) and built in, which keeps
// them out of the usage notes until a source gives them a body.
void predeclareProcedures(SymbolState& c) {
  for (size_t i = 0; i < std::size(kSpecialNames); ++i) {
    const SpecialName& special = kSpecialNames[i];
    c.symbols.entryPoints[i] = &declareStartName(c, special.name, special.kind, special.dataType, kFlagBuiltIn);
  }
}

void declareCommandLineConstant(SymbolState& c, std::string_view name, int32_t value) {
  // A command-line error belongs to no source position.
  if (symbolIn(c, name, identifierHash(name), c.symbols.global) != nullptr)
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

bool setConstantValue(SymbolState& c, std::string_view name, int32_t value) {
  Symbol* symbol = symbolIn(c, name, identifierHash(name), c.symbols.global);
  if (symbol == nullptr) return false;
  symbol->aux = value;
  return true;
}

}  // namespace orc
