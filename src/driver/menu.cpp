#include "driver/menu.h"

#include "compiler.h"
#include "diag/prompts.h"
#include "driver/command_line.h"
#include "platform/paths.h"

namespace orc {
namespace {

constexpr size_t kChoiceSize = 10;
constexpr const char* kMenuLines[] = {
    "B - Burnin/Configure editor",
    "C - Compile stand-alone Macro",
    "? - Show command-line parameters",
    "",
};

// The editor executable a burn-in goes to: the name typed, or the shown default.
void askEditorName(Compiler& c) {
  std::string& editor = c.names.editorName;
  completeFileName(c, editor, "kvw32", ".exe", true);
  promptFileName(c, "Filename of The Korvane Editor:  ", editor);
  completeFileName(c, editor, "kvw32", ".exe", true);
}

}  // namespace

void runMenu(Compiler& c) {
  for (;;) {
    for (const char* line : kMenuLines) printLine(c, line);
    // Without prompting the menu answers itself with the usage text.
    std::string answer = "?";
    if (!c.options.noPrompt && promptLine(c, "Choice: ", answer, kChoiceSize) == 0) finishRun(c);
    printLine(c, "");
    switch (lowerAnsi(static_cast<unsigned char>(answer[0]))) {
      case '?':
        c.options.showSyntax = true;
        printUsage(c);
        finishRun(c);
      case 'c':
        if (!promptFileName(c, "Name of source file to compile: ", c.names.sourceName)) finishRun(c);
        return;
      case 'b':
        c.options.burnIn = true;
        if (!promptFileName(c, "Filename of interface file: ", c.names.sourceName)) finishRun(c);
        askEditorName(c);
        return;
      default:
        break;  // shown again
    }
  }
}

}  // namespace orc
