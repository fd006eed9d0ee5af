#pragma once
// The configuration section, `config` ... `endconfig`: each line gives a
// configuration variable a constant value, stored in the settings that the
// compiled macro file carries as its header and that burn-in writes into the
// editor.
#include <cstdint>

#include "format/settings.h"

namespace orc {

struct Compiler;

// What the configuration sections of a source leave behind. Every compile
// starts from the default settings; several sections change them in order.
struct ConfigState {
  SettingsImage settings = kDefaultSettings;
  bool hasConfigSection = false;  // the compiled file then carries the whole area
};

// configSection -> config { constant-declaration | directive | setting } endconfig
// With `config` current; returns with the token after `endconfig` current.
void compileConfigSection(Compiler& c);

// setting -> name '=' constant
void compileSetting(Compiler& c);

}  // namespace orc
