#include "support/memory_platform.h"

#include <algorithm>

#include "platform/paths.h"

namespace orc {

std::string MemoryPlatform::key(const std::string& path) const { return makeFullPath(path, "/work"); }

// The stored spelling of a path, found without regard to case as on the
// file system the sources come from.
std::string MemoryPlatform::resolve(const std::string& path) const {
  std::string full = key(path);
  if (files_.count(full) || directories_.count(full)) return full;
  for (const auto& [name, file] : files_)
    if (equalsNoCase(name, full)) return name;
  for (const std::string& name : directories_)
    if (equalsNoCase(name, full)) return name;
  return full;
}

void MemoryPlatform::addFile(const std::string& path, std::string contents, int64_t modified) {
  files_[key(path)] = File{std::move(contents), modified};
}

bool MemoryPlatform::hasFile(const std::string& path) const { return files_.count(resolve(path)) != 0; }

std::string MemoryPlatform::fileContents(const std::string& path) const {
  auto found = files_.find(resolve(path));
  return found == files_.end() ? std::string() : found->second.contents;
}

void MemoryPlatform::addDirectory(const std::string& path) { directories_.insert(key(path)); }

std::vector<std::string> MemoryPlatform::fileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  return names;
}

bool MemoryPlatform::fails(Operation operation, const std::string& path) {
  if (!faultFolder.empty() && operation != Operation::time && path.rfind(faultFolder, 0) != 0) return false;
  int call = calls[operation]++;
  if (failAlways.count(operation)) return true;
  auto planned = failCall.find(operation);
  return planned != failCall.end() && planned->second == call;
}

MemoryPlatform::Handle* MemoryPlatform::findHandle(int handle) {
  size_t index = static_cast<size_t>(handle - 3);
  if (handle < 3 || index >= handles_.size() || !handles_[index].open) return nullptr;
  return &handles_[index];
}

int MemoryPlatform::openHandle(const std::string& full) {
  handles_.push_back(Handle{full, 0, true});
  return static_cast<int>(handles_.size()) + 2;
}

int MemoryPlatform::openFile(const std::string& path, char mode) {
  std::string full = resolve(path);
  if (fails(Operation::open, full) || failOpen.count(full) || directories_.count(full) || specials_.count(full))
    return -1;
  if (mode == 'w') {
    files_[full].contents.clear();
  } else if (!files_.count(full)) {
    return -1;
  }
  return openHandle(full);
}

int MemoryPlatform::createExclusive(const std::string& path, const std::string& permissionsOf) {
  std::string full = key(path);
  if (fails(Operation::create, full) || failOpen.count(full) || files_.count(resolve(path)) ||
      directories_.count(resolve(path)))
    return -1;
  File created;
  auto model = files_.find(resolve(permissionsOf));
  if (!permissionsOf.empty() && model != files_.end()) created.permissions = model->second.permissions;
  files_[full] = std::move(created);
  return openHandle(full);
}

long MemoryPlatform::readFile(int handle, uint8_t* data, size_t size) {
  ++readCalls;
  Handle* h = findHandle(handle);
  if (h == nullptr || fails(Operation::read, h->path)) return -1;
  const std::string& contents = files_[h->path].contents;
  size_t count = h->position < contents.size() ? std::min(size, contents.size() - h->position) : 0;
  if (fails(Operation::shortRead, h->path) && count > 1) count /= 2;
  for (size_t i = 0; i < count; ++i) data[i] = static_cast<uint8_t>(contents[h->position + i]);
  h->position += count;
  return static_cast<long>(count);
}

long MemoryPlatform::writeFile(int handle, const uint8_t* data, size_t size) {
  Handle* h = findHandle(handle);
  if (failWrite || h == nullptr || fails(Operation::write, h->path)) return -1;
  size_t count = size;
  if (shortWriteAfter >= 0) {
    long room = shortWriteAfter - written_;
    count = room <= 0 ? 0 : std::min(size, static_cast<size_t>(room));
  }
  if (fails(Operation::shortWrite, h->path)) count = size / 2;
  std::string& contents = files_[h->path].contents;
  if (contents.size() < h->position + count) contents.resize(h->position + count);
  for (size_t i = 0; i < count; ++i) contents[h->position + i] = static_cast<char>(data[i]);
  h->position += count;
  written_ += static_cast<long>(count);
  return static_cast<long>(count);
}

long MemoryPlatform::seekFile(int handle, long offset) {
  Handle* h = findHandle(handle);
  if (h == nullptr || offset < 0 || fails(Operation::seek, h->path)) return -1;
  h->position = static_cast<size_t>(offset);
  return offset;
}

long MemoryPlatform::fileSize(int handle) {
  Handle* h = findHandle(handle);
  if (h == nullptr || fails(Operation::seek, h->path)) return -1;
  h->position = files_[h->path].contents.size();
  return static_cast<long>(h->position);
}

