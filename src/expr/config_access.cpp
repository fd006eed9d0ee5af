#include "expr/config_access.h"

#include <string_view>

#include "codegen/code_buffer.h"
#include "expr/expressions.h"
#include "codegen/opcodes.h"
#include "codegen/operand.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "platform/paths.h"

namespace orc {
namespace {

constexpr int32_t kQueryStrCapacity = 255;  // the temporary a string setting is copied into
constexpr uint16_t kRuntimeBits = kAccessRuntimeSet | kAccessRuntimeQuery;
constexpr int32_t kStartupVideoModeNumber = 73;  // its high word; the low half is word 74

bool has(const ConfigVariable& variable, uint16_t bits) { return (variable.access & bits) != 0; }

// 301 "Cannot Query 'Name'" and its kind, at the variable's name.
void refuse(Compiler& c, std::string_view operation) {
  reportAtToken(c, Msg::CannotAccessSetting, {operation, c.token.view()});
}

// query -> name   a run-time value through its code (the code after the Set
// code when it can be set too), a stored setting through its word or record.
int32_t compileQuery(Compiler& c, const ConfigVariable& variable) {
  if (has(variable, kAccessNoQuery) || (has(variable, kAccessRuntimeSet) && !has(variable, kAccessRuntimeQuery)))
    refuse(c, "Query");
  nextToken(c);
  if (has(variable, kAccessRuntimeQuery)) {
    emitBuiltin(c, variable.slot + (has(variable, kAccessRuntimeSet) ? 1 : 0));
    return variable.valueType;
  }
  if (variable.valueType != kTypeString) {
    int32_t word = settingWordIndex(variable);
    if (word < 0) emitLoadInt(c, 0);  // the editor dropped the setting: it reads as 0
    else emitOpWithByte(c, QUERYINT, static_cast<uint32_t>(word));
    return variable.valueType;
  }
  bool inArguments = c.calls.inArguments;
  if (inArguments) {
    allocTemp(c, kQueryStrCapacity);
    emitPush(c);
  }
  emitOpWithByte(c, QUERYSTR, static_cast<uint32_t>(stringSettingNumber(variable)));
  if (inArguments) emitOpWithByte(c, STRCOPY, kQueryStrCapacity);
  return kTypeString;
}

// toggle -> name   booleans only; the result is the new value.
int32_t compileToggle(Compiler& c, const ConfigVariable& variable) {
  if (variable.valueType != kTypeTruth) refuse(c, "Toggle");
  nextToken(c);
  int32_t word = settingWordIndex(variable);
  if (word < 0) emitLoadInt(c, 0);  // a dropped setting stays off
  else emitOpWithByte(c, TOGGLE, static_cast<uint32_t>(word));
  return kTypeTruth;
}

// set -> name ',' expression
int32_t compileSet(Compiler& c, const ConfigVariable& variable) {
  if (has(variable, kAccessNoSet) || (has(variable, kAccessRuntimeQuery) && !has(variable, kAccessRuntimeSet)))
    refuse(c, "Set");
  nextToken(c);
  expectComma(c);
  if (has(variable, kAccessRuntimeSet)) {
    compileNumericExpression(c);
    emitOp(c, PUSHLONG);
    emitBuiltin(c, variable.slot);
  } else if (variable.valueType != kTypeString) {
    compileNumericExpression(c);
    int32_t word = settingWordIndex(variable);
    if (word >= 0) emitOpWithByte(c, SETINT, static_cast<uint32_t>(word));  // a dropped setting keeps nothing
  } else {
    compileStringValue(c);
    emitOpWithByte(c, SETSTR, static_cast<uint32_t>(stringSettingNumber(variable)));
  }
  return variable.valueType;
}

}  // namespace

const ConfigVariable& findSettingVariable(Compiler& c) {
  const ConfigVariable* variable = findConfigVariable(c.token.view(), c.options.siMode);
  if (variable == nullptr) {
    reportAtToken(c, Msg::ConfigVariableExpected);
    finishRun(c);
  }
  if (variable->note != nullptr)
    reportAtToken(c, Msg::NotUsedInWin32, {c.token.view(), variable->note});
  return *variable;
}

int32_t compileConfigAccess(Compiler& c, uint8_t form) {
  const ConfigVariable& variable = findSettingVariable(c);
  switch (form) {
    case kFormQuery: return compileQuery(c, variable);
    case kFormToggle: return compileToggle(c, variable);
    default: return compileSet(c, variable);
  }
}

int32_t compileIndexedConfigAccess(Compiler& c, uint8_t form) {
  int offset = form - kFormQueryInt;  // QueryInt, QueryStr, SetInt, SetStr, ToggleInt
  compileNumericExpression(c);
  emitOp(c, PUSHLONG);
  if (form == kFormQueryInt + 2) {
    expectComma(c);
    compileNumericExpression(c);
  } else if (form == kFormQueryInt + 3) {
    expectComma(c);
    compileStringValue(c);
  }
  emitBuiltin(c, kCodeQueryInt + offset);
  return offset == 1 || offset == 3 ? kTypeString : kTypeInteger;
}

int32_t compileConfigIndex(Compiler& c, int keyword) {
  nextToken(c);
  expectLParen(c);
  const ConfigVariable& variable = findSettingVariable(c);
  int32_t number = 0;
  if (keyword == TK_CFGSTR) {
    number = stringSettingNumber(variable);
    if (number < 0) reportAtToken(c, Msg::InvalidConfigString);
  } else if (!has(variable, kRuntimeBits) || variable.slot == kNoSlot) {
    number = settingWordIndex(variable) >= 0 ? settingWordIndex(variable) : kNoIntSetting;
  } else if (equalsNoCase(variable.name, "StartupVideoMode")) {
    number = kStartupVideoModeNumber;
  } else {
    reportAtToken(c, Msg::InvalidConfigType);
  }
  nextToken(c);
  expectRParen(c);
  return number;
}

}  // namespace orc
