// msgref: prints the numbered-message reference (docs/messages.md) to
// standard output.
#include <cstdio>

#include "msgref/message_reference.h"

int main() {
  std::string text = orc::msgref::messageReference();
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
