#pragma once
// The identifier table: every name a macro source declares, kept as one
// Symbol record in a scope. A scope lists its records in declaration order
// (for the usage notes, the debugger records, the key tables and the release
// of locals). There is one global scope for the whole compile and one local
// scope for the procedure or section being compiled; a register set hangs
// its members in a scope of its own. The names of the two main scopes are
// found through one hash index of every name the compile has met (without
// regard to case): one probe gives the local and the global symbol of a
// name and the built-in command it names. The publics table, which lists
// names in name order, sorts them when it is written.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/compile_contexts.h"
#include "symbols/debug_records.h"

namespace orc {

struct BuiltinCommand;
struct SymbolState;
struct Scope;

// Symbol kinds.
inline constexpr uint32_t kKindLabel = 1;
inline constexpr uint32_t kKindProcedure = 2;
inline constexpr uint32_t kKindKeyDef = 5;
inline constexpr uint32_t kKindCmdMap = 6;
inline constexpr uint32_t kKindMenu = 7;
inline constexpr uint32_t kKindHelp = 8;
inline constexpr uint32_t kKindData = 9;
inline constexpr uint32_t kKindVariable = 10;  // also constants, register sets and members

// Usage bits of Symbol::flags.
inline constexpr uint32_t kFlagBuiltIn = 0x01;     // never the subject of a usage note
inline constexpr uint32_t kFlagReferenced = 0x02;  // a lookup found it while marking was on
inline constexpr uint32_t kFlagDefinition = 0x08;  // a body, block or label position exists
inline constexpr uint32_t kFlagValueSet = 0x10;    // the bit the usage notes read
inline constexpr uint32_t kFlagsDefined = 0x1C;    // set together when a definition or value arrives
inline constexpr uint32_t kFlagsConstant = 0x1F;   // #define, -d, constant and the predefined names
inline constexpr uint32_t kFlagProtected = 0x20;
inline constexpr uint32_t kFlagPublic = 0x40;
inline constexpr uint32_t kFlagExternal = 0x80;    // declared in a dll or binary block

// The dataType of a register set.
inline constexpr int32_t kRegisterSetType = 0x100;

// declareSymbol's declFlags.
inline constexpr int kDeclGlobal = 1;         // the scope is the global one (or a global set's members)
inline constexpr int kDeclReturnExisting = 2;  // an existing record is returned without a message

// A qualified name keeps at most 258 characters.
inline constexpr size_t kQualifiedNameMax = 258;

// One declared name. Records are never copied once placed: the list links
// and the name index point at them.
struct Symbol {
  Symbol* next = nullptr;   // next record of the same scope in declaration order
  int32_t nameEntry = -1;   // its NameEntry in the index; -1 for a register set's member
  uint32_t kind = 0;
  int32_t dataType = 0;     // value type with modifier bits; a procedure's result type
  bool isGlobal = false;
  uint32_t flags = 0;
  int32_t sourceRecord = 0;
  int32_t procNumber = 0;   // owning procedure's number for the debugger; 0 for globals
  int32_t endAddress = 0;   // procedures: offset of the last byte of the body
  int32_t address = -1;     // -1 until placed
  int32_t blockStart = 0;   // procedures of a binary block: the block's start
  int32_t size = 0;
  int32_t count = 0;        // element count of an array
  // What the kind makes of it: a constant's value, or a number or index the
  // declaring code keeps here (a keydef's key list, for one).
  int32_t aux = 0;
  Scope* members = nullptr;            // a register set's member scope
  std::string text;                    // a string constant's text
  std::vector<int32_t> parameterList;  // procedures: (count, 0), then (dataType, passing kind) each; empty when none
  Symbol* parent = nullptr;            // the register set that owns a member
  int32_t declFile = 0;
  int32_t declLine = 0;
  int32_t declColumn = 0;
  std::string_view name;  // as first declared, kept in the name index's arena
};

// Which of the symbols of a name a scope holds: the global and the local
// scope are found through the name index, a register set's members by a
// walk of their short list.
enum class ScopeKind : uint8_t { members, global, local };

struct Scope {
  Symbol* first = nullptr;  // the declaration-order list
  Symbol* last = nullptr;
  ScopeKind kind = ScopeKind::members;
};

// Every name the compile has met, once whatever its letter case: the symbol
// of each main scope that has it and, looked up the first time it is needed,
// the built-in command of that name.
inline constexpr int32_t kCommandNotLookedUp = -2;
struct NameEntry {
  std::string_view name;  // the first spelling met, kept in the index's arena
  uint32_t hash = 0;      // identifierHash(name)
  int32_t command = kCommandNotLookedUp;  // builtinCommandIndex, once looked up
  Symbol* global = nullptr;
  Symbol* local = nullptr;
};

// Open addressing over a power of two of slots, at most half of them used;
// a slot holds an entry number + 1 (0: empty) and that entry's hash.
struct NameIndex {
  struct Slot {
    uint32_t hash = 0;
    int32_t entry = 0;
  };
  std::vector<Slot> slots;
  std::vector<NameEntry> entries;
  // The names' text: blocks that are filled and never grown, so the
  // entries' views stay valid.
  std::deque<std::string> arena;
};

// Records that keep their addresses: blocks of kSymbolBlock records, each
// reserved once and never grown past it. Released records stay in their
// blocks and are reset when they are handed out again, so a compile stops
// allocating once the largest local scope has been seen.
inline constexpr size_t kSymbolBlock = 64;
struct SymbolPool {
  std::vector<std::vector<Symbol>> blocks;
  size_t used = 0;
  size_t size() const { return used; }
};

// The two scopes, their records and the switches that steer declarations.
// Records of global declarations live for the whole compile; those of local
// declarations (declFlags without kDeclGlobal) are released when the local
// scope is closed, and no pointer to them may be kept past that.
struct SymbolTable {
  SymbolTable() = default;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  Scope global{nullptr, nullptr, ScopeKind::global};
  Scope local{nullptr, nullptr, ScopeKind::local};
  NameIndex names;
  CompileContext compileContext = CompileContext::topLevel;
  bool referenceMarking = true;  // lookups set kFlagReferenced while on
  bool forwardMode = false;      // a forward declaration: no duplicates, no usage notes
  bool publicMode = false;       // a public declaration: new entities get kFlagPublic
  int procedureNumber = 1;       // the debugger's number of the next procedure body
  // Main, WhenLoaded, WhenPurged and MainMenu, in the order of the compiled
  // macro file's entry points.
  std::array<Symbol*, 4> entryPoints{};

