#include "parse/procedures.h"

#include <array>

#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "parse/declarations.h"
#include "parse/map_lines.h"
#include "parse/statements.h"
#include "platform/paths.h"

namespace orc {
namespace {

// The parameter types: the words that introduce a parameter, its data type,
// how the editor passes it (inside and outside dll blocks), how many 4-byte
// slots it takes and the kind of its symbol. The four block types exist in
// ".si" sources only.
struct ParameterType {
  bool byVar;  // written after `var`
  int token;
  int32_t dataType;
  int32_t passing;
  int32_t externalPassing;
  int slots;
  uint32_t kind;
  bool siOnly;
};
constexpr ParameterType kParameterTypes[] = {
    {false, TK_INTEGER, kTypeInteger, 7, 4, 1, kKindVariable, false},
    {false, TK_STRING_KW, 0x428, 15, 4, 1, kKindVariable, false},
    {true, TK_INTEGER, 0xC12, 14, 4, 1, kKindVariable, false},
    {true, TK_STRING_KW, 0xC28, 16, 12, 2, kKindVariable, false},
    {false, TK_KEYDEF, 0x3400, 7, 7, 1, kKindKeyDef, true},
    {false, TK_CMDMAP, 0x4400, 7, 7, 1, kKindCmdMap, true},
    {false, TK_HELPDEF, 0x7400, 7, 7, 1, kKindHelp, true},
    {false, TK_DATADEF, 0x6400, 7, 7, 1, kKindData, true},
};

// The passing modifiers written after a parameter's ':'. Passing by
// reference to a string is refused: it is passed as "strptr".
struct PassingModifier {
  std::string_view word;
  int32_t passing;
  bool incompatible;
};
constexpr PassingModifier kPassingModifiers[] = {
    {"byte", 2, false},    {"word", 3, false},    {"long", 4, false},      {"strval", 5, false},
    {"strptr", 11, false}, {"strptrref", 11, true}, {"strref", 11, true}, {"cstrval", 6, false},
};
// An unknown modifier word passes the parameter as a byte.
constexpr int32_t kUnknownModifierPassing = 2;

// A parameter read but not yet placed: offsets are given from the last
// parameter on, once the whole list is known.
struct PendingParameter {
  Symbol* symbol;
  int32_t dataType;
  int32_t passing;
  int slots;
};

// One procedure of a dll block: its entry in the block and its export name.
struct DllEntry {
  Symbol* procedure;
  int32_t entry;
  std::string exportName;
};

// parameterType -> integer | string | var integer | var string
//                | keydef | cmdmap | helpdef | datadef      (".si" sources)
// Reads past the type words; anything else is fatal.
const ParameterType& readParameterType(Compiler& c) {
  bool byVar = c.token.code == TK_VAR;
  if (byVar) nextToken(c);
  for (const ParameterType& type : kParameterTypes) {
    if (type.byVar == byVar && type.token == c.token.code && (!type.siOnly || c.options.siMode)) {
      nextToken(c);
      return type;
    }
  }
  reportAtToken(c, Msg::InvalidParameterType);
  nextToken(c);
  return kParameterTypes[0];
}

// modifier -> word      (after ':'); the word is read past.
int32_t readPassingModifier(Compiler& c) {
  for (const PassingModifier& modifier : kPassingModifiers) {
    if (!equalsNoCase(modifier.word, c.token.view())) continue;
    if (modifier.incompatible) reportAtToken(c, Msg::IncompatibleModifier, {c.token.view()});
    nextToken(c);
    return modifier.passing;
  }
  reportUndefinedSymbol(c);
  nextToken(c);
  return kUnknownModifierPassing;
}

// parameter -> parameterType name [':' modifier]
PendingParameter readParameter(Compiler& c) {
  const ParameterType& type = readParameterType(c);
  bool external = c.declarations.externalMode;
  checkDeclaredName(c);
  Symbol& symbol = declareName(c, false);
  symbol.kind = type.kind;
  symbol.dataType = type.dataType;
  symbol.flags = external ? kFlagsDefined | kFlagReferenced : kFlagsDefined;
  passDeclaredName(c, "variable");
  int32_t passing = external ? type.externalPassing : type.passing;
  if (c.token.code == TK_COLON) {
    nextToken(c);
    passing = readPassingModifier(c);
  }
  return {&symbol, type.dataType, passing, type.slots};
}

// resultWord -> proc | integer | string     (after `public`, `protected`
// and inside dll blocks); `proc` stays current for the declaration.
int32_t readResultWord(Compiler& c) {
  switch (c.token.code) {
    case TK_PROC: return 0;
    case TK_INTEGER: nextToken(c); return kTypeInteger;
    case TK_STRING_KW: nextToken(c); return kTypeString;
    default:
      reportAtToken(c, Msg::ParameterTypeExpected);
      nextToken(c);
      return 0;
  }
}

// The body of a procedure: its local declarations, then its statements.
void compileBody(Compiler& c, Symbol& procedure) {
  c.symbols.compileContext = CompileContext::procedure;
  procedure.flags |= kFlagDefinition | kFlagValueSet;
  procedure.address = c.body.bodyStart;
  printText(c, ".");  // one dot per procedure on the console line
  c.diag.lineOpen = true;
  resetTemps(c);
  compileLocalDeclarations(c);
  compileStatementList(c);
}

// '(' parameterList ')': the new list replaces the procedure's old one.
// Returns whether the two lists are the same (parameter names aside).
bool readParameterBlock(Compiler& c, Symbol& procedure) {
  expectToken(c, TK_LPAREN);
  std::vector<int32_t> list;
  int32_t parameterBytes = readParameters(c, list);
  expectToken(c, TK_RPAREN);
  bool same = list == procedure.parameterList;
  procedure.parameterList = std::move(list);
  procedure.size = parameterBytes;
  return same;
}

// The body, unless the declaration has none (dll blocks, forward
// declarations), and its end.
void compileBodyAndEnd(Compiler& c, Symbol& procedure, std::string_view name, int32_t resultType) {
  bool withBody = !c.declarations.externalMode && !c.symbols.forwardMode;
  if (withBody) compileBody(c, procedure);
  if (withBody) addLineEntry(c);
  endOfBody(c, name, resultType);
  if (withBody) {
    int32_t stack = c.body.localsSize + c.body.temps.maxTemp;
    writeMapLine(c, kKindProcedure, name, c.declarations.bodySize, stack);
  }
  if (withBody && c.options.debugInfo) {
    procedure.endAddress = procedure.address + c.declarations.bodySize - 1;
    ++c.symbols.procedureNumber;
  }
}

// The procedure declaration, also telling the name as written (a dll
// procedure's default export name).
Symbol& declareProcedureNamed(Compiler& c, int32_t resultType, std::string& written) {
  DeclarationState& d = c.declarations;
  // A dll procedure's code is discarded: an entry there would point at
  // whatever comes next.
  if (!c.symbols.forwardMode && !d.externalMode) addLineEntry(c);
  expectKeyword(c, TK_PROC);
  bool pascal = d.externalMode && (equalsNoCase(c.token.view(), "pascal") || equalsNoCase(c.token.view(), "_pascal"));
  if (pascal) nextToken(c);  // a calling-convention word, not the name
  written = c.token.view();
  SourcePosition at = tokenPosition(c);
  bool existed = false;
  Symbol& procedure = declareGlobalEntity(c, kKindProcedure, resultType, existed);
  if (!pascal) procedure.flags |= kFlagDefaultConvention;
  procedure.procNumber = c.symbols.procedureNumber;
  procedure.sourceRecord = c.token.sourceRecord;
  bool sameList = readParameterBlock(c, procedure);
  beginBody(c, procedure.size);
  c.body.currentProcedure = &procedure;
  if (existed && (d.externalMode || !sameList))
    reportAtPosition(c, Msg::Redeclaration, at, {written});
  compileBodyAndEnd(c, procedure, written, resultType);
  return procedure;
}

// A constant string naming a library or an export.
std::string readName(Compiler& c) {
  std::string name;
  readConstantString(c, name);
  return name;
}

// A name of a dll block keeps `limit` characters.
std::string limitName(Compiler& c, std::string name, size_t limit) {
  if (name.size() <= limit) return name;
  reportAtToken(c, Msg::StringTruncated);
  name.resize(limit);
  return name;
}

// Appends a name and its terminating zero byte to the code buffer.
void emitName(Compiler& c, const std::string& name) {
  emitBytes(c, {reinterpret_cast<const uint8_t*>(name.data()), name.size()});
  emitByte(c, 0);
}

// dllProcedure -> [integer | string] procedureDeclaration [':' exportName]
// No body: the code of the declaration is discarded; the procedure's
// address is its 5-byte entry in the block.
DllEntry declareDllProcedure(Compiler& c) {
  int32_t resultType = readResultWord(c);
  int32_t start = c.code.codeLength;
  std::string exportName;
  Symbol& procedure = declareProcedureNamed(c, resultType, exportName);
  truncateCode(c, start);
  if (c.token.code == TK_COLON) {
    nextToken(c);
    exportName = limitName(c, readName(c), kExportNameMax);
  }
  procedure.flags |= kFlagsExternalProcedure;
  procedure.address = c.code.codeLength;
  emitByte(c, 0);  // the convention byte, known once the block is complete
  emitZeros(c, 4);
  return {&procedure, procedure.address, std::move(exportName)};
}

// The names after a dll block's entries: the library name, then each
// export name; every entry learns where its name lies.
void emitDllNames(Compiler& c, int32_t header, const std::string& library, const std::vector<DllEntry>& entries) {
  patchCodeLong(c, header + 1, static_cast<uint32_t>(c.code.codeLength));
  emitName(c, library);
  for (const DllEntry& entry : entries) {
    patchCodeLong(c, entry.entry + 1, static_cast<uint32_t>(c.code.codeLength));
    if ((entry.procedure->flags & kFlagDefaultConvention) != 0) patchCodeByte(c, entry.entry, kDllDefaultConvention);
    emitName(c, entry.exportName);
  }
}

constexpr std::string_view kForwardPublicUnderBinding =
    "binding runs (-a) read 'public' after 'forward' as an ordinary word: write 'forward proc', and "
    "'public' where the body is";

// forward public [integer | string] procedureDeclaration
void declareForwardPublic(Compiler& c) {
  c.symbols.publicMode = true;
  nextToken(c);
  declareProcedure(c, readResultWord(c));
  c.symbols.publicMode = false;
}

}  // namespace

Symbol& declareProcedure(Compiler& c, int32_t resultType) {
  std::string written;
  return declareProcedureNamed(c, resultType, written);
}

// readParameters: the parameters are read in source order and placed from
// the last one on: the last at offset 12, each earlier one above it; a
// two-slot parameter's address is its upper slot.
int32_t readParameters(Compiler& c, std::vector<int32_t>& list) {
  list.clear();
  if (c.token.code == TK_RPAREN) return 0;
  // The usual few parameters wait in place; more go to the heap.
  constexpr size_t kInPlace = 8;
  std::array<PendingParameter, kInPlace> first{};
  std::vector<PendingParameter> more;
  size_t count = 0;
  for (;;) {
    PendingParameter parameter = readParameter(c);
    if (count < kInPlace) first[count] = parameter;
    else more.push_back(parameter);
    ++count;
    if (c.token.code != TK_COMMA) break;
    nextToken(c);
    if (c.token.code == TK_RPAREN) reportAtToken(c, Msg::SyntaxError);
  }
  list.assign(2 * (count + 1), 0);
  list[0] = static_cast<int32_t>(count);
  int32_t offset = kFirstParameterOffset;
  for (size_t i = count; i-- > 0;) {
    const PendingParameter& parameter = i < kInPlace ? first[i] : more[i - kInPlace];
    list[2 * (i + 1)] = parameter.dataType;
    list[2 * (i + 1) + 1] = parameter.passing;
    parameter.symbol->address = offset + 4 * (parameter.slots - 1);
    offset += 4 * parameter.slots;
  }
  return offset - kFirstParameterOffset;
}

// declarePublic: outside ".si" sources a public procedure takes no
// parameters (the editor calls it by name, with none).
Symbol& declarePublic(Compiler& c) {
  SourcePosition at = tokenPosition(c);
  c.symbols.publicMode = true;
  nextToken(c);
  Symbol& procedure = declareProcedure(c, readResultWord(c));
  if (!c.options.siMode && !procedure.parameterList.empty())
    reportAtPosition(c, Msg::PublicParameters, at);
  procedure.flags |= kFlagReferenced;
  c.symbols.publicMode = false;
  return procedure;
}

// declareForward: each form declares its entity in forward mode, which
// compiles no body and lets a later declaration complete the name.
void declareForward(Compiler& c) {
  int32_t start = c.code.codeLength;
  c.symbols.forwardMode = true;
  nextToken(c);
  bool existed = false;
  switch (c.token.code) {
    case TK_MENU:
    case TK_MENUBAR:
      nextToken(c);
      declareGlobalEntity(c, kKindMenu, kTypeInteger, existed);
      expectToken(c, TK_LPAREN);
      expectToken(c, TK_RPAREN);
      break;
    case TK_PROC: declareProcedure(c, 0); break;
    case TK_KEYDEF:
      nextToken(c);
      declareGlobalEntity(c, kKindKeyDef, 0, existed);
      break;
    case TK_STRING_KW:
      nextToken(c);
      declareProcedure(c, kTypeString);
      break;
    case TK_INTEGER:
      nextToken(c);
      declareProcedure(c, kTypeInteger);
      break;
    case TK_DATADEF:
      nextToken(c);
      declareGlobalEntity(c, kKindData, 0, existed);
      break;
    case TK_HELPDEF:
      nextToken(c);
      declareGlobalEntity(c, kKindHelp, 0, existed);
      break;
    default:
      // Binding output names publics by their own declarations.
      if (c.token.code == TK_PUBLIC && !c.options.bindOutput) {
        declareForwardPublic(c);
        break;
      }
      // The one cause of a source that compiles but not under -a; the
      // machine formats carry the hint (the editor shows it beside the line).
      if (c.token.code == TK_PUBLIC) c.diag.hint = kForwardPublicUnderBinding;
      reportAtToken(c, Msg::ProcedureExpected);
  }
  truncateCode(c, start);
  c.symbols.forwardMode = false;
}

// declareDllBlock: the block header (marker and the offset of the library
// name), one entry per procedure, then the names.
void declareDllBlock(Compiler& c) {
  c.declarations.externalMode = true;
  nextToken(c);
  std::string library = limitName(c, readName(c), kLibraryNameMax);
  uint8_t marker = kDllMarker;
  if (!library.empty() && library.front() == '<') {
    library.erase(0, 1);
    if (!library.empty() && library.back() == '>') library.pop_back();
    marker = kDllMarkerBracketed;
  }
  int32_t header = c.code.codeLength;
  emitByte(c, marker);
  emitZeros(c, 4);
  std::vector<DllEntry> entries;
  do {
    entries.push_back(declareDllProcedure(c));
  } while (c.token.code != TK_END && c.token.code != TK_EOF);
  expectKeyword(c, TK_END);
  emitDllNames(c, header, library, entries);
  c.declarations.externalMode = false;
}

Symbol& declareExternalProcedure(Compiler& c) {
  int32_t resultType = readResultWord(c);
  int32_t start = c.code.codeLength;
  std::string written;
  Symbol& procedure = declareProcedureNamed(c, resultType, written);
  truncateCode(c, start);
  procedure.flags |= kFlagsExternalProcedure;
  return procedure;
}

// endOfBody: a value-returning procedure whose end can be reached without
// RET is warned about (a string one then returns the empty string). Jumps
// to the end of a body that ends in RET land on that RET.
int32_t endOfBody(Compiler& c, std::string_view name, int32_t resultType) {
  if (c.symbols.compileContext == CompileContext::procedure) {
    SourcePosition endAt = tokenPosition(c);
    checkEndName(c, name);
    const Symbol* procedure = c.body.currentProcedure;
    bool fallsOff = !lastOpIs(c, RET) || localFixupTargets(c, c.code.codeLength);
    if (procedure != nullptr && procedure->dataType != 0 && fallsOff) {
      reportAtPosition(c, Msg::ReturnValueExpected, endAt);
      if (resultType == kTypeString) emitString(c, "");
    }
  }
  if (lastOpIs(c, RET))
    pullBackFixups(c, c.code.codeLength);
  else
    emitOp(c, RET);
  // A dll block or a forward declaration has no body for the debugger.
  bool collect = c.options.debugInfo && !c.declarations.externalMode && !c.symbols.forwardMode;
  closeScope(c, false, collect ? DebugRecords::collect : DebugRecords::skip);
  resolveFixups(c, false);
  finishFrame(c, c.body.paramBytes != 0 ? 3 : 0);
  c.declarations.bodySize = c.code.codeLength - c.body.bodyStart;
  return c.body.bodyStart;
}

void checkEndName(Compiler& c, std::string_view name) {
  int file = c.token.fileIndex;
  int line = c.token.line;
  expectKeyword(c, TK_END);
  if (c.token.code != TK_IDENT || c.token.fileIndex != file || c.token.line != line) return;
  if (compareIdentifiers(c.token.view(), name) != 0)
    reportAtToken(c, Msg::IdentifierExpected, {name});
  nextToken(c);
}

}  // namespace orc
