#include "lex/reader.h"

#include <algorithm>

#include "lex/lex_state.h"
#include "platform/paths.h"

namespace orc {
namespace {

// Records the file in the included-file list: its full name as on disk, its
// time stamp and the record of the file that includes it.
void recordIncludedFile(LexState& c, const std::string& path) {
  ReaderState& r = c.reader;
  IncludedFile record;
  record.path = path;
  c.names.foundModified = kNoTimeStamp;
  completeFileName(c, record.path, path, ".s", false);
  record.modified = c.names.foundModified;
  record.parent = c.diag.currentSourceRecord;
  r.includedFiles.push_back(std::move(record));
  c.diag.currentSourceRecord = static_cast<int>(r.includedFiles.size());
}

// Refills the buffer of the top file and puts the cursor on its first byte;
// false at its end. Only a read that brings nothing ends the file: a short
// read may come before more data, and a failed read is reported, never
// taken for the end of a shorter source.
bool refill(LexState& c, SourceState& s, int slot) {
  if (s.lastChunk) return false;
  long got = c.platform.readFile(c.files.slots[slot].handle, s.buffer.data(), kReadChunk);
  if (got < 0) reportHere(c, Msg::ErrorReadingFile, {c.files.slots[slot].name});
  if (got <= 0) {
    s.lastChunk = true;
    return false;
  }
  s.lineOrigin -= s.bufferLen;  // the line goes on at the new buffer's start
  s.bufferLen = static_cast<int>(got);
  // The sentinel, and the bytes after it that the lexer's copy of a name
  // may read: set, so that nothing unset is ever read.
  std::fill_n(s.buffer.begin() + got, 1 + kReadSlack, kSentinel);
  c.reader.cursor = s.base;
  c.reader.limit = s.base + got;
  return true;
}

// The UTF-8 byte-order mark that some editors write at the start of a file
// is no part of the source: after the first read it is passed over, and
// columns count from the byte after it.
void skipByteOrderMark(ReaderState& r, SourceState& s) {
  constexpr uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
  if (s.bufferLen < 3 || s.buffer[0] != kMark[0] || s.buffer[1] != kMark[1] || s.buffer[2] != kMark[2]) return;
  r.cursor = s.base + 3;
  s.lineOrigin = 2;
}

// True when `path` names a file that can be read, in any letter case: one
// exact look-up first, an open only when that misses.
bool canRead(LexState& c, const std::string& path) {
  FindEntry entry;
  if (c.platform.findExact(path, entry) && !entry.isDirectory) return true;
  int handle = c.platform.openFile(path, 'r');
  if (handle < 0) return false;
  c.platform.closeFile(handle);
  return true;
}

// `name` in `folder` ("." and "" are the current folder).
std::string inFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return isSeparator(folder.back()) ? folder + name : folder + '/' + name;
}

}  // namespace

namespace {

// The folders an include from `including` (the folder part of the including
// file's name) looks in, relative to the current folder where they lie in it,
// each once: the current folder, the including file's, each --include-dir.
void searchFoldersFrom(LexState& c, const std::string& including, std::vector<std::string>& searched) {
  searched.clear();
  std::vector<std::string> folders = {"."};
  if (!including.empty()) folders.push_back(including);
  folders.insert(folders.end(), c.options.includeDirs.begin(), c.options.includeDirs.end());
  const std::string& here = c.platform.currentDirectory();
  std::vector<std::string> fullFolders;
  for (const std::string& folder : folders) {
    std::string full = makeFullPath(folder.empty() ? "." : folder, here);
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    if (std::find(fullFolders.begin(), fullFolders.end(), full) != fullFolders.end()) continue;
    fullFolders.push_back(full);
    std::string shown = relativePath(full, here);
    searched.push_back(shown == here ? "." : shown);
  }
}

}  // namespace

std::string findIncludeFile(LexState& c, const std::string& name, std::vector<std::string>& searched) {
  const std::vector<std::string>& names = c.diag.sourceNames;
  size_t including = c.reader.current != nullptr ? static_cast<size_t>(c.reader.current->fileIndex) : names.size();
  std::string folder = including < names.size() ? names[including].substr(0, fileNamePos(names[including])) : "";
  ReaderState& r = c.reader;
  if (!r.searchKnown || r.searchFolder != folder) {
    searchFoldersFrom(c, folder, r.searchFolders);
    r.searchFolder = folder;
    r.searchKnown = true;
  }
  searched = r.searchFolders;
  // With one folder to look in, the file is opened as it always was.
  bool absolute = !name.empty() && isSeparator(name[0]);
  if (absolute || searched.size() == 1) return name;
  for (size_t i = 0; i < searched.size(); ++i) {
    std::string path = i == 0 ? name : inFolder(searched[i], name);
    if (canRead(c, path)) return path;
  }
  return "";
}

