#include "diag/run_files.h"

#include "diag/run_state.h"

namespace orc {

void closeAllFiles(RunState& c) {
  // A failure here is reported but must not stop the other slots closing.
  // A closed slot may still be marked: an output's work file waiting for its
  // rename.
  for (int slot = c.files.fileTop; slot >= 0; --slot) {
    FileSlot& s = c.files.slots[slot];
    if (s.isOpen) c.platform.closeFile(s.handle);
    s.isOpen = false;
    if (s.eraseOnClose && c.platform.eraseFile(s.name) != EraseResult::erased)
      c.platform.eraseFile(s.name);
    s.eraseOnClose = false;
  }
}

namespace {

// Erases an output name that must not stay; false when the erase failed. A
// name that is no regular file (a FIFO, a device) is left alone, and one
// that names nothing needs no erase.
bool eraseStaleOutput(RunState& c, const std::string& name) {
  OutputPlace place;
  if (name.empty() || !c.platform.placeOutput(name, place) || place.permissions < 0) return true;
  return c.platform.eraseFile(name) != EraseResult::failed;
}

}  // namespace

int closeRun(RunState& c) {
  DiagState& d = c.diag;
  if (!d.finished) {
    d.finished = true;
    closeAllFiles(c);
    bool sourceOpened = c.files.mainSourceSlot != -1 || !d.sourceNames.empty();
    // The map stays after ordinary errors, not after a fatal one (an older
    // map of that name included).
    if (d.endedEarly && c.files.mapBegun && !eraseStaleOutput(c, c.names.mapName))
      printMessageLine(c, Msg::ErrorErasingFile, {c.names.mapName});
    if (sourceOpened && !c.options.burnIn && d.exitSeverity == 2) {
      // After a failed compile no compiled macro file of that name remains,
      // nor binding files (the ".c" is the output, the ".h" beside it), nor
      // a dependency file:
      // neither old ones nor ones this run completed before a later fatal
      // error (a failed close of the map).
      for (const std::string* name : {&c.names.outputName, &c.names.headerName, &c.names.depfileName}) {
        if (eraseStaleOutput(c, *name)) continue;
        printMessageLine(c, Msg::ErrorErasingFile, {*name});
      }
    }
    if (d.lineOpen) {
      d.lineOpen = false;
      if (!machineDiagnostics(c)) c.platform.writeConsole("\n");
    }
    c.platform.flushConsole();
  }
  // --warning-exit-code=0: a run whose worst message is a warning succeeds.
  if (d.exitSeverity == 1 && c.options.warningsExitZero) return 0;
  return d.exitSeverity;
}

}  // namespace orc
