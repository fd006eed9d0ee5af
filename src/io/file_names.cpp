#include "io/file_names.h"

#include <algorithm>

#include "diag/run_state.h"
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

DosStamp dosStamp(const RunState& c, int64_t modified) {
  if (modified == kNoTimeStamp) return {};
  LocalTime local = c.platform.toLocalTime(modified);
  return {dosDate(local), dosTime(local)};
}

namespace {

bool isPlainFile(const FindEntry& entry) { return !entry.isHidden && !entry.isSystem && !entry.isDirectory; }

}  // namespace

size_t acceptFindResult(RunState& c, const std::vector<FindEntry>& results, size_t position) {
  while (position < results.size() && !isPlainFile(results[position])) ++position;
  if (position < results.size()) c.names.foundModified = results[position].modified;
  return position;
}

namespace {

// The spellings under which a file of the same name, written on a case-blind
// file system, most likely sits: the name part in lower, upper or capitalised
// letters, or as given, each with the extension in lower or upper letters.
// Those equal to the name itself or to an earlier one are left out.
struct CaseGuesses {
  std::string names[8];
  size_t count = 0;
};

enum class Letters { lower, upper, capitalised, given };

CaseGuesses caseGuesses(std::string_view name) {
  size_t dot = extensionPos(name);
  if (dot == std::string_view::npos) dot = name.size();
  CaseGuesses guesses;
  for (Letters base : {Letters::lower, Letters::upper, Letters::capitalised, Letters::given})
    for (Letters extension : {Letters::lower, Letters::upper}) {
      std::string& candidate = guesses.names[guesses.count];
      candidate.assign(name);
      for (size_t i = 0; i < candidate.size(); ++i) {
        Letters letters = i < dot ? base : extension;
        if (letters == Letters::capitalised) letters = i == 0 ? Letters::upper : Letters::lower;
        auto ch = static_cast<unsigned char>(candidate[i]);
        if (letters != Letters::given)
          candidate[i] = static_cast<char>(letters == Letters::upper ? upperAnsi(ch) : lowerAnsi(ch));
      }
      if (candidate != name && std::find(guesses.names, guesses.names + guesses.count, candidate) ==
                                   guesses.names + guesses.count)
        ++guesses.count;
    }
  return guesses;
}

// True when a name about to be written may have a case variant on disk that
// a folder search would find: the folder itself is not spelled exactly, or
// one of the likely spellings exists. A folder search reads every entry of
// the folder (on ext4 some 0.4 microseconds each), so a compile in a folder
// of thousands of files would pay more for it than for the compile; a few
// exact look-ups cost the same in any folder.
bool mayHaveCaseVariant(RunState& c, const std::string& path) {
  size_t cut = fileNamePos(path);
  FindEntry entry;
  if (cut > 1 && !(c.platform.findExact(path.substr(0, cut - 1), entry) && entry.isDirectory)) return true;
  CaseGuesses guesses = caseGuesses(std::string_view(path).substr(cut));
  std::string candidate = path.substr(0, cut);
  for (size_t i = 0; i < guesses.count; ++i) {
    candidate.resize(cut);
    candidate += guesses.names[i];
    if (c.platform.findExact(candidate, entry)) return true;
  }
  return false;
}

// Gives the file-name part of `path` its spelling on disk, letter case
// included, as a directory search gives it; an exact spelling wins over a
// case-blind one, so it is looked up first (`exact`, when the caller has
// already done so) and the directory is searched only when it is not there.
// A name to be written is searched for only when it may have a case variant.
// The chosen file's time stamp is recorded.
void takeDiskSpelling(RunState& c, std::string& path, NameUse use, const FindEntry* exact) {
  FindEntry entry;
  if (exact == nullptr && c.platform.findExact(path, entry)) exact = &entry;
  if (exact != nullptr && isPlainFile(*exact)) {
    c.names.foundModified = exact->modified;
    return;
  }
  if (use == NameUse::write && exact == nullptr && !mayHaveCaseVariant(c, path)) return;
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
  path.resize(cut);
  path += spelling->name;
}

}  // namespace

void completeFileName(RunState& c, std::string& target, const std::string& baseName,
                      const char* extension, bool forceExtension, NameUse use) {
  bool keepOwnExtension = false;
  if (target.empty()) {
    target = baseName;
  } else {
    keepOwnExtension = !forceExtension && extensionPos(target) != std::string::npos;
  }
  std::string path = makeFullPath(target, c.platform.currentDirectory());
  // One look-up tells a directory from a file; only a name that is not there
  // in exactly this spelling needs the case-blind directory test.
  FindEntry entry;
  bool found = c.platform.findExact(path, entry);
  if (use != NameUse::source && (found ? entry.isDirectory : c.platform.isDirectory(path))) {
    std::string_view base = fileNamePart(baseName);
    size_t dot = extensionPos(base);
    if (dot != std::string_view::npos) base = base.substr(0, dot);
    if (path.back() != '/') path += '/';
    path.append(base);
    keepOwnExtension = false;
    found = false;
  }
  if (!keepOwnExtension) {
    size_t dot = extensionPos(path);
    if (dot != std::string::npos) path.erase(dot);
    path += extension;
    found = false;
  }
  takeDiskSpelling(c, path, use, found ? &entry : nullptr);
  path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
  target = std::move(path);
}

bool hasSiExtension(std::string_view path) {
  size_t dot = extensionPos(path);
  return dot != std::string_view::npos && equalsNoCase(path.substr(dot), ".si");
}

void completeSourceName(RunState& c) {
  std::string& name = c.names.sourceName;
  if (!c.options.forceSiMode) c.options.siMode = hasSiExtension(name);
  const char* extension = c.options.burnIn ? ".ui" : c.options.siMode ? ".si" : ".s";
  if (extensionPos(name) == std::string::npos) name += extension;
  completeFileName(c, name, name, extension, false, NameUse::source);
}

}  // namespace orc
