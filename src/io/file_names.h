#pragma once
// The completion of a compile's file names (kept in FileNames,
// diag/run_files.h) from a base name and a default extension.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diag/run_files.h"
#include "platform/platform.h"

namespace orc {

struct RunState;

// A last-write time as the editor's files store it: local DOS date and time.
struct DosStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

// What a name is completed for. A name to be read must exist, so when it is
// not there in exactly its letter case the folder is searched for it in any
// case. A name to be written usually names no file yet: the folder is
// searched only when the folder part is not spelled exactly or the name
// exists in one of its likely spellings (lower, upper or capitalised, the
// extension in lower or upper case); otherwise it is taken as given. The
// source is read, but a folder given as the source keeps its own name (it
// is no folder to put a file of the base name in).
enum class NameUse { read, write, source };

// Completes `target` in place: a full path, the default extension unless the
// name has its own (or `forceExtension`), a directory completed by the base
// name, and the spelling on disk when the file exists.
void completeFileName(RunState& c, std::string& target, const std::string& baseName,
                      const char* extension, bool forceExtension, NameUse use = NameUse::read);
// True when the name ends in ".si" (any letter case): a source that may use
// the restricted built-ins.
bool hasSiExtension(std::string_view path);
// Gives sourceName its default extension and fixes siMode.
void completeSourceName(RunState& c);
// Walks past hidden, system and directory results starting at `position`;
// records the accepted result's time stamp. Returns the position of the
// accepted result, or results.size() when there is none.
size_t acceptFindResult(RunState& c, const std::vector<FindEntry>& results, size_t position);
// The local DOS date and time of a time stamp; zeros for kNoTimeStamp.
DosStamp dosStamp(const RunState& c, int64_t modified);
// Packs a local time as DOS date and time.
uint16_t dosDate(const LocalTime& t);
uint16_t dosTime(const LocalTime& t);

}  // namespace orc