  // Collected only under -v: the debugger's variable records.
  std::vector<VariableRecord> variableRecords;

  SymbolPool globalRecords;
  SymbolPool localRecords;
  std::deque<Scope> globalMemberScopes;
  std::deque<Scope> localMemberScopes;
};

// Compares two names on the upper-case forms of their characters; a prefix
// is lower. Negative, zero or positive.
int compareIdentifiers(std::string_view a, std::string_view b);
// The hash the name index files `name` by: nameHash of the upper-case forms
// of its characters, so that names equal to compareIdentifiers share it. For
// a name of ASCII characters (every name the lexer reads) it is nameHash.
uint32_t identifierHash(std::string_view name);

// Declares `name` in `scope` at the given position; see kDecl... for
// declFlags. A built-in command's name is reported as reserved; a name already
// in the scope is a duplicate unless kDeclReturnExisting is given. Returns
// the new or the existing record; `existed` tells which.
Symbol& declareSymbol(SymbolState& c, std::string_view name, Scope& scope, int declFlags, int file, int line,
                      int column, bool& existed);
// The same, with `hash` == identifierHash(name) known already.
Symbol& declareSymbol(SymbolState& c, std::string_view name, uint32_t hash, Scope& scope, int declFlags, int file,
                      int line, int column, bool& existed);
// Looks `name` up in the local scope, then in the global one; `hash` is
// identifierHash(name) (the lexer's hash of a name token).
Symbol* findSymbol(SymbolState& c, std::string_view name, uint32_t hash);
Symbol* findSymbol(SymbolState& c, std::string_view name);
// Looks `name` up in `scope` only.
Symbol* findInScope(SymbolState& c, std::string_view name, uint32_t hash, Scope& scope);
Symbol* findInScope(SymbolState& c, std::string_view name, Scope& scope);
// What a name stands for where a statement or an operand uses it: the symbol
// findSymbol finds, else (`symbol` null) the built-in command of that name,
// as findBuiltinCommand gives it, or none.
struct NameMeaning {
  Symbol* symbol = nullptr;
  const BuiltinCommand* command = nullptr;
};
NameMeaning lookUpName(SymbolState& c, std::string_view name, uint32_t hash);
// The global symbols that `keep` accepts, in name order (compareIdentifiers).
std::vector<const Symbol*> globalsInNameOrder(const SymbolState& c, bool (*keep)(const Symbol&));
// The name with the names of its parent chain in front, joined by '.'.
std::string qualifiedName(const Symbol& symbol);
// A fresh, empty member scope for a register set, living as long as the
// records of the scope the set is declared in.
Scope& newMemberScope(SymbolState& c, bool isGlobal);

// The end-of-scope pass: usage notes in declaration order (a register set's
// members right after the set), and each plain variable's debugger record
// when `records` asks for them; the local scope is then emptied.
void closeScope(SymbolState& c, bool isGlobal, DebugRecords records = DebugRecords::skip);

// At the end of a recorded compile, however it ended: records the symbols
// still in the local and global scopes (closeScope records the others).
void captureRecordedSymbols(SymbolState& c);
// Start-up: the fourteen predefined constants, in table order.
void declarePredefinedSymbols(SymbolState& c);
// Start-up, after the constants: Main, WhenLoaded, WhenPurged and MainMenu.
void predeclareProcedures(SymbolState& c);
// Declares the integer constant of a -dName[=Value] option; a name that is
// already declared is a fatal duplicate.
void declareCommandLineConstant(SymbolState& c, std::string_view name, int32_t value);
// Makes `symbol` an integer constant of `value`, defined and set, as
// `#define` and -d declare them.
void makeIntegerConstant(Symbol& symbol, int32_t value);
// Changes the value of a global constant (_UI_MACRO_ before a burn-in).
// Returns false when there is no such name.
bool setConstantValue(SymbolState& c, std::string_view name, int32_t value);

}  // namespace orc
