/*
 * Keeps the files a compile writes or is given in one map from absolute path to text, laid over
 * the system's platform. Paths pass through full() before they serve as keys, so two spellings of
 * one path meet in the same entry. Handles from kMemoryHandles up index open_, and lower ones are
 * passed on to the system's platform. An open handle holds a path and a position, not the text, so
 * reads and writes look the text up again in files_.
 */
#include "testing/compile_platform.h"

#include <algorithm>

#include "platform/paths.h"

namespace orc {

std::string CompilePlatform::full(const std::string& path) const {
  return makeFullPath(path, system_.currentDirectory());
}

void CompilePlatform::addFile(const std::string& path, std::string text) { files_[full(path)] = std::move(text); }

const std::string* CompilePlatform::fileAt(const std::string& path) const {
  auto found = files_.find(full(path));
  return found != files_.end() ? &found->second : nullptr;
}

int CompilePlatform::openMemory(const std::string& path) {
  // A closed slot is used again before the list grows, so the handle number of a closed file can
  // come back for another one.
  auto slot = std::find_if(open_.begin(), open_.end(), [](const OpenText& t) { return !t.isOpen; });
  if (slot == open_.end()) slot = open_.insert(open_.end(), OpenText{});
  *slot = {path, 0, true};
  return kMemoryHandles + static_cast<int>(slot - open_.begin());
}

// The pointer leads into open_ and holds only until openMemory() adds a slot. Null means a handle
// of the disk, a closed one or one never given out.
CompilePlatform::OpenText* CompilePlatform::memoryHandle(int handle) {
  if (handle < kMemoryHandles) return nullptr;
  size_t index = static_cast<size_t>(handle - kMemoryHandles);
  return index < open_.size() && open_[index].isOpen ? &open_[index] : nullptr;
}

// Reading takes a file in memory first, then the disk's; writing always
// goes to memory.
int CompilePlatform::openFile(const std::string& path, char mode) {
  std::string name = full(path);
  // A disk handle that reached kMemoryHandles would be taken for one in memory by the later calls,
  // so it is turned into -1.
  if (mode == 'r' && files_.count(name) == 0) {
    int handle = system_.openFile(name, 'r');
    return handle < kMemoryHandles ? handle : -1;
  }
  if (mode != 'r' && mode != 'a') files_[name].clear();
  if (mode == 'a') files_[name];
  return openMemory(name);
}

long CompilePlatform::readFile(int handle, uint8_t* data, size_t size) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? system_.readFile(handle, data, size) : -1;
  const std::string& text = files_[open->path];
  // A seek may have left the position past the end; the clamp then makes the count 0. With 10
  // bytes of text, position 8 and size 5, the count is 2.
  size_t count = std::min(size, text.size() - std::min(open->position, text.size()));
  std::copy_n(text.data() + std::min(open->position, text.size()), count, data);
  open->position += count;
  return static_cast<long>(count);
}

long CompilePlatform::writeFile(int handle, const uint8_t* data, size_t size) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return -1;  // a handle of the disk is only ever read
  std::string& text = files_[open->path];
  // A write beyond the end fills the gap with zero bytes first, which also keeps the subtraction
  // below from wrapping.
  if (text.size() < open->position) text.resize(open->position);
  // Overwrites what is there and appends the rest: 5 bytes at position 4 of a 6-byte text replace
  // 2 bytes and leave 9.
  text.replace(open->position, std::min(size, text.size() - open->position), reinterpret_cast<const char*>(data), size);
  open->position += size;
  return static_cast<long>(size);
}

long CompilePlatform::seekFile(int handle, long offset) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? system_.seekFile(handle, offset) : -1;
  if (offset < 0) return -1;
  open->position = static_cast<size_t>(offset);
  return offset;
}

bool CompilePlatform::closeFile(int handle) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles && system_.closeFile(handle);
  open->isOpen = false;
  return true;
}

long CompilePlatform::fileSize(int handle) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? system_.fileSize(handle) : -1;
  return static_cast<long>(files_[open->path].size());
}

// Every output is new to this platform: the disk's file of that name is
// never replaced.
bool CompilePlatform::placeOutput(const std::string& path, OutputPlace& place) {
  place.path = path;
  place.permissions = files_.count(full(path)) != 0 ? 0644 : -1;
  return true;
}

int CompilePlatform::createWorkFile(const std::string& path, int, bool& nameTaken) {
  std::string name = full(path);
  nameTaken = files_.count(name) != 0;
  if (nameTaken) return -1;
  // The empty entry makes the name taken for the next call, even before anything is written.
  files_[name];
  return openMemory(name);
}

EraseResult CompilePlatform::eraseFile(const std::string& path) {
  return files_.erase(full(path)) != 0 ? EraseResult::erased : EraseResult::notFound;
}

bool CompilePlatform::renameFile(const std::string& from, const std::string& to) {
  auto found = files_.find(full(from));
  if (found == files_.end()) return false;
  // Taking the text out before the erase keeps it when both names are the same; a text already
  // under the new name is replaced.
  std::string text = std::move(found->second);
  files_.erase(found);
  files_[full(to)] = std::move(text);
  return true;
}

bool CompilePlatform::isDirectory(const std::string& path) {
  return files_.count(full(path)) == 0 && system_.isDirectory(full(path));
}

bool CompilePlatform::pathExists(const std::string& path) {
  return files_.count(full(path)) != 0 || system_.pathExists(full(path));
}

std::vector<FindEntry> CompilePlatform::findFiles(const std::string& pattern) {
  FindEntry entry;
  if (!hasWildcard(pattern)) return findExact(pattern, entry) ? std::vector<FindEntry>{entry} : std::vector<FindEntry>{};
  return system_.findFiles(full(pattern));
}

bool CompilePlatform::findExact(const std::string& path, FindEntry& entry) {
  if (files_.count(full(path)) == 0) return system_.findExact(full(path), entry);
  // Only the name is filled in for a file in memory; the other fields keep their defaults.
  entry = FindEntry{};
  entry.name = std::string(fileNamePart(full(path)));
  return true;
}

}  // namespace orc
