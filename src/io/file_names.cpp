#include "io/file_names.h"

#include <algorithm>

#include "compiler.h"
#include "platform/paths.h"

namespace orc {

uint16_t dosDate(const LocalTime& t) {
  uint32_t year = t.year >= 1980 ? static_cast<uint32_t>(t.year - 1980) : 0u;
  return static_cast<uint16_t>((year << 9) | (static_cast<uint32_t>(t.month) << 5) |
                               static_cast<uint32_t>(t.day));
}

uint16_t dosTime(const LocalTime& t) {
  return static_cast<uint16_t>((static_cast<uint32_t>(t.hour) << 11) |
                               (static_cast<uint32_t>(t.minute) << 5) |
                               static_cast<uint32_t>(t.second / 2));
}

DosStamp dosStamp(const Compiler& c, int64_t modified) {
  if (modified == kNoTimeStamp) return {};
  LocalTime local = c.platform.toLocalTime(modified);
  return {dosDate(local), dosTime(local)};
}

namespace {

bool isPlainFile(const FindEntry& entry) { return !entry.isHidden && !entry.isSystem && !entry.isDirectory; }

}  // namespace

size_t acceptFindResult(Compiler& c, const std::vector<FindEntry>& results, size_t position) {
  while (position < results.size() && !isPlainFile(results[position])) ++position;
  if (position < results.size()) c.names.foundModified = results[position].modified;
  return position;
}

namespace {

// Gives the file-name part of `path` its spelling on disk, letter case
// included, as a directory search gives it; an exact spelling wins over a
// case-blind one, so it is looked up first and the directory is searched
// only when it is not there. The chosen file's time stamp is recorded.
void takeDiskSpelling(Compiler& c, std::string& path) {
  FindEntry exact;
  if (c.platform.findExact(path, exact) && isPlainFile(exact)) {
    c.names.foundModified = exact.modified;
    return;
  }
  std::vector<FindEntry> found = c.platform.findFiles(path);
  size_t cut = fileNamePos(path);
  std::string_view wanted = std::string_view(path).substr(cut);
  const FindEntry* spelling = nullptr;
  for (size_t i = acceptFindResult(c, found, 0); i < found.size(); i = acceptFindResult(c, found, i + 1)) {
    if (found[i].name == wanted) {
      spelling = &found[i];
      break;
    }
    if (spelling == nullptr && equalsNoCase(found[i].name, wanted)) spelling = &found[i];
  }
  if (spelling == nullptr) return;
  c.names.foundModified = spelling->modified;
  path = path.substr(0, cut) + spelling->name;
}

}  // namespace

void completeFileName(Compiler& c, std::string& target, const std::string& baseName,
                      const char* extension, bool forceExtension) {
  bool keepOwnExtension = false;
  if (target.empty()) {
    target = baseName;
  } else {
    keepOwnExtension = !forceExtension && extensionPos(target) != std::string::npos;
  }
  std::string path = makeFullPath(target, c.platform.currentDirectory());
  if (c.platform.isDirectory(path)) {
    std::string_view base = fileNamePart(baseName);
    size_t dot = extensionPos(base);
    if (dot != std::string_view::npos) base = base.substr(0, dot);
    if (path.back() != '/') path += '/';
    path.append(base);
    keepOwnExtension = false;
  }
  if (!keepOwnExtension) {
    size_t dot = extensionPos(path);
    if (dot != std::string::npos) path.erase(dot);
    path += extension;
  }
  takeDiskSpelling(c, path);
  path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
  target = std::move(path);
}

bool hasSiExtension(std::string_view path) {
  size_t dot = extensionPos(path);
  return dot != std::string_view::npos && equalsNoCase(path.substr(dot), ".si");
}

void completeSourceName(Compiler& c) {
  std::string& name = c.names.sourceName;
  if (!c.options.forceSiMode) c.options.siMode = hasSiExtension(name);
  const char* extension = c.options.burnIn ? ".ui" : c.options.siMode ? ".si" : ".s";
  if (extensionPos(name) == std::string::npos) name += extension;
  completeFileName(c, name, name, extension, false);
}

}  // namespace orc
