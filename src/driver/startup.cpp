#include "driver/startup.h"

#include "compiler.h"

namespace orc {

void startRun(Compiler& c) {
  if (!c.platform.stdoutIsTerminal()) c.options.noPrompt = true;
}

void setPredefinedValue(Compiler&, std::string_view, int32_t) {}

void declareOptionConstant(Compiler&, std::string_view, int32_t) {}

}  // namespace orc
