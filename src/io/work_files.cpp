#include "io/work_files.h"

#include <algorithm>

#include "diag/run_state.h"
#include "platform/paths.h"

namespace orc {
namespace {

// Work-file names: the prefix and suffix tell them from every other file,
// the process number and a count of the run make them its own.
constexpr std::string_view kWorkPrefix = ".orc32-";
constexpr std::string_view kWorkSuffix = ".tmp";
// Names tried when a killed run of the same process number left the first.
constexpr int kWorkNameAttempts = 16;

bool listed(const std::vector<std::string>& folders, const std::string& folder) {
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// Removes the work files of killed runs from `folder`, once a run: a run
// that is still writing holds the lock of its own.
void clearFolder(RunState& c, const std::string& folder) {
  FileTable& t = c.files;
  if (listed(t.clearedFolders, folder)) return;
  t.clearedFolders.push_back(folder);
  c.platform.removeAbandonedFiles(folder, kWorkPrefix, kWorkSuffix);
}

std::string nextWorkName(RunState& c, const std::string& folder) {
  std::string name = folder;
  name += kWorkPrefix;
  FileTable& t = c.files;
  if (t.workProcess == 0) t.workProcess = c.platform.processId();  // asked once a run
  name += std::to_string(t.workProcess);
  name += '-';
  name += std::to_string(++t.workFiles);
  name += kWorkSuffix;
  return name;
}

// A new locked work file in `folder`, or -1.
int createWorkFile(RunState& c, const std::string& folder, int permissions, std::string& name) {
  for (int attempt = 0; attempt < kWorkNameAttempts; ++attempt) {
    name = nextWorkName(c, folder);
    bool nameTaken = false;
    int handle = c.platform.createWorkFile(name, permissions, nameTaken);
    if (handle >= 0 || !nameTaken) return handle;
  }
  return -1;
}

// Removes a work file that will not be used, trying once more after a failure.
void dropWorkFile(RunState& c, const std::string& path) {
  if (c.platform.eraseFile(path) == EraseResult::failed) c.platform.eraseFile(path);
}

}  // namespace

int beginOutput(RunState& c, const std::string& target, Msg failure, int slot) {
  FileTable& t = c.files;
  if (slot < 0 && t.fileTop >= kFileSlots - 1) {
    reportHere(c, Msg::TooManyFilesOpen);  // returns while burning in
    return -1;
  }
  OutputPlace place;
  std::string name;
  int handle = -1;
  if (c.platform.placeOutput(target, place)) {
    std::string folder = place.path.substr(0, fileNamePos(place.path));
    clearFolder(c, folder);
    handle = createWorkFile(c, folder, place.permissions, name);
  }
  if (handle < 0) {
    reportHere(c, failure, {target});
    return -1;
  }
  if (slot < 0) slot = ++t.fileTop;
  t.slots[static_cast<size_t>(slot)] = FileSlot{std::move(name), true, handle, true, std::move(place.path)};
  return slot;
}

bool commitOutput(RunState& c, int slot) {
  if (slot < 0 || slot >= kFileSlots) {
    reportHere(c, Msg::InvalidFileHandle);
    return false;
  }
  FileSlot& s = c.files.slots[static_cast<size_t>(slot)];
  // Every step is taken before any report: a report may end the run, and the
  // work file must be gone by then.
  // Until the rename the work file stays marked: should memory run out on
  // the way, the run's end erases it. It is renamed while still open, so
  // still locked: a run writing into the same folder takes a closed,
  // unlocked work file for one a killed run left, and removes it.
  bool synced = s.isOpen && c.platform.syncFile(s.handle);
  bool renamed = synced && c.platform.renameFile(s.name, s.target);
  bool closed = s.isOpen && c.platform.closeFile(s.handle);
  s.isOpen = false;
  s.handle = -1;
  if (renamed) s.eraseOnClose = false;
  renamed = renamed && closed;
  if (renamed) {
    std::string folder = s.target.substr(0, fileNamePos(s.target));
    if (!listed(c.files.unsyncedFolders, folder)) c.files.unsyncedFolders.push_back(std::move(folder));
    return true;
  }
  dropWorkFile(c, s.name);
  s.eraseOnClose = false;
  if (!synced) reportHere(c, Msg::ErrorWritingFile, {s.target});
  else if (!closed) reportHere(c, Msg::ErrorClosingFile, {s.target});
  else reportHere(c, Msg::ErrorRenaming, {s.name, s.target});
  return false;
}

bool syncOutputFolders(RunState& c) {
  std::vector<std::string> folders;
  folders.swap(c.files.unsyncedFolders);
  bool synced = true;
  for (const std::string& folder : folders) {
    if (c.platform.syncFolder(folder)) continue;
    synced = false;
    reportHere(c, Msg::ErrorWritingFile, {folder});  // returns while burning in
  }
  return synced;
}

}  // namespace orc
