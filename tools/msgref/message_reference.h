#pragma once
// The numbered-message reference (docs/messages.md), generated from the
// message table and the causes and fixes of message_help.def.
#include <string>
#include <string_view>

namespace orc::msgref {

// The printed code of a message number: 00nn, 1nnn or 2nnn.
std::string printedCode(int number);
// The whole Markdown page.
std::string messageReference();
// The cause and fix of a message by name; empty views when it has none.
struct MessageHelp {
  std::string_view name;
  std::string_view cause;
  std::string_view fix;
};
MessageHelp messageHelp(std::string_view name);

}  // namespace orc::msgref
