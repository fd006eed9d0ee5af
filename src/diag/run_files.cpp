#include "diag/run_files.h"

#include "diag/run_state.h"

namespace orc {

void closeAllFiles(RunState& c) {
  // A failure here is reported but must not stop the other slots closing.
  for (int slot = c.files.fileTop; slot >= 0; --slot) {
    FileSlot& s = c.files.slots[slot];
    if (!s.isOpen) continue;
    s.isOpen = false;
    c.platform.closeFile(s.handle);
    if (s.eraseOnClose && c.platform.eraseFile(s.name) != EraseResult::erased)
      c.platform.eraseFile(s.name);
    s.eraseOnClose = false;
  }
}

int closeRun(RunState& c) {
  DiagState& d = c.diag;
  if (!d.finished) {
    d.finished = true;
    closeAllFiles(c);
    bool sourceOpened = c.files.mainSourceSlot != -1 || !d.sourceNames.empty();
    // The map stays after ordinary errors, not after a fatal one (an older
    // map of that name included).
    if (d.endedEarly && c.files.mapBegun && c.platform.eraseFile(c.names.mapName) == EraseResult::failed)
      printMessageLine(c, Msg::ErrorErasingFile, {c.names.mapName});
    if (sourceOpened && !c.options.burnIn && d.exitSeverity == 2) {
      // After a failed compile no compiled macro file of that name remains,
      // nor binding files (the ".c" is the output, the ".h" beside it):
      // neither old ones nor ones this run completed before a later fatal
      // error (a failed close of the map).
      for (const std::string* name : {&c.names.outputName, &c.names.headerName}) {
        if (name->empty() || c.platform.eraseFile(*name) != EraseResult::failed) continue;
        printMessageLine(c, Msg::ErrorErasingFile, {*name});
      }
    }
    if (d.lineOpen) {
      d.lineOpen = false;
      if (!machineDiagnostics(c)) c.platform.writeConsole("\n");
    }
    c.platform.flushConsole();
  }
  return d.exitSeverity;
}

}  // namespace orc
