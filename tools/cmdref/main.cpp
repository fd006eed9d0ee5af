// cmdref: prints the built-in command reference (docs/commands.md) to
// standard output.
#include <cstdio>

#include "cmdref/command_reference.h"

int main() {
  std::string text = orc::cmdref::commandReference();
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
