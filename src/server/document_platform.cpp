/*
 * Lets a compile read the editor's open documents in place of their disk copies, while its outputs
 * are discarded. Handles fall into two ranges: those from kMemoryHandles up are indices into
 * open_, those below belong to the disk platform and are passed on to it. An entry in open_ points
 * at a document's text or, with a null text, stands for an output. It holds no copy, so the text
 * must stay in place while the handle is open.
 */
#include "server/document_platform.h"

#include <algorithm>

#include "platform/paths.h"

namespace orc {

DocumentPlatform::DocumentPlatform(Platform& disk, const DocumentTexts& documents, std::string base)
    : disk_(disk), documents_(documents), base_(std::move(base)) {}

const std::string* DocumentPlatform::documentAt(const std::string& path) const {
  auto found = documents_.find(path);
  return found != documents_.end() ? &found->second : nullptr;
}

std::string DocumentPlatform::resolve(const std::string& name) const { return makeFullPath(name, base_); }

// Reuses a closed slot before growing open_. Slots are not erased, so the index behind an open
// handle does not shift.
int DocumentPlatform::openMemory(const std::string* text) {
  auto slot = std::find_if(open_.begin(), open_.end(), [](const OpenText& t) { return !t.isOpen; });
  if (slot == open_.end()) slot = open_.insert(open_.end(), OpenText{});
  *slot = {text, 0, true};
  return kMemoryHandles + static_cast<int>(slot - open_.begin());
}

// Null means either a disk handle or a memory handle that is not open; callers tell the two apart
// by comparing with kMemoryHandles.
DocumentPlatform::OpenText* DocumentPlatform::memoryHandle(int handle) {
  if (handle < kMemoryHandles) return nullptr;
  size_t index = static_cast<size_t>(handle - kMemoryHandles);
  return index < open_.size() && open_[index].isOpen ? &open_[index] : nullptr;
}

// Reading finds the open document first; any other mode gets an output
// that keeps nothing.
int DocumentPlatform::openFile(const std::string& path, char mode) {
  if (mode != 'r') return openMemory(nullptr);
  std::string full = resolve(path);
  if (const std::string* text = documentAt(full)) return openMemory(text);
  int handle = disk_.openFile(full, 'r');
  // A disk handle in the memory range would be mistaken for an index into open_, so it counts as a
  // failed open.
  return handle < kMemoryHandles ? handle : -1;
}

long DocumentPlatform::readFile(int handle, uint8_t* data, size_t size) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? disk_.readFile(handle, data, size) : -1;
  if (open->text == nullptr) return 0;
  // Reading 4 bytes at position 8 of a 10-byte text gives 2. The inner min keeps the unsigned
  // subtraction from wrapping.
  size_t count = std::min(size, open->text->size() - std::min(open->position, open->text->size()));
  std::copy_n(open->text->data() + open->position, count, data);
  open->position += count;
  return static_cast<long>(count);
}

long DocumentPlatform::writeFile(int handle, const uint8_t*, size_t size) {
  OpenText* open = memoryHandle(handle);
  // An output reports the full size as written though the bytes are dropped; open documents and
  // disk handles refuse the write.
  return open != nullptr && open->text == nullptr ? static_cast<long>(size) : -1;
}

long DocumentPlatform::seekFile(int handle, long offset) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? disk_.seekFile(handle, offset) : -1;
  if (offset < 0) return -1;
  open->position = static_cast<size_t>(offset);
  return offset;
}

bool DocumentPlatform::closeFile(int handle) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles && disk_.closeFile(handle);
  // Frees the slot for openMemory; closing the same handle again before its reuse returns false.
  open->isOpen = false;
  return true;
}

long DocumentPlatform::fileSize(int handle) {
  OpenText* open = memoryHandle(handle);
  if (open == nullptr) return handle < kMemoryHandles ? disk_.fileSize(handle) : -1;
  return open->text != nullptr ? static_cast<long>(open->text->size()) : 0;
}

// Outputs go nowhere: every name is free, every work file keeps nothing.
bool DocumentPlatform::placeOutput(const std::string& path, OutputPlace& place) {
  place.path = resolve(path);
  place.permissions = -1;
  return true;
}

int DocumentPlatform::createWorkFile(const std::string&, int, bool& nameTaken) {
  nameTaken = false;
  return openMemory(nullptr);
}

bool DocumentPlatform::isDirectory(const std::string& path) { return disk_.isDirectory(resolve(path)); }

bool DocumentPlatform::pathExists(const std::string& path) {
  std::string full = resolve(path);
  return documentAt(full) != nullptr || disk_.pathExists(full);
}

std::vector<FindEntry> DocumentPlatform::findFiles(const std::string& pattern) {
  FindEntry entry;
  // A plain name goes through findExact, which also finds a document that exists only in the
  // editor.
  if (!hasWildcard(pattern)) return findExact(pattern, entry) ? std::vector<FindEntry>{entry} : std::vector<FindEntry>{};
  return disk_.findFiles(makeFullPath(pattern, base_));
}

bool DocumentPlatform::findExact(const std::string& path, FindEntry& entry) {
  std::string full = resolve(path);
  if (documentAt(full) == nullptr) return disk_.findExact(full, entry);
  entry = FindEntry{};
  entry.name = std::string(fileNamePart(full));
  return true;
}

}  // namespace orc
