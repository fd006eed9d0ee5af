#include "msgref/message_reference.h"

#include "diag/messages.h"

namespace orc::msgref {
namespace {

constexpr MessageHelp kHelp[] = {
#define MESSAGE_HELP(name, cause, fix) {#name, cause, fix},
#include "msgref/message_help.def"
#undef MESSAGE_HELP
};

struct Switch {
  std::string_view name;
  int number;
};
constexpr Switch kSwitches[] = {
#define MESSAGE(number, name, messageClass, text)
#define WARNING_SWITCH(name, number) {#name, number},
#include "diag/messages.def"
#undef MESSAGE
#undef WARNING_SWITCH
};

constexpr std::string_view kClassNames[] = {"note", "warning", "error", "fatal error"};

// A table cell: line ends shown as spaces, '|' escaped.
std::string cell(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (ch == '|') {
      out += "\\|";
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

}  // namespace

std::string printedCode(int number) {
  int code = number < 100 ? number : number < 200 ? 1000 + number : 2000 + number;
  std::string digits = std::to_string(code);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

MessageHelp messageHelp(std::string_view name) {
  for (const MessageHelp& help : kHelp)
    if (help.name == name) return help;
  return {name, {}, {}};
}

std::string messageReference() {
  std::string out =
      "# Messages\n\n"
      "Every numbered message of `orc32`, in the order of its number (generated from the\n"
      "compiler's message table by `msgref`; do not edit by hand). The code is what a\n"
      "message line shows: notes 00nn, warnings 1nnn, errors and fatal errors 2nnn. A\n"
      "fatal error ends the compile at once; after an error the compile goes on, but no\n"
      "compiled macro file is written. Notes and warnings can be switched off in a source\n"
      "with `#warning Name 0` (the names are listed at the end). `%s` and `%d` stand for\n"
      "the name or number the message fills in.\n\n"
      "| code | severity | text | cause | fix |\n"
      "|---|---|---|---|---|\n";
  for (const MessageRecord& record : kMessages) {
    MessageHelp help = messageHelp(record.name);
    out += "| " + printedCode(record.number) + " | " + std::string(kClassNames[static_cast<int>(record.messageClass)]);
    out += " | `" + cell(record.text) + "` | " + cell(help.cause) + " | " + cell(help.fix) + " |\n";
  }
  out += "\n## Switches of `#warning`\n\n| name | message |\n|---|---|\n";
  for (const Switch& entry : kSwitches)
    out += "| `" + std::string(entry.name) + "` | " + printedCode(entry.number) + " |\n";
  return out;
}

}  // namespace orc::msgref
