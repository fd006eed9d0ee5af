#pragma once
// One compile of an editor's document for the language server: on the
// document platform, recorded, writing nothing. What the editor asks about
// the document (messages, symbols, definitions) is answered from it.
#include <string>
#include <vector>

#include "diag/recording.h"
#include "server/document_platform.h"

namespace orc {

// The options that change a compile: -d defines (Name or Name=Value), -i
// and the include folders (--include-dir, absolute paths).
struct CompileSettings {
  std::vector<std::string> defines;
  bool forceSiMode = false;
  std::vector<std::string> includeFolders;
};

struct Analysis {
  std::string path;                 // the compiled document
  std::vector<std::string> files;   // absolute path of each source-name list entry
  Recording record;
  bool siMode = true;               // the language mode of the document itself
  // The record's tokens grouped by file, each group in reading order:
  // tokenOrder[fileStart[f] .. fileStart[f + 1]) are the tokens of file f.
  std::vector<int> tokenOrder;
  std::vector<int> fileStart;
};

Analysis analyzeDocument(Platform& disk, const DocumentTexts& documents, const std::string& path,
                         const CompileSettings& settings);

// Links the recorded tokens to the symbols they declare or name.
void linkTokens(Analysis& analysis);
// The recorded token of source-list entry `file` that begins at (line,
// column), or null.
const RecordedToken* tokenStartingAt(const Analysis& analysis, int file, int line, int column);
// The token of `file` whose text holds (line, column) or ends right before
// it (a cursor just after a name stands on the name), or null.
const RecordedToken* tokenCovering(const Analysis& analysis, int file, int line, int column);
// The source-list entries that are the file `path` (one per time it was read).
std::vector<int> fileIndicesOf(const Analysis& analysis, const std::string& path);

// The folder part of an absolute path ("/" for a file at the root).
std::string folderOf(const std::string& path);

}  // namespace orc
