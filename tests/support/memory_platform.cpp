/*
 * Keeps files, consoles and child processes in plain containers, so that a run can be repeated and
 * broken at a chosen call. A file operation typically lets step count the call and perhaps stop
 * the run, finds the stored spelling of the path, asks fails about planned faults, and only then
 * changes the maps. Handles name their file by path, so reads and writes look it up anew. Captured
 * children do not really run: they wait in a list and end by simulated ticks.
 */
#include "support/memory_platform.h"

#include <algorithm>

#include "platform/paths.h"

namespace orc {

// The base is the same path that currentDirectory_ starts with; the two have to change together.
std::string MemoryPlatform::key(const std::string& path) const { return makeFullPath(path, "/work"); }

// The stored spelling of a path, found without regard to case as on the
// file system the sources come from.
std::string MemoryPlatform::resolve(const std::string& path) const {
  // An exact match wins, so names that differ only in case can both be stored and found. Otherwise
  // the first match in sorted order is taken, files before directories. Without a match the path
  // comes back as asked, and a new file gets that spelling.
  std::string full = key(path);
  if (files_.count(full) || directories_.count(full)) return full;
  for (const auto& [name, file] : files_)
    if (equalsNoCase(name, full)) return name;
  for (const std::string& name : directories_)
    if (equalsNoCase(name, full)) return name;
  return full;
}

void MemoryPlatform::addFile(const std::string& path, std::string contents, int64_t modified) {
  // Goes by key and not resolve, so a name in other case becomes a second file. An existing entry
  // is replaced whole, which resets its permissions and its unsynced mark.
  files_[key(path)] = File{std::move(contents), modified};
}

bool MemoryPlatform::hasFile(const std::string& path) const { return files_.count(resolve(path)) != 0; }

std::string MemoryPlatform::fileContents(const std::string& path) const {
  auto found = files_.find(resolve(path));
  // A missing file and an empty one give the same result; hasFile tells them apart.
  return found == files_.end() ? std::string() : found->second.contents;
}

void MemoryPlatform::addDirectory(const std::string& path) { directories_.insert(key(path)); }

std::vector<std::string> MemoryPlatform::fileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  return names;
}

bool MemoryPlatform::fails(Operation operation, const std::string& path) {
  // Calls outside the folder leave before the counter moves, so the numbers in failCall count only
  // calls inside it. The clock has no path and is exempt.
  if (!faultFolder.empty() && operation != Operation::time && path.rfind(faultFolder, 0) != 0) return false;
  // Takes the number before raising it: with failCall at 2, calls 0 and 1 pass and the third
  // fails. The counter also moves when failAlways decides.
  int call = calls[operation]++;
  if (failAlways.count(operation)) return true;
  auto planned = failCall.find(operation);
  return planned != failCall.end() && planned->second == call;
}

MemoryPlatform::Handle* MemoryPlatform::findHandle(int handle) {
  // Numbering starts at 3, past the standard streams, so handle 3 is entry 0. Entries are not
  // reused, and a closed handle stays invalid. The returned pointer lasts only until another
  // handle is added.
  size_t index = static_cast<size_t>(handle - 3);
  if (handle < 3 || index >= handles_.size() || !handles_[index].open) return nullptr;
  return &handles_[index];
}

int MemoryPlatform::openHandle(const std::string& full) {
  handles_.push_back(Handle{full, 0, true});
  return static_cast<int>(handles_.size()) + 2;
}

int MemoryPlatform::openFile(const std::string& path, char mode) {
  step();
  std::string full = resolve(path);
  if (fails(Operation::open, full) || failOpen.count(full) || directories_.count(full) || specials_.count(full))
    return -1;
  // Opening for writing empties the file or creates it, and an existing file keeps its permissions
  // and time. Other modes need the file to exist.
  if (mode == 'w') {
    files_[full].contents.clear();
  } else if (!files_.count(full)) {
    return -1;
  }
  return openHandle(full);
}

