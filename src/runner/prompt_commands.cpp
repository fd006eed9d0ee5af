// The simulated prompts and keys, answered from the run's script: Ask and
// its kin, YesNo, the message boxes, GetKey and KeyPressed.
#include <cctype>
#include <vector>

#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc::simulated {
namespace {

bool isEscape(const ScriptItem& item) { return scriptKeyIs(item, "Escape"); }

// Ask, AskNumeric, AskPopWin, AskFilename: the answer goes into the
// variable (argument `variable`) and the result is 1; <Escape> leaves the
// variable as it was and gives 0; <Enter> takes the text it held.
void answerInto(Machine& m, BuiltinCall& c, size_t variable, std::string_view asker) {
  const ScriptItem* item = nextScripted(m, asker);
  if (item == nullptr) return;
  if (isEscape(*item)) {
    m.acc = 0;
    return;
  }
  if (item->isKey && !scriptKeyIs(*item, "Enter"))
    return raiseFault(m, std::string(asker) + " was answered with the key " + item->text);
  if (!item->isKey) storeStringArgument(m, c, variable, item->text);
  m.acc = 1;
}

// A choice among buttons: an answer's first letter (Yes, No, Cancel), a
// number, or <Escape> for cancel.
int32_t choice(Machine& m, std::string_view asker) {
  const ScriptItem* item = nextScripted(m, asker);
  if (item == nullptr || isEscape(*item)) return 0;
  if (item->isKey) return scriptKeyIs(*item, "Enter") ? 1 : 0;
  if (!item->text.empty() && std::isdigit(static_cast<unsigned char>(item->text[0])))
    return static_cast<int32_t>(std::stol(item->text.substr(0, 6)));
  switch (item->text.empty() ? 'y' : std::tolower(static_cast<unsigned char>(item->text[0]))) {
    case 'y': return 1;
    case 'n': return 2;
    default: return 0;
  }
}

}  // namespace

void ask(Machine& m, BuiltinCall& c) { answerInto(m, c, 1, builtinNameOfCall(c)); }
void askFilename(Machine& m, BuiltinCall& c) { answerInto(m, c, 1, "AskFilename"); }

void yesNo(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(choice(m, "YesNo")); }

// MsgBox(title, text [, buttons]): the text is printed as a message; with
// only an OK button (buttons 0) it takes no answer and gives 1, else the
// answer chosen (YesNo's values).
void msgBox(Machine& m, BuiltinCall& c) {
  printText(m, textArgument(m, c, 1) + "\n");
  m.acc = c.number(2) == 0 ? 1 : static_cast<uint32_t>(choice(m, "MsgBox"));
}
// MsgBoxEx(title, text, buttons): the number of the button chosen.
void msgBoxEx(Machine& m, BuiltinCall& c) {
  printText(m, textArgument(m, c, 1) + "\n");
  m.acc = static_cast<uint32_t>(choice(m, "MsgBoxEx"));
}

void getKey(Machine& m, BuiltinCall&) {
  const ScriptItem* item = nextScripted(m, "GetKey");
  if (item == nullptr) return;
  if (!item->isKey && item->text.size() != 1) return raiseFault(m, "GetKey was answered with the text \"" + item->text + "\"");
  m.acc = item->isKey ? item->key : static_cast<uint8_t>(item->text[0]);
}

// Enable(keydef) and Disable(keydef): the table's keys take precedence
// over the source's own while it is enabled (the last enabled first).
void enable(Machine& m, BuiltinCall& c) {
  uint32_t table = static_cast<uint32_t>(c.number(0)) & 0xFFFF;
  std::erase(m.enabledKeyTables, table);
  m.enabledKeyTables.push_back(table);
  m.acc = 1;
}
void disable(Machine& m, BuiltinCall& c) {
  std::erase(m.enabledKeyTables, static_cast<uint32_t>(c.number(0)) & 0xFFFF);
}

void keyPressed(Machine& m, BuiltinCall&) { m.acc = m.scriptNext < m.script.size() && m.script[m.scriptNext].isKey; }

}  // namespace orc::simulated
