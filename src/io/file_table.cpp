#include "io/file_table.h"

#include "diag/run_state.h"
#include "io/file_names.h"
#include "platform/paths.h"
#include "io/work_files.h"

namespace orc {
namespace {

// Selects only the message for a failed open and whether it carries a source position; reading or
// writing is decided by the mode character.
enum class OpenKind { open, openHere, create };

// Takes the next slot and opens `path` in it; failures are reported as the
// kind of open asks.
int openInNextSlot(RunState& c, const std::string& path, char mode, OpenKind kind, int file, int line,
                   int column) {
  FileTable& t = c.files;
  if (t.fileTop >= kFileSlots - 1) {
    // Fatal, except while burning in, where the report returns: the table
    // refuses the eleventh slot itself and the open fails.
    reportHere(c, Msg::TooManyFilesOpen);
    return -1;
  }
  int slot = ++t.fileTop;
  t.slots[slot] = FileSlot{};
  int handle = c.platform.openFile(path, mode);
  t.slots[slot].handle = handle;
  if (handle >= 0) {
    t.slots[slot].name = path;
    t.slots[slot].isOpen = true;
    return slot;
  }
  if (kind == OpenKind::create) {
    reportHere(c, Msg::ErrorCreatingFile, {path});
  } else if (kind == OpenKind::openHere) {
    reportHere(c, Msg::ErrorOpeningFile, {path});
  } else {
    reportMessage(c, Msg::ErrorOpeningFile, file, line, column, {path});
  }
  return -1;
}

bool validSlot(RunState& c, int slot) {
  if (slot >= 0 && slot < kFileSlots) return true;
  reportHere(c, Msg::InvalidFileHandle);
  return false;
}

}  // namespace

int openFile(RunState& c, const std::string& path, char mode, int file, int line, int column) {
  return openInNextSlot(c, path, mode, OpenKind::open, file, line, column);
}

int openFileHere(RunState& c, const std::string& path, char mode) {
  return openInNextSlot(c, path, mode, OpenKind::openHere, 0, 0, 0);
}

int createFile(RunState& c, const std::string& path, char mode) {
  return openInNextSlot(c, path, mode, OpenKind::create, 0, 0, 0);
}

// The name the compile's outputs are named after (its folder and stem
// count): the --output file, the source's name in --output-dir, or the
// source itself. The folder of the first two is made when missing.
static std::string outputBase(RunState& c) {
  FileNames& n = c.names;
  std::string folder = n.outputChosen ? n.outputName.substr(0, fileNamePos(n.outputName)) : n.outputDir;
  if (!folder.empty() && !c.platform.makeDirectory(folder)) reportHere(c, Msg::ErrorCreatingFolder, {folder});
  if (n.outputChosen) return n.outputName;
  if (n.outputDir.empty()) return n.sourceName;
  std::string base = n.outputDir;
  if (!isSeparator(base.back())) base += '/';
  base += fileNamePart(n.sourceName);
  return base;
}

void completeOutputNames(RunState& c) {
  FileNames& n = c.names;
  const char* extension = c.options.bindOutput ? ".c" : ".mac";
  std::string base = outputBase(c);
  completeFileName(c, n.outputName, base, extension, !n.outputChosen, NameUse::write);
  if (c.options.bindOutput) completeFileName(c, n.headerName, n.outputName, ".h", true, NameUse::write);
  n.outputNamesComplete = true;
}

void openCompiledFile(RunState& c) {
  FileNames& n = c.names;
  if (!n.outputNamesComplete) completeOutputNames(c);
  c.files.compiledSlot = beginOutput(c, n.outputName, Msg::ErrorOpeningFile);
  printProgressLine(c, formatMessage("Writing output to file '%s'", {n.outputName}));
}

void createMapFile(RunState& c) {
  if (!c.options.makeMap) return;
  // The map follows the compiled file when an output option placed it.
  const FileNames& n = c.names;
  const std::string& base = n.outputChosen || !n.outputDir.empty() ? n.outputName : n.sourceName;
  completeFileName(c, c.names.mapName, base, ".map", false, NameUse::write);
  c.files.slots[0] = FileSlot{};
  c.files.mapSlot = beginOutput(c, c.names.mapName, Msg::ErrorCreatingFile, 0);
  c.files.mapBegun = c.files.mapSlot == 0;
}

// Closes the slot's handle and marks the slot closed; false when the close
// failed.
static bool releaseHandle(RunState& c, FileSlot& s) {
  s.isOpen = false;
  bool closed = c.platform.closeFile(s.handle);
  s.handle = -1;
  return closed;
}

bool closeFile(RunState& c, int slot) {
  if (!validSlot(c, slot)) return false;
  FileSlot& s = c.files.slots[slot];
  if (!s.isOpen) return true;
  bool closed = releaseHandle(c, s);
  // A marked file goes before a failed close is reported: the report may
  // end the run, and the slot is closed already.
  bool ok = true;
  if (s.eraseOnClose && c.platform.eraseFile(s.name) != EraseResult::erased) {
    s.eraseOnClose = false;
    if (c.platform.eraseFile(s.name) != EraseResult::erased) {
      reportHere(c, Msg::ErrorErasingFile, {s.name});
      ok = false;
    }
  }
  s.eraseOnClose = false;
  if (!closed) reportHere(c, Msg::ErrorClosingFile, {shownName(s)});
  return ok && closed;
}

bool writeFile(RunState& c, int slot, const uint8_t* data, size_t length) {
  if (!validSlot(c, slot)) return false;
  if (length == 0) return true;
  FileSlot& s = c.files.slots[slot];
  long written = s.isOpen ? c.platform.writeFile(s.handle, data, length) : -1;
  if (written < 0) {
    reportHere(c, Msg::ErrorWritingFile, {shownName(s)});
    return false;
  }
  if (static_cast<size_t>(written) < length) {
    reportHere(c, Msg::DiskFull);
    return false;
  }
  return true;
}

bool writeMapText(RunState& c, std::string_view text) {
  return writeFile(c, c.files.mapSlot, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool eraseFile(RunState& c, const std::string& path) {
  if (c.platform.eraseFile(path) == EraseResult::erased) return true;
  reportHere(c, Msg::ErrorErasingFile, {path});
  return false;
}

bool renameSlotFile(RunState& c, int fromSlot, int toSlot) {
  if (!validSlot(c, fromSlot) || !validSlot(c, toSlot)) return false;
  const std::string& from = c.files.slots[fromSlot].name;
  const std::string& to = c.files.slots[toSlot].name;
  if (c.platform.renameFile(from, to)) return true;
  reportHere(c, Msg::ErrorRenaming, {from, to});
  return false;
}

long fileSizeOf(RunState& c, int slot) {
  if (!validSlot(c, slot)) return -1;
  FileSlot& s = c.files.slots[slot];
  long size = s.isOpen ? c.platform.fileSize(s.handle) : -1;
  if (size < 0 || c.platform.seekFile(s.handle, 0) != 0) {
    reportHere(c, Msg::SeekError, {s.name});
    return -1;
  }
  return size;
}

bool readWhole(RunState& c, int slot, uint8_t* data, size_t length) {
  if (!validSlot(c, slot)) return false;
  FileSlot& s = c.files.slots[slot];
  size_t done = 0;
  while (s.isOpen && done < length) {
    long got = c.platform.readFile(s.handle, data + done, length - done);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  if (done == length) return true;
  reportHere(c, Msg::ErrorReadingFile, {s.name});
  return false;
}

}  // namespace orc