void MemoryPlatform::step() {
  if (stopped_ || (stopAtCall >= 0 && stepCalls == stopAtCall)) {
    // A killed process does nothing more; its handles and locks are gone.
    stopped_ = true;
    // The files themselves stay as they are, so a test can examine what the stopped run left
    // behind.
    for (Handle& h : handles_) h.open = false;
    locks_.clear();
    throw RunStopped{};
  }
  ++stepCalls;
}

void MemoryPlatform::resume() {
  // Only the stop is cleared. Files, planned faults and the counts in `calls` carry over, and the
  // stopped run's handles stay closed.
  stopped_ = false;
  stopAtCall = -1;
  stepCalls = 0;
}

bool MemoryPlatform::lockedByAnyone(const std::string& full) const {
  return locks_.count(full) != 0 || lockedElsewhere_.count(full) != 0;
}

bool MemoryPlatform::placeOutput(const std::string& path, OutputPlace& place) {
  step();
  std::string full = resolve(path);
  if (fails(Operation::place, full) || directories_.count(full)) return false;
  auto found = files_.find(full);
  place.path = full;
  // -1 says that no file is there yet; createWorkFile takes a negative value as a request for the
  // default permissions.
  place.permissions = found == files_.end() ? -1 : found->second.permissions;
  return true;
}

int MemoryPlatform::createWorkFile(const std::string& path, int permissions, bool& nameTaken) {
  step();
  // The new file gets the spelling asked for, while the test for a taken name disregards case.
  std::string full = key(path);
  nameTaken = files_.count(resolve(path)) != 0 || directories_.count(resolve(path)) != 0;
  size_t cut = fileNamePos(full);
  // Drops the name and its slash but keeps the root's own slash: "/work/a.tmp" gives "/work", and
  // "/a.tmp" gives "/".
  std::string folder = full.substr(0, cut > 1 ? cut - 1 : cut);
  // A taken name is refused before fails is asked, so it does not use up a planned create fault.
  if (nameTaken || fails(Operation::create, full) || failOpen.count(full) || !holdsFolder(folder)) return -1;
  // What may run out of memory comes first, as a system call makes the file
  // or does not: the file itself last.
  handles_.push_back(Handle{full, 0, false});
  int handle = static_cast<int>(handles_.size()) + 2;
  locks_[full] = handle;
  File& created = files_[full];
  if (permissions >= 0) created.permissions = permissions;
  // Usable only from here on: had a step above thrown, findHandle would still refuse the entry.
  handles_.back().open = true;
  return handle;
}

int MemoryPlatform::removeAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  step();
  // The added letter stands in for a file name; once it is removed, the path ends in a slash. An
  // empty folder gives "/work/".
  std::string directory = key(folder + "x");
  directory.pop_back();
  if (fails(Operation::removeAbandoned, directory)) return 0;
  std::vector<std::string> abandoned;
  for (const auto& [path, file] : files_) {
    // The name must begin right where the folder's path ends, which leaves out files in deeper
    // folders.
    if (path.compare(0, directory.size(), directory) != 0 || fileNamePos(path) != directory.size()) continue;
    std::string_view name = std::string_view(path).substr(directory.size());
    // The length test keeps prefix and suffix from overlapping: "abc" starts with "ab" and ends
    // with "bc", but its 3 characters are fewer than 4.
    if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix) &&
        !lockedByAnyone(path))
      abandoned.push_back(path);
  }
  // Erasing inside the loop above would invalidate its iterator, hence the second pass.
  for (const std::string& path : abandoned) {
    files_.erase(path);
    erased.push_back(path);
  }
  return static_cast<int>(abandoned.size());
}

bool MemoryPlatform::syncFolder(const std::string& folder) {
  step();
  std::string directory = key(folder + "x");
  // "/work/x" becomes "/work" and "/x" becomes "/", the form in which renameFile enters folders in
  // unsyncedFolders_.
  directory.resize(directory.size() > 2 ? directory.size() - 2 : 1);  // without the name and its separator
  if (fails(Operation::syncFolder, directory == "/" ? directory : directory + "/")) return false;  // as faultFolder is written
  unsyncedFolders_.erase(directory);
  return true;
}

