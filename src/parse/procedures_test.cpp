/*
 * Runs short sources through the compiler and compares the emitted bytes, the messages and the
 * symbols with values worked out by hand. Most tests compile a whole source in a Session and then
 * inspect it. The parameter and end-of-body tests instead open a body on a fragment and call
 * readParameters or endOfBody directly, so they must first set the state that declareProcedure
 * would have set, such as the external mode or the current procedure. Expected offsets and message
 * columns follow from the exact source text, so changing a source string means recomputing them.
 */
#include "parse/procedures.h"

#include <gtest/gtest.h>

#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "parse/declarations.h"
#include "support/session.h"

namespace orc {
namespace {

using namespace parse_test;

// Whole compiles: the code buffer and the messages of each source.
TEST(ProcedureCode, BodiesAndTheirMessages) {
  // Operands follow from the sizes. An integer plus a `var string` is 4 + 8, hence PARAMS 12.
  // Locals a and b lie at -4 and -8, so b is stored at 0xF8. The string s[10] takes 12 bytes of
  // frame and starts at -12, the bytes 0xF4, 0xFF. Forward declarations add no bytes. A
  // redeclaration is an error when the parameter types differ, but not when only a name does.
  // MainMenu already has an integer result before the source declares it, which is why its plain
  // `proc` form also gets the return value warning.
  struct Case {
    // The extension matters: the same public procedure with a parameter is refused in "t.s" and
    // accepted in "t.si".
    const char* name;
    const char* source;
    // The whole code buffer, so a global integer shows up as four zero bytes ahead of the first
    // body.
    Bytes bytes;
    // Errors and warnings only; the notes about unused names are left out, though several of these
    // sources cause them.
    std::vector<std::string> messages;
  } cases[] = {
      // No locals, no temporaries: no FRAME.
      {"t.s", "proc Main() end", {RET}, {}},
      {"t.s", "proc P(integer a, var string s) end", {PARAMS, 12, 0, RET}, {}},
      {"t.s", "proc P() integer a, b = 5 end", {FRAME, 8, 0, LDLITBYTE, 5, STLOCALB, 0xF8, RET}, {}},
      {"t.s", "proc P(integer a) string s[10] end", {PARAMS, 4, 0, FRAME, 12, 0, INITSTR, 0xF4, 0xFF, RET}, {}},
      {"t.s", "integer a\nproc P() end P\nproc Q() end q", join({le32(0), {RET, RET}}), {}},
      {"t.s", "integer proc F() end", {RET}, {"Warning 1104  (1,18)     Return value expected"}},
      {"t.s", "string proc G()\nend", {LDLITSTR, 0, 0, RET}, {"Warning 1104  (2,1)      Return value expected"}},
      {"t.s", "forward proc P(integer a)\nproc P(string a) end", {PARAMS, 4, 0, RET},
       {"Error   2217  (2,6)      Error in redeclaration of 'P'"}},
      {"t.s", "forward proc P(integer a)\nproc P(integer b) end", {PARAMS, 4, 0, RET}, {}},
      {"t.s", "forward proc P()\nproc P(integer a) end", {PARAMS, 4, 0, RET},
       {"Error   2217  (2,6)      Error in redeclaration of 'P'"}},
      // The procedure keeps the result type it was first declared with.
      {"t.s", "forward integer proc Q()\nproc Q() end", {RET},
       {"Error   2217  (2,6)      Error in redeclaration of 'Q'", "Warning 1104  (2,10)     Return value expected"}},
      {"t.s", "proc MainMenu() end", {RET},
       {"Error   2217  (1,6)      Error in redeclaration of 'MainMenu'",
        "Warning 1104  (1,17)     Return value expected"}},
      {"t.s", "integer proc Main() end", {RET}, {"Error   2217  (1,14)     Error in redeclaration of 'Main'"}},
      {"t.s", "public proc P(integer a) end", {PARAMS, 4, 0, RET},
       {"Error   2202  (1,1)      Parameters not allowed for 'PUBLIC' procedures"}},
      {"t.si", "public proc P(integer a) end", {PARAMS, 4, 0, RET}, {}},
      {"t.s", "proc P(integer a : strref) end", {PARAMS, 4, 0, RET},
       {"Error   2230  (1,20)     Incompatible modifier 'strref'"}},
      {"t.s", "proc pascal() end", {RET}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source);
    // A new session for each case, since P is declared again and again and would otherwise count
    // as a duplicate.
    Session s;
    s.compile(k.source, k.name);
    EXPECT_EQ(s.code(), k.bytes);
    EXPECT_EQ(s.problems(), k.messages);
  }
}

// The end of a body closes its scope: parameters count as assigned (the
// caller gives them their values), locals as declared or assigned; nothing is
// said about the names of a forward declaration. The global scope follows.
TEST(ProcedureCode, UsageNotesOfParametersAndLocals) {
  Session s;
  s.compile("forward proc F(integer unused)\nproc P(integer a) integer b, c = 1 end");
  // Compares messages() and not problems(), because the latter drops notes. Within the local scope
  // the notes come in declaration order.
  EXPECT_EQ(s.messages(), (std::vector<std::string>{"Note    0002  (2,16)     'a' is assigned a value but never used",
                                                    "Note    0001  (2,27)     'b' declared but never used",
                                                    "Note    0002  (2,30)     'c' is assigned a value but never used",
                                                    "Note    0001  (1,14)     'F' declared but never used",
                                                    "Note    0001  (2,6)      'P' declared but never used"}));
}

TEST(ProcedureCode, FatalDeclarations) {
  // Some rows depend on fine distinctions. A name after `end` is compared only when it stands on
  // the same line; on the next line it starts a new declaration and is a syntax error. `var proc`
  // is reported at column 12, not 8, because `var` has already been read past. A dll block needs
  // at least one procedure, as its loop reads one before looking for `end`. A dll procedure may
  // not complete a forward declaration, even with an equal parameter list.
  const FailingSource cases[] = {
      {"t.s", "proc P() end Q", "Error   2336  (1,14)     identifier 'P' expected"},
      {"t.s", "proc P() end\nQ", "Error   2333  (2,1)      syntax error"},
      {"t.s", "proc P() end proc p() end", "Error   2327  (1,19)     duplicate identifier 'p'"},
      {"t.s", "proc P(integer a,) end", "Error   2333  (1,18)     syntax error"},
      {"t.s", "proc P(real a) end", "Error   2325  (1,8)      Invalid parameter type"},
      {"t.s", "proc P(var proc a) end", "Error   2325  (1,12)     Invalid parameter type"},
      {"t.s", "proc P(keydef k) end", "Error   2325  (1,8)      Invalid parameter type"},
      {"t.s", "proc P(integer a : bogus) end", "Error   2335  (1,20)     Undefined symbol 'bogus' encountered"},
      {"t.s", "proc P(integer 5) end", "Error   2342  (1,16)     Reserved keyword '5'"},
      {"t.s", "proc P() x = 1 end", "Error   2335  (1,10)     Undefined symbol 'x' encountered"},
      {"t.s", "proc P()", "Error   2336  (1,9)      'end' keyword expected"},
      {"t.s", "proc P integer a end", "Error   2336  (1,8)      '(' expected"},
      {"t.s", "public foo", "Error   2336  (1,8)      'integer', 'string', or 'proc' expected"},
      {"t.s", "forward foo", "Error   2341  (1,9)      Procedure, Menu, or KeyDef expected"},
      {"t.s", "dll \"x\" end", "Error   2336  (1,9)      'integer', 'string', or 'proc' expected"},
      {"t.s", "forward proc P()\ndll \"x\" proc P() end", "Error   2217  (2,14)     Error in redeclaration of 'P'"},
  };
  expectEachFails(cases);
}

TEST(ProcedureSymbols, SpecialNamesPrefixesAndForwardForms) {
  Session s;
  s.compile(
      "forward menu M()\n"
      "forward keydef K\n"
      "forward helpdef H\n"
      "forward datadef D\n"
      "forward public proc F()\n"
      "forward string proc S()\n"
      "proc Main() end\n"
      "public proc P() end\n"
      "protected integer proc Q() end\n");
  struct Expect {
    const char* name;
    uint32_t kind;
    int32_t dataType;
    // The bits add up from the steps a declaration goes through: 0x100 for no "pascal" word, 0x08
    // and 0x10 from compiling a body, 0x40 for public, 0x20 for protected and 0x02 for referenced.
    // P is thus 0x100 + 0x40 + 0x10 + 0x08 + 0x02 = 0x15A, and Q adds 0x20. The forward public F
    // has 0x40 but not 0x02, since only declarePublic marks its procedure as referenced.
    uint32_t flags;
    // Stays -1 for a procedure that was only declared forward. Main, P and Q start at 0, 1 and 2
    // because each body is a single RET.
    int32_t address;
  } expected[] = {
      {"M", kKindMenu, 0x12, 0, -1},
      {"K", kKindKeyDef, 0, 0x08, 10},  // its (empty) table follows the source's own 10 bytes
      {"H", kKindHelp, 0, 0, -1},
      {"D", kKindData, 0, 0, -1},
      {"F", kKindProcedure, 0, 0x140, -1},
      {"S", kKindProcedure, 0x28, 0x100, -1},
      {"Main", kKindProcedure, 0, 0x119, 0},
      {"WhenLoaded", kKindProcedure, 0, 0x01, -1},
      {"P", kKindProcedure, 0, 0x15A, 1},
      {"Q", kKindProcedure, 0x12, 0x17A, 2},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    Symbol& symbol = s.global(e.name);
    EXPECT_EQ(symbol.kind, e.kind);
    EXPECT_EQ(symbol.dataType, e.dataType);
    EXPECT_EQ(symbol.flags, e.flags);
    EXPECT_EQ(symbol.address, e.address);
  }
  // One RET each for Main, P and Q; whatever the forward forms emitted has been truncated away.
  EXPECT_EQ(s.code(), (Bytes{RET, RET, RET}));
  EXPECT_EQ(s.problems(), (std::vector<std::string>{"Warning 1104  (9,28)     Return value expected"}));
  // One dot per compiled body, none for forward declarations.
  EXPECT_NE(s.platform.console().find("File: /work/t.s...\n"), std::string::npos);
}

TEST(ProcedureSymbols, ParameterListAndBlockSize) {
  Session s;
  s.compile("proc P(integer a, var string s) end");
  Symbol& p = s.global("P");
  // One slot for the integer and two for the `var string`: 3 * 4 = 12 bytes.
  EXPECT_EQ(p.size, 12);
  // The count and a zero, then the data type and passing kind of a (0x12, 7) and of s (0xC28, 16).
  EXPECT_EQ(p.parameterList, (std::vector<int32_t>{2, 0, 0x12, 7, 0xC28, 16}));
  EXPECT_EQ(s.c.body.currentProcedure, &p);
}

// Parameter lists read on their own: offsets from the last parameter on.
TEST(Parameters, OffsetsTypesAndPassingKinds) {
  struct Case {
    const char* name;
    // Reads the list as inside a dll block, which selects the other set of passing kinds: a plain
    // string is passed as 4 there instead of 15.
    bool external;
    // The text after '(' up to and including ')', because readParameters starts behind the one and
    // stops at the other without reading it.
    const char* list;
    std::vector<int32_t> entries;
    // In the first case s is placed first: it fills 12 to 19 and its address is the upper slot, 12
    // + 4 = 16. The next offset is 20, which becomes the address of a. The offset ends at 24, so
    // the size is 24 - 12 = 12.
    std::vector<std::pair<const char*, int32_t>> addresses;
    int32_t size;
  } cases[] = {
      {"t.s", false, "integer a, var string s)", {2, 0, 0x12, 7, 0xC28, 16}, {{"a", 20}, {"s", 16}}, 12},
      {"t.s", false, "string a, var integer b, integer c : word, string d : CStrVal)",
       {4, 0, 0x428, 15, 0xC12, 14, 0x12, 3, 0x428, 6}, {{"a", 24}, {"b", 20}, {"c", 16}, {"d", 12}}, 16},
      {"t.s", true, "integer a, string b, var integer c, var string d)",
       {4, 0, 0x12, 4, 0x428, 4, 0xC12, 4, 0xC28, 12}, {{"a", 28}, {"b", 24}, {"c", 20}, {"d", 16}}, 20},
      {"t.s", false, "integer a : byte, integer b : long, string c : strval, string d : strptr)",
       {4, 0, 0x12, 2, 0x12, 4, 0x428, 5, 0x428, 11}, {{"d", 12}}, 16},
      {"t.si", false, "keydef k, cmdmap m, helpdef h, datadef d)",
       {4, 0, 0x3400, 7, 0x4400, 7, 0x7400, 7, 0x6400, 7}, {{"k", 24}, {"d", 12}}, 16},
      {"t.s", false, ")", {}, {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    Session s;
    s.openBody(k.list, k.name);
    // Must come before readParameters, which consults the mode for each parameter's passing kind
    // and flags.
    s.c.declarations.externalMode = k.external;
    std::vector<int32_t> list;
    EXPECT_EQ(readParameters(s.c, list), k.size);
    EXPECT_EQ(list, k.entries);
    EXPECT_EQ(s.c.token.code, TK_RPAREN);
    for (auto [name, address] : k.addresses) EXPECT_EQ(s.local(name).address, address) << name;
    // The extra 0x02 is the referenced bit. It keeps the parameters of a dll procedure, which has
    // no body to use them, from being noted as unused.
    uint32_t flags = k.external ? 0x1E : 0x1C;
    for (const Symbol* p = s.c.symbols.local.first; p != nullptr; p = p->next) EXPECT_EQ(p->flags, flags) << p->name;
  }
}

TEST(Parameters, BlockTypesAreSymbolsOfTheirKind) {
  Session s;
  // The ".si" name is required: elsewhere these four type words are invalid parameter types.
  s.openBody("keydef k, cmdmap m, helpdef h, datadef d)", "t.si");
  std::vector<int32_t> list;
  readParameters(s.c, list);
  EXPECT_EQ(s.local("k").kind, kKindKeyDef);
  EXPECT_EQ(s.local("m").kind, kKindCmdMap);
  EXPECT_EQ(s.local("h").kind, kKindHelp);
  EXPECT_EQ(s.local("d").kind, kKindData);
}

TEST(Parameters, ReferencesToStringsArePassedAsPointers) {
  Session s;
  s.openBody("string a : strref, string b : StrPtrRef)");
  std::vector<int32_t> list;
  readParameters(s.c, list);
  // The error does not stop the reading, and both parameters still get 11, the kind of "strptr".
  EXPECT_EQ(list, (std::vector<int32_t>{2, 0, 0x428, 11, 0x428, 11}));
  // Modifier words match in either case, but the message quotes the word as the source spells it.
  EXPECT_EQ(s.messages(), (std::vector<std::string>{"Error   2230  (1,12)     Incompatible modifier 'strref'",
                                                    "Error   2230  (1,31)     Incompatible modifier 'StrPtrRef'"}));
}

// The end of a value-returning body, driven directly: jumps to the end of
// the body land on its final RET, or on the empty string loaded for it.
TEST(EndOfBody, ReturnValueRuleAndTheFinalRet) {
  // Jump distances count from the distance byte at offset 1. In the second case the jump aimed
  // behind the RET is pulled back onto it, 1 + 1 = 2. In the string case the empty string is
  // loaded behind that RET, so the jump keeps its target, 1 + 2 = 3, and a new RET follows.
  // Without a result type the jump is pulled back too, but no warning is due.
  struct Case {
    int32_t resultType;
    bool jumpToEnd;
    Bytes bytes;
    size_t messages;
  } cases[] = {
      {0x12, false, {RET}, 0},
      {0x12, true, {JMPFS, 1, RET}, 1},
      {0x28, true, {JMPFS, 2, RET, LDLITSTR, 0, 0, RET}, 1},
      {0, true, {JMPFS, 1, RET}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bytes.size());
    Session s;
    s.openBody("end");
    Symbol procedure;
    procedure.dataType = k.resultType;
    // endOfBody takes the result type for its warning from this symbol; the argument only decides
    // whether an empty string is loaded.
    s.c.body.currentProcedure = &procedure;
    int32_t id = k.jumpToEnd ? emitJump(s.c, JMPF, -1, false) : 0;
    emitOp(s.c, RET);
    // Bound after the RET has been emitted, so the target is the end of the body and not the RET
    // itself.
    if (k.jumpToEnd) bindPlaceholder(s.c, id, s.c.code.codeLength);
    EXPECT_EQ(endOfBody(s.c, "F", k.resultType), 0);
    EXPECT_EQ(s.code(), k.bytes);
    EXPECT_EQ(s.messages().size(), k.messages);
    // The size is taken after the jumps are resolved, so it counts the short form of the jump.
    EXPECT_EQ(s.c.declarations.bodySize, static_cast<int32_t>(k.bytes.size()));
  }
}

// dll blocks: marker, the offset of the library name, one entry per
// procedure (convention byte, offset of its export name), then the names.
TEST(DllBlock, Layout) {
  Session s;
  s.compile(
      "dll \"kernel32.dll\"\n"
      "  integer proc GetTickCount()\n"
      "  proc Sleep(integer ms) : \"SleepEx\"\n"
      "end\n"
      "dll \"<user32>\"\n"
      "  proc pascal MessageBoxA(string text, var string s)\n"
      "end\n"
      "proc Main() end\n");
  // Offsets are absolute in the code buffer. The first header and its two entries take 3 * 5 = 15
  // bytes, so the library name lies at 15 and the export names at 15 + 13 = 28 and 28 + 13 = 41.
  // The second block starts at 49, with its entry at 54 and its names at 59 and 66. The angle
  // brackets are not stored; they only turn the marker into 0xC0. The "pascal" procedure keeps a
  // zero convention byte.
  EXPECT_EQ(s.code(), join({{0x80}, le32(15), {0x20}, le32(28), {0x20}, le32(41), text("kernel32.dll"), {0},
                            text("GetTickCount"), {0}, text("SleepEx"), {0},
                            {0xC0}, le32(59), {0}, le32(66), text("user32"), {0}, text("MessageBoxA"), {0},
                            {RET}}));
  // Not even notes appear: dll procedures and their parameters count as referenced, though nothing
  // here calls them.
  EXPECT_TRUE(s.messages().empty());
  Symbol& tick = s.global("GetTickCount");
  EXPECT_EQ(tick.address, 5);
  // The external flags 0x9A plus 0x100 for the default convention; MessageBoxA below lacks the
  // 0x100 because of its "pascal" word.
  EXPECT_EQ(tick.flags, 0x19Au);
  EXPECT_EQ(tick.dataType, 0x12);
  EXPECT_EQ(s.global("Sleep").address, 10);
  Symbol& box = s.global("MessageBoxA");
  EXPECT_EQ(box.address, 54);
  EXPECT_EQ(box.flags, 0x9Au);
  EXPECT_EQ(box.parameterList, (std::vector<int32_t>{2, 0, 0x428, 4, 0xC28, 12}));
  EXPECT_EQ(s.global("Main").address, 78);
  // A single dot after the file name, as Main alone has a body.
  EXPECT_NE(s.platform.console().find("File: /work/t.s.\n"), std::string::npos);
}

TEST(DllBlock, LongNamesAreCut) {
  std::string library(300, 'l');
  std::string exportName(300, 'e');
  Session s;
  s.compile("dll \"" + library + "\" proc F() : \"" + exportName + "\" end");
  // The library name starts at 5 + 5 = 10 and takes 255 characters and a zero byte, so the export
  // name lies at 10 + 256 = 266. The export name is cut one character shorter, to 254.
  EXPECT_EQ(s.code(), join({{0x80}, le32(10), {0x20}, le32(266), text(library.substr(0, 255)), {0},
                            text(exportName.substr(0, 254)), {0}}));
  EXPECT_EQ(s.problems().size(), 2u);  // "String truncated" for each
}

}  // namespace
}  // namespace orc
