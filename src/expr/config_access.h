#pragma once
// Macro code that reaches the editor's configuration variables: Query,
// Toggle and Set of a variable by name, the run-time forms QueryInt,
// QueryStr, SetInt, SetStr and ToggleInt that take a setting's number, and
// the numbers themselves, cfgint(Name) and cfgstr(Name). A stored setting
// is reached by its word or string record (QUERYINT, SETINT, TOGGLE,
// QUERYSTR, SETSTR); a run-time value through its command code.
#include <cstdint>

#include "symbols/builtin_tables.h"

namespace orc {

struct Compiler;

// The configuration variable the current token names (else the fatal 336
// "configuration variable expected"); a variable the editor no longer uses
// is warned about (108). The token stays current.
const ConfigVariable& findSettingVariable(Compiler& c);

// configAccess -> Query '(' name ')' | Toggle '(' name ')' | Set '(' name ',' expression ')'
// Form 2, 3 or 4 of a built-in call, with the current token after '(';
// the caller reads the ')'. Returns the result type.
int32_t compileConfigAccess(Compiler& c, uint8_t form);

// indexedAccess -> number [',' expression]   forms 5 to 9 (QueryInt,
// QueryStr, SetInt, SetStr, ToggleInt). Returns the result type.
int32_t compileIndexedConfigAccess(Compiler& c, uint8_t form);

// configIndex -> (cfgint | cfgstr) '(' name ')'   with the keyword current.
// Returns the setting's number, which the caller makes an integer constant.
int32_t compileConfigIndex(Compiler& c, int keyword);

// The number cfgint gives a variable that no longer has a word: one past the
// last word, as the dropped string settings get one past the last record.
inline constexpr int32_t kNoIntSetting = kSettingsWordCount;

}  // namespace orc