long MemoryPlatform::readFile(int handle, uint8_t* data, size_t size) {
  step();
  ++readCalls;
  Handle* h = findHandle(handle);
  if (h == nullptr || fails(Operation::read, h->path)) return -1;
  const std::string& contents = files_[h->path].contents;
  // At or past the end the count is 0, an ordinary result, unlike the -1 of a failure.
  size_t count = h->position < contents.size() ? std::min(size, contents.size() - h->position) : 0;
  // fails is asked first, so the call is counted even when there is too little to halve. 5 bytes
  // become 2.
  if (fails(Operation::shortRead, h->path) && count > 1) count /= 2;
  for (size_t i = 0; i < count; ++i) data[i] = static_cast<uint8_t>(contents[h->position + i]);
  h->position += count;
  return static_cast<long>(count);
}

long MemoryPlatform::writeFile(int handle, const uint8_t* data, size_t size) {
  step();
  Handle* h = findHandle(handle);
  if (failWrite || h == nullptr || fails(Operation::write, h->path)) return -1;
  size_t count = size;
  if (shortWriteAfter >= 0) {
    // The limit covers the bytes written through all handles together: at 10 with 8 written, a
    // write of 5 stores 2 and later ones store nothing.
    long room = shortWriteAfter - written_;
    count = room <= 0 ? 0 : std::min(size, static_cast<size_t>(room));
  }
  if (fails(Operation::shortWrite, h->path)) count = size / 2;
  File& file = files_[h->path];
  file.unsynced = true;
  std::string& contents = file.contents;
  // Only ever grows the file. A write after a seek past the end fills the gap with zero bytes.
  if (contents.size() < h->position + count) contents.resize(h->position + count);
  for (size_t i = 0; i < count; ++i) contents[h->position + i] = static_cast<char>(data[i]);
  h->position += count;
  written_ += static_cast<long>(count);
  return static_cast<long>(count);
}

long MemoryPlatform::seekFile(int handle, long offset) {
  step();
  Handle* h = findHandle(handle);
  if (h == nullptr || offset < 0 || fails(Operation::seek, h->path)) return -1;
  h->position = static_cast<size_t>(offset);
  return offset;
}

long MemoryPlatform::fileSize(int handle) {
  step();
  Handle* h = findHandle(handle);
  if (h == nullptr || fails(Operation::seek, h->path)) return -1;
  // Moves the position to the end, so a caller has to seek back before reading. The call also
  // shares the fault counter of seek.
  h->position = files_[h->path].contents.size();
  return static_cast<long>(h->position);
}

bool MemoryPlatform::syncFile(int handle) {
  step();
  Handle* h = findHandle(handle);
  if (h == nullptr || fails(Operation::sync, h->path)) return false;
  files_[h->path].unsynced = false;
  return true;
}

bool MemoryPlatform::closeFile(int handle) {
  step();
  Handle* h = findHandle(handle);
  if (h == nullptr) return false;
  h->open = false;  // a failed close still gives the handle back, as the system does
  auto lock = locks_.find(h->path);
  // Another handle may have the same file open; only the one that holds the lock releases it.
  if (lock != locks_.end() && lock->second == handle) locks_.erase(lock);
  return !fails(Operation::close, h->path);
}

EraseResult MemoryPlatform::eraseFile(const std::string& path) {
  step();
  std::string full = resolve(path);
  // Planned faults come before the test for existence, so they give `failed` even for a missing
  // file.
  if (failErase.count(full) || fails(Operation::erase, full)) return EraseResult::failed;
  if (!files_.erase(full)) return EraseResult::notFound;
  erased.push_back(full);
  return EraseResult::erased;
}

bool MemoryPlatform::renameFile(const std::string& from, const std::string& to) {
  step();
  std::string source = resolve(from);
  if (failRename || !files_.count(source) || fails(Operation::rename, source)) return false;
  // Everything that may run out of memory comes before the first change.
  std::string target = resolve(to);
  size_t cut = fileNamePos(target);
  unsyncedFolders_.insert(target.substr(0, cut > 1 ? cut - 1 : cut));
  // Without this return, a file renamed to itself would be erased below.
  if (target == source) return true;
  // A std::map keeps its references valid on insertion, so both stay good. The move takes
  // permissions, time and the unsynced mark along with the contents.
  File& into = files_[target];
  File& moved = files_[source];
  if (moved.unsynced) ++unsyncedRenames;
  into = std::move(moved);  // an existing file of that name is replaced in one step
  files_.erase(source);
  locks_.erase(source);  // the run renames only closed files
  return true;
}