int openSource(LexState& c, const std::string& path, int file, int line, int column) {
  ReaderState& r = c.reader;
  if (r.current != nullptr) {
    r.current->savedSiMode = c.options.siMode;
    r.current->savedCursor = r.cursor;
    r.current->atLineStart = r.atLineStart;
  }
  int slot = line == 0 ? openFileHere(c, path, 'r') : openFile(c, path, 'r', file, line, column);
  if (slot < 0) return -1;
  recordIncludedFile(c, path);
  c.diag.sourceNames.push_back(path);

  SourceState& s = c.reader.sources[slot];
  s = SourceState{};
  s.buffer.resize(kReadBufferSize);
  s.buffer[0] = kSentinel;
  s.base = s.buffer.data();
  s.savedCursor = s.base;
  s.fileIndex = static_cast<int>(c.diag.sourceNames.size()) - 1;
  s.line = 1;
  r.atLineStart = true;
  r.current = &s;
  r.currentSlot = slot;
  r.cursor = r.limit = s.base;
  c.token.fileIndex = s.fileIndex;
  c.token.line = 1;
  c.token.column = 0;
  if (!c.options.forceSiMode) c.options.siMode = hasSiExtension(path);
  if (refill(c, s, slot)) skipByteOrderMark(r, s);
  if (r.cursor == r.limit) settleAtSentinel(c);
  return slot;
}

bool settleAtSentinel(LexState& c) {
  ReaderState& r = c.reader;
  for (;;) {
    SourceState* s = r.current;
    if (s == nullptr || r.currentSlot < 0) return false;
    if (refill(c, *s, r.currentSlot)) return true;
    s->atEnd = true;
    if (r.holdEnd) {
      s->popPending = true;
      return false;
    }
    popSource(c);
    if (r.cursor != r.limit) return true;
  }
}

void nextChar(LexState& c) {
  ReaderState& r = c.reader;
  if (r.cursor != r.limit) advanceChar(r, c);
}

void popSource(LexState& c) {
  ReaderState& r = c.reader;
  if (r.current == nullptr || r.currentSlot < 0) {
    reportHere(c, Msg::IncludeError);  // returns while burning in: nothing to pop
    return;
  }
  int slot = r.currentSlot;
  SourceState& ending = c.reader.sources[slot];
  int endColumn = currentColumn(r);
  closeFile(c, slot);
  ending.buffer = RawBytes();
  if (c.files.fileTop == slot) --c.files.fileTop;
  // The next file down the stack that is being read continues.
  int below = slot - 1;
  while (below >= 1 && !(c.files.slots[below].isOpen && !c.reader.sources[below].buffer.empty())) --below;
  int record = c.diag.currentSourceRecord;
  int parent = record >= 1 && record <= static_cast<int>(r.includedFiles.size())
                   ? r.includedFiles[static_cast<size_t>(record - 1)].parent
                   : 0;
  c.diag.currentSourceRecord = parent == 0 ? 1 : parent;
  if (below < 1) {
    // The main file has ended: the end of input stays current for good.
    SourceState& ended = r.endState;
    ended.atEnd = true;
    ended.base = kNoInput;
    ended.fileIndex = ending.fileIndex;
    ended.line = ending.line;
    ended.lineOrigin = -endColumn;
    r.current = &ended;
    r.currentSlot = -1;
    r.atLineStart = ended.atLineStart;
    r.cursor = r.limit = kNoInput;
    return;
  }
  SourceState& resumed = c.reader.sources[below];
  r.current = &resumed;
  r.currentSlot = below;
  r.cursor = resumed.savedCursor;
  r.limit = resumed.base + resumed.bufferLen;
  r.atLineStart = resumed.atLineStart;
  if (!c.options.forceSiMode) c.options.siMode = resumed.savedSiMode;
  if (resumed.popPending) popSource(c);  // it ended inside the directive that included
}

void releaseHeldEnd(LexState& c) {
  ReaderState& r = c.reader;
  r.holdEnd = false;
  if (r.current != nullptr && r.currentSlot >= 0 && r.current->popPending) popSource(c);
}

void endOfLine(LexState& c) {
  ReaderState& r = c.reader;
  SourceState* s = r.current;
  if (s == nullptr) return;
  int file = s->fileIndex;
  int ch = currentChar(r);
  if (ch == '\r') {
    nextChar(c);
    if (currentChar(r) == '\n') nextChar(c);
  } else if (ch == '\n') {
    nextChar(c);
  }
  s = r.current;
  if (s->fileIndex == file) ++s->line;
  startLineAt(r, r.cursor);
}

void readLine(LexState& c, std::string& out, size_t size) {
  out.clear();
  if (size <= 1 || c.reader.current == nullptr) return;
  ReaderState& r = c.reader;
  for (;;) {
    int ch = currentChar(r);
    if (ch == '\r' || ch == '\n' || ch == kEndOfInput || out.size() >= size - 1) break;
    out += static_cast<char>(ch);
    advanceChar(r, c);
  }
  int ch = currentChar(r);
  if (ch == '\r' || ch == '\n') endOfLine(c);
}

}  // namespace orc
