#pragma once
// File names of a compile, and their completion from a base name and a
// default extension.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orc {

struct Compiler;

// Names are kept whole in memory, however long; only file formats with a
// fixed-size name field cut them.
struct FileNames {
  std::string sourceName;
  std::string outputName;
  std::string headerName;
  std::string mapName;
  std::string editorName;
  // Last-write date and time of the file last accepted by acceptFindResult,
  // as local DOS date and time.
  uint16_t foundDate = 0;
  uint16_t foundTime = 0;
};

// Completes `target` in place: a full path, the default extension unless the
// name has its own (or `forceExtension`), a directory completed by the base
// name, and the spelling on disk when the file exists.
void completeFileName(Compiler& c, std::string& target, const std::string& baseName,
                      const char* extension, bool forceExtension);
// True when the name ends in ".si" (any letter case): a source that may use
// the restricted built-ins.
bool hasSiExtension(std::string_view path);
// Gives sourceName its default extension and fixes siMode.
void completeSourceName(Compiler& c);
// Walks past hidden, system and directory results starting at `position`;
// records the accepted result's DOS date and time. Returns the position of the
// accepted result, or results.size() when there is none.
size_t acceptFindResult(Compiler& c, const std::vector<FindEntry>& results, size_t position);
// Packs a local time as DOS date and time.
uint16_t dosDate(const LocalTime& t);
uint16_t dosTime(const LocalTime& t);

}  // namespace orc