bool MemoryPlatform::pathExists(const std::string& path) {
  step();
  std::string full = resolve(path);
  return files_.count(full) != 0 || directories_.count(full) != 0 || specials_.count(full) != 0;
}

bool MemoryPlatform::currentTime(LocalTime& utc) {
  // There is no step here, so a run cannot be stopped at a reading of the clock.
  if (fails(Operation::time, "")) return false;
  utc = now;
  return true;
}

int MemoryPlatform::permissions(const std::string& path) const {
  auto found = files_.find(resolve(path));
  return found == files_.end() ? -1 : found->second.permissions;
}

void MemoryPlatform::setPermissions(const std::string& path, int bits) {
  auto found = files_.find(resolve(path));
  if (found != files_.end()) found->second.permissions = bits;
}

bool MemoryPlatform::makeDirectory(const std::string& path) {
  step();
  std::string full = key(path);
  if (files_.count(full) != 0) return false;
  // Adds the parents on the way: "/work/a/b" gives "/work" and "/work/a". The search starts at 1
  // to pass over the root's slash.
  for (size_t cut = full.find('/', 1); cut != std::string::npos; cut = full.find('/', cut + 1))
    if (files_.count(full.substr(0, cut)) != 0) return false;
    else directories_.insert(full.substr(0, cut));
  directories_.insert(full);
  return true;
}

bool MemoryPlatform::isDirectory(const std::string& path) {
  step();
  return directories_.count(resolve(path)) != 0;
}

std::vector<FindEntry> MemoryPlatform::findFiles(const std::string& pattern) {
  step();
  ++folderScans;
  std::string full = key(pattern);
  if (fails(Operation::find, full)) return {};
  size_t cut = fileNamePos(full);
  std::string directory = full.substr(0, cut);
  std::string namePattern = full.substr(cut);
  std::vector<FindEntry> found;
  auto consider = [&](const std::string& path, bool isDirectory, int64_t modified) {
    size_t at = fileNamePos(path);
    // The folder must match as a whole, without regard to case, so subfolders are not searched.
    if (at == 0 || !equalsNoCase(path.substr(0, at), directory)) return;
    std::string name = path.substr(at);
    // The root directory has no name and is left out here.
    if (name.empty() || !wildcardMatch(namePattern, name)) return;
    found.push_back(FindEntry{name, isDirectory, name[0] == '.', false, modified});
  };
  for (const auto& [path, file] : files_) consider(path, false, file.modified);
  for (const std::string& path : directories_) consider(path, true, 0);
  return found;
}

// A folder exists when it was added or holds a file or folder, as the
// folders of a real path do.
bool MemoryPlatform::holdsFolder(const std::string& full) const {
  if (directories_.count(full) != 0) return true;
  std::string prefix = full == "/" ? full : full + "/";
  // Paths are sorted, so if one begins with the prefix, the first one not below it does. The slash
  // in the prefix keeps "/workshop" from counting as inside "/work".
  auto file = files_.lower_bound(prefix);
  if (file != files_.end() && file->first.compare(0, prefix.size(), prefix) == 0) return true;
  auto folder = directories_.lower_bound(prefix);
  return folder != directories_.end() && folder->compare(0, prefix.size(), prefix) == 0;
}

bool MemoryPlatform::findExact(const std::string& path, FindEntry& entry) {
  step();
  // Goes by key and not resolve: the spelling must match in case too, unlike in pathExists.
  std::string full = key(path);
  auto file = files_.find(full);
  bool directory = file == files_.end() && holdsFolder(full);
  bool special = specials_.count(full) != 0;
  if (file == files_.end() && !directory && !special) return false;
  std::string name = full.substr(fileNamePos(full));
  entry = FindEntry{name, directory, !name.empty() && name[0] == '.', false,
                    file == files_.end() ? 0 : file->second.modified, special};
  ++exactLookups;
  // The root fills `entry` but has no name, so it gives false.
  return !name.empty();
}

