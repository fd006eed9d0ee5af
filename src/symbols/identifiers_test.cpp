/*
 * Exercises the symbol table through its public calls: ordering and hashing of names, declaring
 * and looking them up, closing scopes, and declaring procedures and menus read from a source. The
 * fixture pairs an in-memory platform with a compiler, so a test declares symbols, closes a scope
 * and then reads the messages back from the platform's console. Flags are set by hand in place of
 * compiling code, because closeScope derives its usage notes from them. Errors that end the run
 * arrive as a RunEnded exception, which the fixture turns into a result. The last tests derive
 * from that fixture and feed names through the lexer, where each call depends on the token the
 * previous one left current.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "compiler.h"
#include "parse/declarations.h"
#include "support/memory_platform.h"
#include "symbols/builtin_tables.h"
#include "symbols/name_hash.h"
#include "symbols/predefined.h"

namespace orc {
namespace {

class IdentifiersTest : public ::testing::Test {
 protected:
  // Must stay ahead of `c`, which is constructed from it: members are initialized in declaration
  // order and destroyed in reverse.
  MemoryPlatform platform;
  Compiler c{platform};
  // Gives file number 0 a name, since the helpers below declare their symbols in that file.
  void SetUp() override {
    c.options.quiet = true;
    c.diag.sourceNames = {"main.s"};
  }

  // Declares `name` at (line, 1) of file 0 with the given kind and flags.
  Symbol& declare(std::string_view name, Scope& scope, int line, uint32_t kind = kKindVariable, uint32_t flags = 0) {
    bool existed = false;
    // The scope is recognized by its address: the local scope gets no flag, and any other scope
    // passed here is declared as global.
    int declFlags = &scope == &c.symbols.local ? 0 : kDeclGlobal;
    Symbol& symbol = declareSymbol(c, name, scope, declFlags, 0, line, 1, existed);
    // A name repeated by mistake within a test shows up here, not as a puzzling result later.
    EXPECT_FALSE(existed) << name;
    // Kind and flags are overwritten after the declaration, so a test states the exact final bits.
    // The default flags of 0 describe a variable neither assigned nor used, which closing its
    // scope reports as never used.
    symbol.kind = kind;
    symbol.flags = flags;
    return symbol;
  }
  // Declares a register set with members of the given flags, as a source's
  // `register` declaration leaves it.
  Symbol& declareSet(std::string_view name, Scope& scope, int line,
                     std::initializer_list<std::pair<const char*, uint32_t>> members) {
    Symbol& set = declare(name, scope, line);
    set.dataType = kRegisterSetType;
    set.size = 40;
    // The member scope has to exist before the loop declares into it. It follows the set's own
    // lifetime: the scope of a local set is listed in localMemberScopes and goes when the local
    // scope closes.
    set.members = &newMemberScope(c, set.isGlobal);
    for (auto [member, flags] : members) {
      bool existed = false;
      Symbol& m = declareSymbol(c, member, *set.members, set.isGlobal ? kDeclGlobal : 0, 0, line, 10, existed);
      // The parent link ties the member to its set; messages and debugger records are expected to
      // name it in full, as in 'regs.ax'.
      m.kind = kKindVariable, m.dataType = 0x12, m.flags = flags, m.parent = &set;
    }
    return set;
  }
  // Splits the console text at line ends. A final newline adds no empty entry, so "x\ny\n" gives
  // two lines, and an empty console gives an empty vector.
  std::vector<std::string> consoleLines() const {
    std::vector<std::string> lines;
    std::istringstream in(platform.console());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Tells whether `body` was cut short by a fatal error. Only RunEnded is caught; another
  // exception passes through and fails the test. Callers capture by reference, so they can inspect
  // what was written before the throw.
  bool endsRun(const std::function<void()>& body) {
    try {
      body();
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }
  // Follows the `next` links from `first`, which is the order of declaration and independent of
  // hashing or alphabetical order.
  static std::vector<std::string> declarationOrder(const Scope& scope) {
    std::vector<std::string> names;
    for (const Symbol* s = scope.first; s != nullptr; s = s->next) names.emplace_back(s->name);
    return names;
  }
};

// Reduces a comparison to -1, 0 or 1, so the tests depend on the direction of compareIdentifiers
// and not on its magnitude.
int sign(int value) { return (value > 0) - (value < 0); }

// Upper-casing moves 'a' from 0x61 to 0x41, below '_' at 0x5F; a lower-case comparison would put
// it above. A proper prefix sorts first, so "ab" precedes "abc". The last case folds the accented
// bytes 0xE9 and 0xC9 together, which an ASCII-only folding would keep apart.
TEST(IdentifiersOrder, ComparesTheUpperCaseFormsOfTheCharacters) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"abc", "ABC", 0}, {"Abc", "aBC", 0}, {"abc", "abd", -1}, {"ABD", "abc", 1},
      {"ab", "abc", -1}, {"abc", "ab", 1},  {"", "", 0},        {"", "a", -1},
      // Upper-casing decides against the characters between the two alphabets.
      {"a", "_", -1},    {"_", "z", 1},     {"[", "a", 1},      {"Z", "`", -1},
      {"\xe9t\xe9", "\xc9T\xc9", 0},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(sign(compareIdentifiers(test.a, test.b)), test.order) << test.a << " vs " << test.b;
    // Swapping the arguments must flip the sign, which sorting relies on; equal names must give 0
    // both ways.
    EXPECT_EQ(sign(compareIdentifiers(test.b, test.a)), -test.order) << test.b << " vs " << test.a;
  }
}

TEST_F(IdentifiersTest, LookupIsCaseBlindAndKeepsTheFirstSpelling) {
  const char* names[] = {"Mango", "apple", "Zebra", "kiwi", "Banana", "cherry", "_under", "x1"};
  for (int i = 0; i < 8; ++i) declare(names[i], c.symbols.global, i + 1);
  const std::pair<const char*, const char*> lookups[] = {
      {"MANGO", "Mango"}, {"Apple", "apple"}, {"zebra", "Zebra"},   {"KiWi", "kiwi"},
      {"banana", "Banana"}, {"CHERRY", "cherry"}, {"_UNDER", "_under"}, {"X1", "x1"},
  };
  for (auto [query, stored] : lookups) {
    Symbol* found = findSymbol(c, query);
    ASSERT_NE(found, nullptr) << query;
    EXPECT_EQ(found->name, stored);
  }
  // An unknown name, a shortened one and a lengthened one must all miss: a lookup matches whole
  // names, not prefixes.
  EXPECT_EQ(findSymbol(c, "grape"), nullptr);
  EXPECT_EQ(findSymbol(c, "mang"), nullptr);
  EXPECT_EQ(findSymbol(c, "mangos"), nullptr);
  EXPECT_EQ(declarationOrder(c.symbols.global),
            (std::vector<std::string>{"Mango", "apple", "Zebra", "kiwi", "Banana", "cherry", "_under", "x1"}));
}

// The expected order follows the upper-case byte values: "kiwi" precedes "Kiwis" as its prefix,
// '_' (0x5F) comes after 'Z' (0x5A), and 0xC9 comes last, which holds only if bytes are compared
// as unsigned. The second query shows that the filter drops names without disturbing the order.
TEST_F(IdentifiersTest, GlobalsComeInNameOrderWhenAsked) {
  for (const char* name : {"Mango", "apple", "Zebra", "kiwi", "Banana", "cherry", "_under", "Kiwis", "\xC9t\xE9"})
    declare(name, c.symbols.global, 1);
  std::vector<std::string> inOrder;
  auto everything = [](const Symbol&) { return true; };
  for (const Symbol* s : globalsInNameOrder(c, everything)) inOrder.emplace_back(s->name);
  EXPECT_EQ(inOrder, (std::vector<std::string>{"apple", "Banana", "cherry", "kiwi", "Kiwis", "Mango", "Zebra",
                                                "_under", "\xC9t\xE9"}));
  auto startsWithK = [](const Symbol& s) { return s.name.front() == 'k' || s.name.front() == 'K'; };
  inOrder.clear();
  for (const Symbol* s : globalsInNameOrder(c, startsWithK)) inOrder.emplace_back(s->name);
  EXPECT_EQ(inOrder, (std::vector<std::string>{"kiwi", "Kiwis"}));
}

// Names that differ only in the case of accented letters are one name; the
// lexer's hash of an ASCII name is the index's.
TEST_F(IdentifiersTest, AccentedLettersAreCaseBlindAndTheLexerHashFindsAsciiNames) {
  Symbol& accented = declare("\xC9t\xE9", c.symbols.global, 1);
  EXPECT_EQ(findSymbol(c, "\xE9T\xC9"), &accented);
  bool existed = false;
  // With kDeclReturnExisting a duplicate is handed back through `existed`; without that flag the
  // same call would end the run.
  declareSymbol(c, "\xE9t\xE9", c.symbols.global, kDeclGlobal | kDeclReturnExisting, 0, 2, 1, existed);
  EXPECT_TRUE(existed);
  Symbol& ascii = declare("Counter_2", c.symbols.global, 3);
  // The lexer computes nameHash while scanning, and the symbol index uses identifierHash. The two
  // must agree on ASCII names, or passing the lexer's hash to findSymbol on the next line would
  // miss the symbol.
  EXPECT_EQ(identifierHash("cOUNTER_2"), nameHash("Counter_2"));
  EXPECT_EQ(findSymbol(c, "COUNTER_2", nameHash("counter_2")), &ascii);
  EXPECT_EQ(identifierHash("\xE9"), identifierHash("\xC9"));
}

// Both scopes hold the same name in different letter case, so the local symbol must win until its
// scope closes. "_Down" must find nothing, since a leading underscore makes it a different name
// from the command "Down".
TEST_F(IdentifiersTest, ANameFindsItsSymbolOrElseItsBuiltInCommand) {
  Symbol& global = declare("Tally", c.symbols.global, 1, kKindProcedure, kFlagBuiltIn);
  Symbol& local = declare("TALLY", c.symbols.local, 2, kKindVariable, kFlagBuiltIn);
  struct Case {
    const char* name;
    const Symbol* symbol;
    const char* command;  // the command's name as the table spells it, or null
  } cases[] = {
      {"tally", &local, nullptr}, {"DOWN", nullptr, "Down"}, {"down", nullptr, "Down"},
      {"NoSuchThing", nullptr, nullptr}, {"_Down", nullptr, nullptr},
  };
  for (int round = 0; round < 2; ++round) {  // the second time from the entries made the first
    for (const Case& test : cases) {
      NameMeaning meaning = lookUpName(c, test.name, identifierHash(test.name));
      EXPECT_EQ(meaning.symbol, test.symbol) << test.name;
      const BuiltinCommand* expected = test.command != nullptr ? findBuiltinCommand(test.command, false) : nullptr;
      // Without this check, a command missing from the table would leave `expected` null and match
      // a lookup that also found nothing, so the case would pass for the wrong reason.
      ASSERT_TRUE(test.command == nullptr || expected != nullptr) << test.command;
      EXPECT_EQ(meaning.command, expected) << test.name;
    }
  }
  closeScope(c, false);
  // The earlier rounds looked up "tally" while the local symbol was alive. Closing the scope must
  // drop that remembered meaning, or this lookup would return a symbol whose record is gone.
  EXPECT_EQ(lookUpName(c, "tally", identifierHash("tally")).symbol, &global);
}

TEST_F(IdentifiersTest, ANameTwiceInOneScopeIsAFatalDuplicate) {
  Symbol& count = declare("Count", c.symbols.global, 2);
  bool existed = false;
  Symbol& again = declareSymbol(c, "COUNT", c.symbols.global, kDeclGlobal | kDeclReturnExisting, 0, 5, 1, existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(&again, &count);
  // Returning the existing symbol on request is not an error, so nothing may have been printed
  // yet.
  EXPECT_EQ(platform.console(), "");

  EXPECT_TRUE(endsRun([&] { declareSymbol(c, "count", c.symbols.global, kDeclGlobal, 0, 3, 8, existed); }));
  ASSERT_FALSE(consoleLines().empty());
  EXPECT_EQ(consoleLines()[0], "Error   2327  (3,8)      duplicate identifier 'count'");
  // `existed` is set before the error ends the run, and the failed attempt adds no second entry to
  // the scope.
  EXPECT_TRUE(existed);
  EXPECT_EQ(declarationOrder(c.symbols.global), std::vector<std::string>{"Count"});
}

// Reservation ignores letter case but needs the whole name: "_GotoLine" and "GotoLines" stay free.
// "QueryInt" is reserved only in siMode, so the same declaration succeeds or ends the run
// depending on that option.
TEST_F(IdentifiersTest, BuiltInCommandNamesAreReserved) {
  struct Case {
    const char* name;
    bool siMode;
    bool reserved;
  } cases[] = {
      {"GotoLine", false, true}, {"gotoline", false, true}, {"_GotoLine", false, false},
      {"GotoLines", false, false}, {"QueryInt", false, false}, {"QueryInt", true, true},
  };
  for (const Case& test : cases) {
    // A new platform and compiler for each case keep an ended run, its console text and the siMode
    // setting from reaching the next case.
    MemoryPlatform local;
    Compiler fresh{local};
    fresh.options.quiet = true;
    fresh.diag.sourceNames = {"main.s"};
    fresh.options.siMode = test.siMode;
    bool existed = false;
    bool ended = endsRun([&] { declareSymbol(fresh, test.name, fresh.symbols.global, kDeclGlobal, 0, 4, 9, existed); });
    EXPECT_EQ(ended, test.reserved) << test.name;
    std::string expected =
        test.reserved ? formatMessage("Error   2342  (4,9)      Reserved keyword '%s'\n", {test.name}) : "";
    // Compares just the start of the console, as long as the expected line, so whatever an ending
    // run prints after its error does not matter.
    EXPECT_EQ(local.console().substr(0, expected.size()), expected) << test.name;
  }
}

// The symbols carry kFlagBuiltIn, which keeps them out of the usage notes; that is why the console
// can be expected to stay empty after the scope closes with none of them used.
TEST_F(IdentifiersTest, TheLocalScopeHidesTheGlobalOneUntilItCloses) {
  Symbol& global = declare("Count", c.symbols.global, 1, kKindVariable, kFlagBuiltIn);
  Symbol& local = declare("count", c.symbols.local, 2, kKindVariable, kFlagBuiltIn);
  declare("onlyHere", c.symbols.local, 3, kKindVariable, kFlagBuiltIn);
  EXPECT_TRUE(global.isGlobal);
  EXPECT_FALSE(local.isGlobal);
  EXPECT_EQ(findSymbol(c, "COUNT"), &local);
  // Naming a scope bypasses the hiding: the global "Count" stays reachable while the local one
  // shadows it for findSymbol.
  EXPECT_EQ(findInScope(c, "COUNT", c.symbols.global), &global);
  EXPECT_EQ(findInScope(c, "onlyhere", c.symbols.global), nullptr);
  EXPECT_NE(findSymbol(c, "onlyhere"), nullptr);

  closeScope(c, false);
  EXPECT_EQ(findSymbol(c, "count"), &global);
  EXPECT_EQ(findSymbol(c, "onlyhere"), nullptr);
  // Closing must reset both ends of the list as well as the record storage; a leftover `first` or
  // `last` would point at a released record once the next procedure declares its locals.
  EXPECT_EQ(c.symbols.local.first, nullptr);
  EXPECT_EQ(c.symbols.local.last, nullptr);
  EXPECT_EQ(c.symbols.localRecords.size(), 0u);
  EXPECT_EQ(platform.console(), "");
}

// A lookup has a side effect: it sets kFlagReferenced while marking is on, and that flag decides
// the usage notes. The test covers both ways in, findSymbol with marking off and findInScope with
// it on.
TEST_F(IdentifiersTest, LookupsMarkReferencesOnlyWhileMarkingIsOn) {
  Symbol& target = declare("target", c.symbols.global, 1);
  c.symbols.referenceMarking = false;
  ASSERT_EQ(findSymbol(c, "target"), &target);
  EXPECT_EQ(target.flags & kFlagReferenced, 0u);
  c.symbols.referenceMarking = true;
  ASSERT_EQ(findInScope(c, "TARGET", c.symbols.global), &target);
  EXPECT_EQ(target.flags & kFlagReferenced, kFlagReferenced);
}

// Each symbol stands for one combination of kind and flags. A variable with no flags is never
// used, a defined but unreferenced one is assigned only, and a referenced label that was never
// defined is an error. "used", "Limit" and the member "flags" yield no message. The names are
// deliberately out of alphabetical order, so sorted output would fail.
TEST_F(IdentifiersTest, UsageNotesComeInDeclarationOrderWithQualifiedMemberNames) {
  Scope& local = c.symbols.local;
  declare("zeta", local, 2);                                    // never used
  declare("Alpha", local, 3, kKindLabel, kFlagReferenced);      // goto without label
  declare("mid", local, 4, kKindVariable, kFlagsDefined);       // assigned only
  declare("used", local, 5, kKindVariable, kFlagsDefined | kFlagReferenced);
  declare("Limit", local, 6, kKindVariable, kFlagsConstant);
  // Members are reported right after their set and before later symbols. The set gets a note of
  // its own even though its member "flags" is fully marked.
  declareSet("regs", local, 7, {{"flags", 0x1E}, {"ax", 0}, {"bx", kFlagsDefined}});
  declare("spot", local, 8, kKindLabel, kFlagsDefined);         // a label never jumped to
  declare("last", local, 9);
  closeScope(c, false);
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{
                                "Note    0001  (2,1)      'zeta' declared but never used",
                                "Error   2224  (3,1)      'Alpha' declared but not defined",
                                "Note    0002  (4,1)      'mid' is assigned a value but never used",
                                "Note    0001  (7,1)      'regs' declared but never used",
                                "Note    0001  (7,10)     'regs.ax' declared but never used",
                                "Note    0002  (7,10)     'regs.bx' is assigned a value but never used",
                                "Note    0001  (8,1)      'spot' declared but never used",
                                "Note    0001  (9,1)      'last' declared but never used",
                            }));
  // Only the undefined label counts as an error; the seven notes leave the count alone.
  EXPECT_EQ(c.diag.errorCount, 1);
  EXPECT_EQ(c.symbols.local.first, nullptr);
  EXPECT_EQ(findSymbol(c, "zeta"), nullptr);
  EXPECT_TRUE(c.symbols.localMemberScopes.empty());
}

// In forward mode an unused parameter is normal, as there is no body to use it, so closing is
// silent but must still empty the scope. The second half switches off one note, 0001, and expects
// 0002 to go on appearing.
TEST_F(IdentifiersTest, UsageNotesAreSilentDuringAForwardDeclarationAndWhenSwitchedOff) {
  declare("param", c.symbols.local, 2);
  c.symbols.forwardMode = true;
  closeScope(c, false);
  c.symbols.forwardMode = false;
  EXPECT_EQ(platform.console(), "");
  EXPECT_EQ(c.symbols.local.first, nullptr);

  ASSERT_TRUE(setWarningSwitch(c, "DeclaredButNeverUsed", false));
  declare("quiet", c.symbols.global, 3);
  declare("loud", c.symbols.global, 4, kKindVariable, kFlagsDefined);
  closeScope(c, true);
  EXPECT_EQ(consoleLines(),
            std::vector<std::string>{"Note    0002  (4,1)      'loud' is assigned a value but never used"});
  EXPECT_NE(findSymbol(c, "quiet"), nullptr);  // the global scope keeps its records
}

// Records are kept for variables, used or not; constants and labels are left out. A set
// contributes its members, as "r.ax" and "r.bx", in place of itself. Local records carry the
// current procedure number, 3, while globals get 0 even though procedureNumber is still 3 when the
// global scope closes.
TEST_F(IdentifiersTest, PlainVariablesGoToTheDebuggerRecordsInDeclarationOrder) {
  c.symbols.procedureNumber = 3;
  declare("a", c.symbols.local, 1);
  declare("LIMIT", c.symbols.local, 2, kKindVariable, kFlagsConstant);
  declareSet("r", c.symbols.local, 3, {{"ax", 0x1E}, {"bx", 0x1E}});
  declare("lbl", c.symbols.local, 4, kKindLabel, kFlagsDefined | kFlagReferenced);
  declare("b", c.symbols.local, 5, kKindVariable, kFlagsDefined | kFlagReferenced);
  closeScope(c, false, DebugRecords::collect);
  declare("skipped", c.symbols.local, 6);
  // Closing with `skip` must add nothing: "skipped" does not appear in the expected list.
  closeScope(c, false, DebugRecords::skip);
  declareSet("g", c.symbols.global, 6, {{"cx", 0x1E}});
  declare("G2", c.symbols.global, 7, kKindVariable, kFlagsDefined | kFlagReferenced);
  closeScope(c, true, DebugRecords::collect);
  std::vector<std::pair<int, std::string>> recorded;
  for (const VariableRecord& record : c.symbols.variableRecords) recorded.emplace_back(record.procNumber, record.name);
  EXPECT_EQ(recorded, (std::vector<std::pair<int, std::string>>{
                          {3, "a"}, {3, "r.ax"}, {3, "r.bx"}, {3, "b"}, {0, "g.cx"}, {0, "G2"}}));
}

// The order of the two calls fixes the order of the global scope: the constants in table order,
// then the four special names.
TEST_F(IdentifiersTest, StartUpDeclaresTheConstantsThenTheSpecialNames) {
  declarePredefinedSymbols(c);
  predeclareProcedures(c);
  std::vector<std::string> expected;
  for (const PredefinedSymbol& p : kPredefinedSymbols) expected.emplace_back(p.name);
  for (const char* special : {"Main", "WhenLoaded", "WhenPurged", "MainMenu"}) expected.emplace_back(special);
  EXPECT_EQ(declarationOrder(c.symbols.global), expected);

  for (const PredefinedSymbol& p : kPredefinedSymbols) {
    const Symbol* s = findInScope(c, p.name, c.symbols.global);
    ASSERT_NE(s, nullptr) << p.name;
    EXPECT_EQ(s->kind, kKindVariable);
    EXPECT_EQ(s->dataType, p.valueType) << p.name;
    EXPECT_EQ(s->flags, kFlagsConstant) << p.name;
    EXPECT_EQ(s->aux, p.value) << p.name;
    EXPECT_EQ(std::tuple(s->declFile, s->declLine, s->declColumn), std::tuple(0, 0, 0));
  }
  const std::tuple<const char*, uint32_t, int32_t> specials[] = {
      {"Main", kKindProcedure, 0}, {"WhenLoaded", kKindProcedure, 0},
      {"WhenPurged", kKindProcedure, 0}, {"MainMenu", kKindMenu, 0x12}};
  // The position in entryPoints is part of the contract, with Main at 0 and MainMenu at 3. The
  // symbols are read from there without a lookup, so no reference mark can alter the flags
  // compared below.
  for (size_t i = 0; i < 4; ++i) {
    auto [name, kind, dataType] = specials[i];
    const Symbol* s = c.symbols.entryPoints[i];
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(std::tuple(s->kind, s->dataType, s->flags, s->address, s->size, s->aux),
              std::tuple(kind, dataType, kFlagBuiltIn, -1, 0, 0))
        << name;
  }
  // None of these names is used, yet closing the global scope must print nothing: constants and
  // built-in symbols are exempt from usage notes.
  closeScope(c, true);
  EXPECT_EQ(platform.console(), "");
}

// The new value goes into the symbol's `aux`, while the constexpr table keeps 0 for later
// compiles. The name matches in any letter case, but the underscores belong to it, so "UI_MACRO"
// is refused with false.
TEST_F(IdentifiersTest, APredefinedValueCanChangeWhileTheTableKeepsItsOwn) {
  declarePredefinedSymbols(c);
  EXPECT_TRUE(setConstantValue(c, "_ui_macro_", 1));
  EXPECT_FALSE(setConstantValue(c, "UI_MACRO", 1));
  EXPECT_EQ(findSymbol(c, "_UI_MACRO_")->aux, 1);
  EXPECT_EQ(findSymbol(c, "WIN32")->aux, 1);
  EXPECT_EQ(kPredefinedSymbols[10].name, "_UI_MACRO_");
  EXPECT_EQ(kPredefinedSymbols[10].value, 0);
}

TEST_F(IdentifiersTest, CommandLineConstantsAreIntegersAtNoPosition) {
  declarePredefinedSymbols(c);
  declareCommandLineConstant(c, "DEBUG", 1);
  declareCommandLineConstant(c, "LEVEL", 16);
  const Symbol* level = findSymbol(c, "level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(std::tuple(level->kind, level->dataType, level->flags, level->aux),
            std::tuple(kKindVariable, 0x12, kFlagsConstant, 16));
  EXPECT_EQ(std::tuple(level->declFile, level->declLine, level->declColumn), std::tuple(-1, -1, -1));
  EXPECT_EQ(findSymbol(c, "DEBUG")->aux, 1);

  // "maxint" collides with the predefined "MaxInt" despite its case. The fatal error is printed at
  // (0,0), since such a constant has no place in a source, and the original value must survive the
  // attempt.
  EXPECT_TRUE(endsRun([&] { declareCommandLineConstant(c, "maxint", 1); }));
  std::vector<std::string> lines = consoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Error   2327  (0,0)      duplicate identifier 'maxint'"),
            lines.end())
      << platform.console();
  EXPECT_EQ(findSymbol(c, "MaxInt")->aux, 2147483647);
}

// declareGlobalEntity reads its names from a source, one per line.
class IdentifiersEntityTest : public IdentifiersTest {
 protected:
  // Drops the file name from SetUp before opening the source. The keyword table is built before
  // the first token is read, and that token is read here because declareGlobalEntity expects the
  // name to be current already; each call then moves on to the next line's name.
  void open(std::string text) {
    c.diag.sourceNames.clear();
    buildKeywordTable(c);
    platform.addFile("entities.s", std::move(text));
    ASSERT_EQ(openSource(c, "entities.s", 0, 0, 0), 1);
    nextToken(c);
  }
  Symbol& entity(uint32_t kind, int32_t dataType, bool& existed) {
    return declareGlobalEntity(c, kind, dataType, existed);
  }
};

TEST_F(IdentifiersEntityTest, AForwardDeclarationIsCompletedOnceOnly) {
  open("P\np\nP\n");
  // Starts as true so that the check below proves the call wrote false for a new name.
  bool existed = true;
  c.symbols.forwardMode = true;
  Symbol& forward = entity(kKindProcedure, 0, existed);
  c.symbols.forwardMode = false;
  EXPECT_FALSE(existed);
  EXPECT_EQ(std::tuple(forward.kind, forward.dataType, forward.declLine), std::tuple(kKindProcedure, 0, 1));

  Symbol& body = entity(kKindProcedure, 0, existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(&body, &forward);
  EXPECT_EQ(std::tuple(body.declLine, body.declColumn), std::tuple(2, 1));  // the defining declaration's place
  EXPECT_EQ(body.name, "P");
  EXPECT_EQ(platform.console(), "");
  EXPECT_EQ(c.token.line, 3);  // the name has been read past
  body.flags |= 0x18;          // the body was compiled

  EXPECT_TRUE(endsRun([&] { entity(kKindProcedure, 0, existed); }));
  EXPECT_EQ(consoleLines()[0], "Error   2327  (3,1)      duplicate identifier 'P'");
}

// A changed result type, 0x12 against 0, is reported at the second declaration but does not end
// the run, so parsing goes on with the same source. MainMenu and Main then redeclare predeclared
// symbols with matching kind and type, which is accepted without a message.
TEST_F(IdentifiersEntityTest, ARedeclarationMustKeepKindAndType) {
  open("P\nP\nMainMenu\nMain\n");
  bool existed = false;
  c.symbols.forwardMode = true;
  entity(kKindProcedure, 0x12, existed);  // forward integer proc P()
  c.symbols.forwardMode = false;
  entity(kKindProcedure, 0, existed);     // proc P()
  EXPECT_TRUE(existed);
  EXPECT_EQ(consoleLines(), std::vector<std::string>{"Error   2217  (2,1)      Error in redeclaration of 'P'"});

  // Removes the expected 2217 error so that the final check sees only what the predeclared names
  // cause.
  platform.clearConsole();
  predeclareProcedures(c);
  Symbol& menu = entity(kKindMenu, 0x12, existed);
  Symbol& main = entity(kKindProcedure, 0, existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(&menu, c.symbols.entryPoints[3]);
  EXPECT_EQ(&main, c.symbols.entryPoints[0]);
  EXPECT_EQ(main.flags, kFlagBuiltIn);
  EXPECT_EQ(platform.console(), "");
}

// publicMode is read at the time of the declaration, and the new symbol's flags are exactly
// kFlagPublic. The keyword "while" cannot name an entity and ends the run at its own position,
// (2,1).
TEST_F(IdentifiersEntityTest, NewEntitiesArePublicInPublicModeAndKeywordsAreReserved) {
  open("Exported\nwhile\n");
  bool existed = false;
  c.symbols.publicMode = true;
  Symbol& exported = entity(kKindProcedure, 0x28, existed);
  c.symbols.publicMode = false;
  EXPECT_EQ(exported.flags, kFlagPublic);
  EXPECT_TRUE(endsRun([&] { entity(kKindMenu, 0x12, existed); }));
  EXPECT_EQ(consoleLines()[0], "Error   2342  (2,1)      Reserved keyword 'while'");
}

}  // namespace
}  // namespace orc
