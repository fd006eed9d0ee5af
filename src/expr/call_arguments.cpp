// The arguments of one call: each is compiled by its type and handed to the
// editor or the called procedure by its passing mode.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "expr/calls.h"
#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "platform/paths.h"

namespace orc {
namespace {

// A left-out numeric argument of SubStr passes this length: the rest of the
// string.
constexpr int32_t kSubStrRestLength = 255;
// The size of the work buffer a "cstrval" argument is given.
constexpr int32_t kCStringBufferSize = 255;
// Type bit of a parameter whose slot holds the address of a key definition,
// command map, data or help block.
constexpr int32_t kAddressParameter = 0x400;

// What one argument left behind for its passing mode.
struct PassedArgument {
  int32_t mode = 0;
  const Symbol* variable = nullptr;  // the variable an argument of a variable type named
  bool omitted = false;
};

// A name argument that names no fitting entity: 336 at the name, which is
// read past so that the call can go on where messages do not end the run.
void reportWrongEntity(Compiler& c, Msg message, std::string_view kindName) {
  reportAtToken(c, message, {kindName});
  if (c.token.code == TK_IDENT) nextToken(c);
}

// The symbol an argument names: the current token when it is a name (with
// its member for a register set when `qualified`), else none.
Symbol* argumentSymbol(Compiler& c, bool qualified) {
  if (c.token.code != TK_IDENT) return nullptr;
  return qualified ? findQualifiedSymbol(c) : findSymbol(c, c.token.view(), tokenHash(c));
}

// The kinds of item an argument may name by type; `pointerText` names the
// ones whose address the editor takes as a signed 16-bit offset.
struct EntityArgument {
  int32_t type;
  uint32_t kind;
  const char* kindName;
  const char* pointerText;
  bool parameterMayHoldIt;  // a parameter of this kind holds the address
};

constexpr EntityArgument kEntityArguments[] = {
    {kArgTypeProcedure, kKindProcedure, "Proc", nullptr, false},
    {kArgTypeKeyDef, kKindKeyDef, "KeyDef", "keydef ptr", true},
    {kArgTypeCmdMap, kKindCmdMap, "CmdMap", "cmdmap ptr", true},
    {kArgTypeMenu, kKindMenu, "Menu", nullptr, false},
    {kArgTypeDataDef, kKindData, "Data", nullptr, true},
    {kArgTypeHelpDef, kKindHelp, "Help", "helpdef ptr", true},
};
constexpr const char* kMenuOrIntegerPointer = "menu integer ptr";

// The entity kind for an argument type (with or without the parameter bit).
const EntityArgument* findEntityArgument(int32_t type) {
  for (const EntityArgument& entity : kEntityArguments)
    if (type == entity.type || (entity.parameterMayHoldIt && type == (entity.type | kAddressParameter)))
      return &entity;
  return nullptr;
}

// The name of the source file being read, as the LDLITINT diagnostic shows it.
std::string_view currentFileName(const Compiler& c) {
  const auto& names = c.diag.sourceNames;
  int index = c.token.fileIndex;
  return index >= 0 && static_cast<size_t>(index) < names.size() ? std::string_view(names[static_cast<size_t>(index)])
                                                                 : std::string_view();
}

// LDLITINT with the address of a procedure, menu, key definition, command
// map, data or help block, through an address fixup; the id the fixup hands
// back is kept in the symbol, so later references share one placeholder. The
// editor reads some of these addresses as signed 16-bit offsets.
void emitEntityAddress(Compiler& c, Symbol& entity, const char* pointerText) {
  if (pointerText != nullptr && entity.address > INT16_MAX)
    reportAtPosition(c, Msg::AddressOffsetTooLarge, tokenPosition(c), {currentFileName(c), c.token.line, c.token.column, pointerText, entity.address});
  emitOp(c, LDLITINT);
  entity.address = addAddressFixup(c, c.code.codeLength, entity.address);
  emitAddressWord(c, entity.address);
}

// argument -> name   of a procedure, key definition, command map, menu,
// data or help block.
void compileEntityArgument(Compiler& c, const EntityArgument& expected) {
  Symbol* entity = argumentSymbol(c, false);
  if (entity == nullptr || entity->kind != expected.kind) {
    reportWrongEntity(c, Msg::TypeExpected, expected.kindName);
    return;
  }
  if (expected.parameterMayHoldIt && (entity->dataType & kAddressParameter) != 0) {
    emitLoadVar(c, entity->isGlobal, entity->address);
  } else {
    emitEntityAddress(c, *entity, expected.pointerText);
  }
  nextToken(c);
}

bool isAssignableVariable(const Symbol* symbol, int32_t classBits) {
  return symbol != nullptr && symbol->kind == kKindVariable && (symbol->flags & kFlagBuiltIn) == 0 &&
         (symbol->dataType & classBits) != 0;
}

// The variable argument types: the class a variable must have and the name
// of what is expected.
struct VariableArgument {
  int32_t type;
  int32_t classBits;
  const char* what;
};

constexpr VariableArgument kVariableArguments[] = {
    {kArgTypeVariable, kClassBits, "variable"},
    {kArgTypeIntVariable, kClassNumeric, "Integer variable"},
    {kArgTypeStringVariable, kClassString, "String variable"},
};

// argument -> variable   for the variable types: any variable, an integer
// variable or a string variable. An integer variable counts as assigned.
void compileVariableArgument(Compiler& c, const VariableArgument& expected, PassedArgument& passed) {
  Symbol* variable = argumentSymbol(c, true);
  if (!isAssignableVariable(variable, expected.classBits)) {
    reportWrongEntity(c, Msg::Expected, expected.what);
    return;
  }
  emitAddressOf(c, *variable);
  if ((variable->dataType & kClassNumeric) != 0) variable->flags |= kFlagsDefined;
  passed.variable = variable;
  nextToken(c);
}

// argument -> menu | integerVariable   a variable passes its value as a long.
void compileMenuOrIntegerArgument(Compiler& c, PassedArgument& passed) {
  Symbol* symbol = argumentSymbol(c, true);
  if (symbol != nullptr && symbol->kind == kKindMenu) {
    emitEntityAddress(c, *symbol, kMenuOrIntegerPointer);
  } else if (isAssignableVariable(symbol, kClassNumeric)) {
    emitLoadVar(c, symbol->isGlobal, symbol->address);
    passed.mode = kModeLong;
  } else {
    reportWrongEntity(c, Msg::TypeExpected, "Menu");
    return;
  }
  nextToken(c);
}

// argument -> registerSetName
void compileRegisterSetArgument(Compiler& c) {
  Symbol* set = argumentSymbol(c, false);
  if (set == nullptr || set->kind != kKindVariable || set->dataType != kRegisterSetType) {
    reportWrongEntity(c, Msg::TypeExpected, "Register");
    return;
  }
  emitVarAddress(c, *set);
  nextToken(c);
}

// A present, non-empty argument, compiled by its type.
void compileArgumentValue(Compiler& c, int32_t type, PassedArgument& passed) {
  Operand value;
  if (const EntityArgument* entity = findEntityArgument(type)) {
    compileEntityArgument(c, *entity);
    return;
  }
  for (const VariableArgument& variable : kVariableArguments) {
    if (type != variable.type) continue;
    compileVariableArgument(c, variable, passed);
    return;
  }
  switch (type) {
    case kTypeInteger: compileNumericExpression(c); break;
    case kTypeChar: compileCharArgument(c, value); break;
    case kTypeString: case kTypeString | kTypeAddressSlot: compileStringExpression(c, value); break;
    case kArgTypeRegisterSet: compileRegisterSetArgument(c); break;
    case kArgTypeMenuOrIntVariable: compileMenuOrIntegerArgument(c, passed); break;
    default: reportSyntaxError(c);
  }
}

// A left-out argument: -1 where that means "none", 0 for a number (255 for
// SubStr's length) or a string reference, else the empty string.
void compileOmittedArgument(Compiler& c, ArgDesc arg, std::string_view name) {
  if ((arg.type & kArgTypeOmittedIsMinusOne) != 0 || (arg.mode & kModeMayBeEmpty) != 0) {
    emitLoadInt(c, -1);
  } else if ((arg.type & kClassNumeric) != 0) {
    emitLoadInt(c, equalsNoCase(name, "substr") ? kSubStrRestLength : 0);
  } else if ((arg.type & kByReference) != 0 && (arg.type & kClassString) != 0) {
    emitLoadInt(c, 0);
  } else {
    emitString(c, "");
  }
}

// The capacity of the string variable passed in the argument: a
// by-reference parameter's is stored below its slot.
void emitCapacity(Compiler& c, const PassedArgument& passed) {
  const Symbol* variable = passed.variable;
  if (variable != nullptr && variable->dataType == kArgTypeStringVariable) {
    emitLoadVar(c, variable->isGlobal, variable->address - kCapacitySlotDistance);
  } else if (variable != nullptr && variable->dataType == kTypeString) {
    emitLoadInt(c, variable->size);
  } else {
    reportSyntaxError(c);
  }
}

// A string buffer of `size` characters passed beside the value: the
// temporary's LDLOCALADDR becomes `op`, followed by the size.
void emitWorkBuffer(Compiler& c, uint8_t op, int32_t size) {
  allocTemp(c, size);
  if (lastOpIs(c, LDLOCALADDR)) c.code.bytes[static_cast<size_t>(c.code.lastOpPos)] = op;
  emitByte(c, static_cast<uint32_t>(size));
}

// A reference to a string buffer: its address, then its capacity, as the
// editor's read routines take them.
void emitBufferReference(Compiler& c, const PassedArgument& passed) {
  emitOp(c, PUSHLONG);
  if (!passed.omitted) emitCapacity(c, passed);
  emitOp(c, PUSHINT);
}

// A variable described to the editor: its address, its capacity (0 for an
// integer) and its type.
void emitVariableDescriptor(Compiler& c, const PassedArgument& passed) {
  const Symbol* variable = passed.variable;
  if (variable == nullptr) return;
  bool integer = (variable->dataType & kClassNumeric) != 0;
  if (!integer && (variable->dataType & kClassString) == 0) return;
  emitOp(c, PUSHLONG);
  if (integer) {
    emitLoadInt(c, 0);
  } else if (!passed.omitted) {
    emitCapacity(c, passed);
  }
  emitOp(c, PUSHINT);
  emitLoadInt(c, integer ? kTypeInteger : kTypeString);
  emitOp(c, PUSHLONG);
}

void emitIncTwice(Compiler& c) {
  emitOp(c, INC);  // past the length word to the characters
  emitOp(c, INC);
}

// The code after the argument's value that hands it over.
void emitPassingMode(Compiler& c, const PassedArgument& passed) {
  int32_t mode = passed.mode & ~kModeMayBeEmpty;
  if ((mode & kModeWorkBuffer) != 0) {
    emitWorkBuffer(c, PUSHSTRBUF, mode & 0xFF);
    return;
  }
  switch (mode) {
    case 1: break;
    case 2: emitOp(c, PUSHBYTE); break;
    case 3: emitOp(c, PUSHINT); break;
    case 4: emitOp(c, PUSHLONG); break;
    case 5: emitOp(c, PUSHSTRVAL); break;
    case 6: emitWorkBuffer(c, PUSHCSTRBUF, kCStringBufferSize); break;
    case 7: case 8: case 14: case 15: emitPush(c); break;
    case 10: emitVariableDescriptor(c, passed); break;
    case 11: emitIncTwice(c); emitOp(c, PUSHLONG); break;
    case 12: emitBufferReference(c, passed); break;
    case 13: emitIncTwice(c); emitBufferReference(c, passed); break;
    case 16:
      emitPush(c);
      if (!passed.omitted) emitCapacity(c, passed);
      emitPush(c);
      break;
    default: reportSyntaxError(c);
  }
}

// One argument that the call writes (possibly empty).
void compilePresentArgument(Compiler& c, ArgDesc arg, bool first, bool last, PassedArgument& passed) {
  if (!first) expectComma(c);
  bool mayBeEmpty = (arg.mode & kModeMayBeEmpty) != 0;
  if (mayBeEmpty && (c.token.code == TK_COMMA || (last && c.token.code == TK_RPAREN))) {
    emitLoadInt(c, -1);
    return;
  }
  compileArgumentValue(c, arg.type, passed);
}

}  // namespace

int32_t CallArguments::count() const {
  if (!commandArgs.empty()) return static_cast<int32_t>(commandArgs.size());
  return static_cast<int32_t>(parameterPairs.size() / 2);
}

ArgDesc CallArguments::at(int32_t index) const {
  auto i = static_cast<size_t>(index);
  if (!commandArgs.empty()) return commandArgs[i];
  return {parameterPairs[2 * i], parameterPairs[2 * i + 1]};
}

CallArguments commandArguments(const BuiltinCommand& command) {
  CallArguments list;
  if (command.args != nullptr) list.commandArgs = command.args->view();
  return list;
}

CallArguments procedureArguments(const Symbol& procedure) {
  CallArguments list;
  const std::vector<int32_t>& pairs = procedure.parameterList;
  if (pairs.size() < 2 || pairs[0] <= 0) return list;
  size_t count = std::min(static_cast<size_t>(pairs[0]), (pairs.size() - 2) / 2);
  list.parameterPairs = std::span<const int32_t>(pairs).subspan(2, 2 * count);
  return list;
}

void compileArguments(Compiler& c, const CallArguments& list, int32_t optional, std::string_view name) {
  bool savedInArguments = c.calls.inArguments;
  c.calls.inArguments = true;
  int32_t count = list.count();
  for (int32_t index = 0; index < count; ++index) {
    int32_t remaining = count - index;  // this one included
    ArgDesc arg = list.at(index);
    PassedArgument passed{arg.mode, nullptr, false};
    if (remaining > optional || c.token.code != TK_RPAREN) {
      compilePresentArgument(c, arg, index == 0, remaining == 1, passed);
    } else {
      compileOmittedArgument(c, arg, name);
      passed.omitted = true;
    }
    emitPassingMode(c, passed);
  }
  c.calls.inArguments = savedInArguments;
}

}  // namespace orc