// Test times are taken as UTC, so results do not depend on the machine.
LocalTime MemoryPlatform::toLocalTime(int64_t modified) {
  ++localTimeCalls;
  // 90061 seconds are 1 day and 3661 seconds, which gives 01:01:01 on 2 January 1970.
  int64_t days = modified / 86400, rest = modified % 86400;
  LocalTime t;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
  // Years are counted from 1 March, which puts the leap day at their end, in eras of 400 years or
  // 146097 days. Day 1 gives z 719469, era 4, doe 135081, yoe 369, doy 307 and mp 10: 2 January.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the counted year before, so 369 + 1600 gains 1 and gives 1970.
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

bool MemoryPlatform::readConsoleLine(std::string& line) {
  if (inputPos_ >= input_.size()) return false;
  line = input_[inputPos_++];
  return true;
}

const char* MemoryPlatform::environment(const char* name) {
  auto found = environmentValues.find(name);
  // The pointer leads into the map and holds only until that entry is changed or removed.
  return found == environmentValues.end() ? nullptr : found->second.c_str();
}

int MemoryPlatform::startChild(const std::vector<std::string>& arguments, long& child) {
  step();
  // A start refused here adds nothing to `children`, so the size stands still and the starts after
  // it fail as well.
  if (childError != 0 && children.size() >= childErrorFrom) return childError;
  children.push_back(arguments);
  child = static_cast<long>(children.size());
  return 0;
}

[[noreturn]] void MemoryPlatform::endRun(int code) {
  endedWith = code;
  throw RunEnded{};
}

namespace {

template <typename T>
T entryOr(const std::vector<T>& list, long child, T otherwise) {
  // Child numbers start at 1 and list positions at 0. A number of 0 wraps to a huge index and
  // gives the default.
  size_t index = static_cast<size_t>(child - 1);
  return index < list.size() ? list[index] : otherwise;
}

}  // namespace

int MemoryPlatform::waitChild(long child) {
  step();
  console_ += entryOr(childOutputs, child, std::string());
  errorConsole_ += entryOr(childErrors, child, std::string());
  return entryOr(childExitCodes, child, 0);
}

int MemoryPlatform::startCapturedChild(const std::vector<std::string>& arguments, long& child) {
  step();
  // startChild takes a step of its own, so a captured start counts twice towards stopAtCall.
  int error = startChild(arguments, child);
  if (error != 0 && !startsFailLate) return error;
  // A late failure: startChild recorded nothing, so the child gets its number here, and its error
  // waits in running_ for waitAnyChild.
  if (error != 0) {
    children.push_back(arguments);
    child = static_cast<long>(children.size());
  }
  ++capturedStarts;
  // Ticks move only in waitAnyChild, so children started between two waits begin together: with
  // durations 3 and 1, the second ends first.
  running_.push_back(RunningChild{child, tick_ + entryOr(childDurations, child, 1), error});
  mostRunning = std::max(mostRunning, running_.size());
  return 0;
}

bool MemoryPlatform::waitAnyChild(EndedChild& ended) {
  step();
  if (running_.empty()) return false;
  auto first = running_.begin();
  for (auto it = running_.begin(); it != running_.end(); ++it)
    if (it->endTick <= first->endTick) first = it;  // the later started on a tie
  // Time jumps to the end of the chosen child, and later starts count from there.
  tick_ = first->endTick;
  ended.child = first->child;
  ended.exitCode = entryOr(childExitCodes, ended.child, 0);
  ended.output = entryOr(childOutputs, ended.child, std::string());
  ended.errors = entryOr(childErrors, ended.child, std::string());
  ended.startError = first->startError;
  // A failed start reports exit code 2 and no output, whatever the lists hold for that child.
  if (ended.startError != 0) ended = EndedChild{ended.child, 2, {}, {}, ended.startError};
  running_.erase(first);
  return true;
}

}  // namespace orc