bool MemoryPlatform::syncFile(int handle) {
  Handle* h = findHandle(handle);
  return h != nullptr && !fails(Operation::sync, h->path);
}

bool MemoryPlatform::closeFile(int handle) {
  Handle* h = findHandle(handle);
  if (h == nullptr) return false;
  h->open = false;  // a failed close still gives the handle back, as the system does
  return !fails(Operation::close, h->path);
}

EraseResult MemoryPlatform::eraseFile(const std::string& path) {
  std::string full = resolve(path);
  if (failErase.count(full) || fails(Operation::erase, full)) return EraseResult::failed;
  if (!files_.erase(full)) return EraseResult::notFound;
  erased.push_back(full);
  return EraseResult::erased;
}

bool MemoryPlatform::renameFile(const std::string& from, const std::string& to) {
  std::string source = resolve(from);
  if (failRename || !files_.count(source) || fails(Operation::rename, source)) return false;
  File moved = files_[source];
  files_.erase(source);
  files_[resolve(to)] = std::move(moved);  // an existing file of that name is replaced in one step
  return true;
}

bool MemoryPlatform::pathExists(const std::string& path) {
  std::string full = resolve(path);
  return files_.count(full) != 0 || directories_.count(full) != 0 || specials_.count(full) != 0;
}

bool MemoryPlatform::currentTime(LocalTime& utc) {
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

bool MemoryPlatform::isDirectory(const std::string& path) { return directories_.count(resolve(path)) != 0; }

std::vector<FindEntry> MemoryPlatform::findFiles(const std::string& pattern) {
  ++folderScans;
  std::string full = key(pattern);
  if (fails(Operation::find, full)) return {};
  size_t cut = fileNamePos(full);
  std::string directory = full.substr(0, cut);
  std::string namePattern = full.substr(cut);
  std::vector<FindEntry> found;
  auto consider = [&](const std::string& path, bool isDirectory, int64_t modified) {
    size_t at = fileNamePos(path);
    if (at == 0 || !equalsNoCase(path.substr(0, at), directory)) return;
    std::string name = path.substr(at);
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
  auto file = files_.lower_bound(prefix);
  if (file != files_.end() && file->first.compare(0, prefix.size(), prefix) == 0) return true;
  auto folder = directories_.lower_bound(prefix);
  return folder != directories_.end() && folder->compare(0, prefix.size(), prefix) == 0;
}

bool MemoryPlatform::findExact(const std::string& path, FindEntry& entry) {
  std::string full = key(path);
  auto file = files_.find(full);
  bool directory = file == files_.end() && holdsFolder(full);
  bool special = specials_.count(full) != 0;
  if (file == files_.end() && !directory && !special) return false;
  std::string name = full.substr(fileNamePos(full));
  entry = FindEntry{name, directory, !name.empty() && name[0] == '.', false,
                    file == files_.end() ? 0 : file->second.modified, special};
  ++exactLookups;
  return !name.empty();
}

// Test times are taken as UTC, so results do not depend on the machine.
LocalTime MemoryPlatform::toLocalTime(int64_t modified) {
  ++localTimeCalls;
  int64_t days = modified / 86400, rest = modified % 86400;
  LocalTime t;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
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
  return found == environmentValues.end() ? nullptr : found->second.c_str();
}

int MemoryPlatform::startChild(const std::vector<std::string>& arguments, long& child) {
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
  size_t index = static_cast<size_t>(child - 1);
  return index < list.size() ? list[index] : otherwise;
}

}  // namespace

int MemoryPlatform::waitChild(long child) {
  console_ += entryOr(childOutputs, child, std::string());
  errorConsole_ += entryOr(childErrors, child, std::string());
  return entryOr(childExitCodes, child, 0);
}

int MemoryPlatform::startCapturedChild(const std::vector<std::string>& arguments, long& child) {
  int error = startChild(arguments, child);
  if (error != 0) return error;
  ++capturedStarts;
  running_.push_back(RunningChild{child, tick_ + entryOr(childDurations, child, 1)});
  mostRunning = std::max(mostRunning, running_.size());
  return 0;
}

bool MemoryPlatform::waitAnyChild(EndedChild& ended) {
  if (running_.empty()) return false;
  auto first = running_.begin();
  for (auto it = running_.begin(); it != running_.end(); ++it)
    if (it->endTick <= first->endTick) first = it;  // the later started on a tie
  tick_ = first->endTick;
  ended.child = first->child;
  ended.exitCode = entryOr(childExitCodes, ended.child, 0);
  ended.output = entryOr(childOutputs, ended.child, std::string());
  ended.errors = entryOr(childErrors, ended.child, std::string());
  running_.erase(first);
  return true;
}

}  // namespace orc
