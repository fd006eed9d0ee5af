#include "sections/config_section.h"

#include <array>
#include <string>
#include <string_view>

#include "expr/config_access.h"
#include "expr/expressions.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "parse/declarations.h"
#include "platform/paths.h"
#include "symbols/builtin_tables.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

constexpr int32_t kBooleanMaximum = 1;

// The words a MouseBlockType line may start with; the editor numbers the
// block types 0 to 3 while the constants are the bits 1, 2, 4 and 8.
constexpr std::array<std::string_view, 4> kMouseBlockWords = {"_INCLUSIVE_", "_NON_INCLUSIVE_", "_LINE_",
                                                              "_COLUMN_"};

// The setting's block type: one of the four words, its bit turned into 0..3.
int32_t readMouseBlockType(Compiler& c) {
  bool known = false;
  for (std::string_view word : kMouseBlockWords) known = known || equalsNoCase(c.token.view(), word);
  if (!known) reportAtToken(c, Msg::UnrecognizedMouseBlockType);
  SourcePosition at = tokenPosition(c);
  switch (compileConstantInt(c)) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: reportAtPosition(c, Msg::UnrecognizedMouseBlockType, at); return 0;
  }
}

// A value outside the setting's range is reported with the range, and kept.
void checkRange(Compiler& c, const ConfigVariable& variable, int32_t word, int32_t value, SourcePosition at) {
  int32_t minimum = 0;
  int32_t maximum = kBooleanMaximum;
  if (variable.valueType != kTypeTruth) {
    if (word < 0 || !kIntSettings[static_cast<size_t>(word)].hasRange) return;
    minimum = kIntSettings[static_cast<size_t>(word)].minimum;
    maximum = kIntSettings[static_cast<size_t>(word)].maximum;
  }
  if (value >= minimum && value <= maximum) return;
  reportAtPosition(c, Msg::ValueOutOfRange, at);
  // Whole 32-bit numbers: a maximum of 65535 must not read as -1.
  printText(c, formatMessage("min %ld  max %ld  actual %ld\n", {minimum, maximum, value}));
}

// integerSetting -> constant   stored as the low 16 bits of its word.
void compileIntegerSetting(Compiler& c, const ConfigVariable& variable) {
  int32_t word = settingWordIndex(variable);
  SourcePosition at = tokenPosition(c);
  bool mouseBlock = equalsNoCase(variable.name, "MouseBlockType");
  int32_t value = mouseBlock ? readMouseBlockType(c) : compileConstantInt(c);
  checkRange(c, variable, word, value, at);
  if (word >= 0) storeIntSetting(c.config.settings, static_cast<size_t>(word), static_cast<uint16_t>(value));
}

// The text as the record keeps it: cut to the capacity (105), a key-file
// path ending in a separator, the extension list in lower case.
std::string settingText(Compiler& c, const ConfigVariable& variable, size_t record, std::string text,
                        SourcePosition at) {
  size_t capacity = static_cast<size_t>(kStringSettings[record].capacity);
  if (text.size() > capacity) {
    reportAtPosition(c, Msg::StringTruncated, at);
    text.resize(capacity);
  }
  bool endsInSeparator = !text.empty() && (text.back() == '/' || text.back() == '\\');
  if (equalsNoCase(variable.name, "KbdPath") && !text.empty() && !endsInSeparator && text.size() < capacity)
    text += '\\';
  if (equalsNoCase(variable.name, "DefaultExt"))
    for (char& ch : text) ch = static_cast<char>(lowerAnsi(static_cast<unsigned char>(ch)));
  return text;
}

// stringSetting -> constant-string
void compileStringSetting(Compiler& c, const ConfigVariable& variable) {
  SourcePosition at = tokenPosition(c);
  std::string text;
  readConstantString(c, text);
  int32_t record = stringSettingNumber(variable);
  if (record < 0 || record >= kStringSettingCount) return;  // the editor dropped this setting
  text = settingText(c, variable, static_cast<size_t>(record), std::move(text), at);
  storeStringSetting(c.config.settings, static_cast<size_t>(record), text);
}

// StartupVideoMode is 32 bits wide: the high half in word 73, the low in 74.
void compileVideoModeSetting(Compiler& c) {
  uint32_t value = static_cast<uint32_t>(compileConstantInt(c));
  storeIntSetting(c.config.settings, kStartupVideoModeWord, static_cast<uint16_t>(value >> 16));
  storeIntSetting(c.config.settings, kStartupVideoModeWord + 1, static_cast<uint16_t>(value & 0xFFFFu));
}

}  // namespace

// setting -> name '=' constant
void compileSetting(Compiler& c) {
  const ConfigVariable& variable = findSettingVariable(c);
  bool videoMode = equalsNoCase(variable.name, "StartupVideoMode");
  constexpr uint16_t kNotInSection = kAccessNotInConfig | kAccessRuntimeSet | kAccessRuntimeQuery;
  if (!videoMode && (variable.access & kNotInSection) != 0)
    reportAtToken(c, Msg::NotSettableInConfig);
  nextToken(c);
  expectAssign(c);
  if (videoMode) {
    compileVideoModeSetting(c);
  } else if (variable.valueType == kTypeTruth || variable.valueType == kTypeInteger) {
    compileIntegerSetting(c, variable);
  } else if (variable.valueType == kTypeString) {
    compileStringSetting(c, variable);
  } else {
    reportAtToken(c, Msg::InvalidConfigType);
  }
}

// configSection -> config { constant-declaration | directive | setting } endconfig
void compileConfigSection(Compiler& c) {
  c.config.hasConfigSection = true;
  if (c.options.siMode && c.options.noConfigHeader) {
    c.config.hasConfigSection = false;
  } else if (c.code.codeLength != 0) {
    reportAtToken(c, Msg::DeclarationsBeforeConfig);
  }
  nextToken(c);
  c.symbols.compileContext = CompileContext::config;  // the section's constants are local
  printText(c, ".");
  c.diag.lineOpen = true;
  while (c.token.code != TK_ENDCONFIG) {
    if (c.token.code == TK_CONSTANT) {
      nextToken(c);
      declareConstants(c);
    } else if (c.token.code == TK_HASH) {
      handleDirective(c);
    } else {
      compileSetting(c);
    }
  }
  nextToken(c);
  closeScope(c, false);
}

}  // namespace orc
