#include "lex/reader.h"

#include "compiler.h"

namespace orc {
namespace {

// Records the file in the included-file list: its full name as on disk, its
// time stamp and the record of the file that includes it.
void recordIncludedFile(Compiler& c, const std::string& path) {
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

// Refills the buffer of the top file; false at its end. Only a read that
// brings nothing ends the file: a short read may come before more data, and
// a failed read is reported, never taken for the end of a shorter source.
bool refill(Compiler& c, SourceState& s, int slot) {
  if (s.lastChunk) return false;
  long got = c.platform.readFile(c.files.slots[slot].handle, s.buffer.data(), kReadChunk);
  if (got < 0) reportHere(c, Msg::ErrorReadingFile, {c.files.slots[slot].name});
  if (got <= 0) {
    s.lastChunk = true;
    return false;
  }
  s.bufferLen = static_cast<int>(got);
  s.bufferPos = 0;
  return true;
}

// The UTF-8 byte-order mark that some editors write at the start of a file
// is no part of the source: with its first byte current, it is passed over,
// and columns count from the byte after it.
void skipByteOrderMark(Compiler& c, SourceState& s) {
  constexpr uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
  if (s.bufferPos != 1 || s.bufferLen < 3 || s.buffer[0] != kMark[0] || s.buffer[1] != kMark[1] ||
      s.buffer[2] != kMark[2])
    return;
  s.bufferPos = 3;
  s.column = 0;
  nextChar(c);
}

}  // namespace

int openSource(Compiler& c, const std::string& path, int file, int line, int column) {
  ReaderState& r = c.reader;
  if (r.current != nullptr) r.current->savedSiMode = c.options.siMode;
  int slot = line == 0 ? openFileHere(c, path, 'r') : openFile(c, path, 'r', file, line, column);
  if (slot < 0) return -1;
  recordIncludedFile(c, path);
  c.diag.sourceNames.push_back(path);

  SourceState& s = c.reader.sources[slot];
  s = SourceState{};
  s.buffer.resize(kReadBufferSize);
  s.fileIndex = static_cast<int>(c.diag.sourceNames.size()) - 1;
  s.line = 1;
  s.atLineStart = true;
  r.current = &s;
  r.currentSlot = slot;
  c.token.fileIndex = s.fileIndex;
  c.token.line = 1;
  c.token.column = 0;
  if (!c.options.forceSiMode) c.options.siMode = hasSiExtension(path);
  nextChar(c);
  skipByteOrderMark(c, s);
  return slot;
}

void nextChar(Compiler& c) {
  SourceState* s = c.reader.current;
  if (s == nullptr || c.reader.currentSlot < 0) return;
  if (s->bufferPos >= s->bufferLen && !refill(c, *s, c.reader.currentSlot)) {
    s->currentChar = kEndOfInput;
    s->atEnd = true;
    ++s->column;
    if (c.reader.holdEnd) {
      s->popPending = true;
      return;
    }
    popSource(c);
    return;
  }
  s->currentChar = s->buffer[static_cast<size_t>(s->bufferPos++)];
  ++s->column;
}

void popSource(Compiler& c) {
  ReaderState& r = c.reader;
  if (r.current == nullptr || r.currentSlot < 0) {
    reportHere(c, Msg::IncludeError);  // returns while burning in: nothing to pop
    return;
  }
  int slot = r.currentSlot;
  closeFile(c, slot);
  c.reader.sources[slot].buffer = RawBytes();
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
    ended.currentChar = kEndOfInput;
    ended.atEnd = true;
    ended.fileIndex = c.reader.sources[slot].fileIndex;
    ended.line = c.reader.sources[slot].line;
    ended.column = c.reader.sources[slot].column;
    r.current = &ended;
    r.currentSlot = -1;
    return;
  }
  r.current = &c.reader.sources[below];
  r.currentSlot = below;
  if (!c.options.forceSiMode) c.options.siMode = r.current->savedSiMode;
  if (r.current->popPending) popSource(c);  // it ended inside the directive that included
}

void releaseHeldEnd(Compiler& c) {
  ReaderState& r = c.reader;
  r.holdEnd = false;
  if (r.current != nullptr && r.currentSlot >= 0 && r.current->popPending) popSource(c);
}

void endOfLine(Compiler& c) {
  SourceState* s = c.reader.current;
  if (s == nullptr) return;
  int file = s->fileIndex;
  if (s->currentChar == '\r') {
    nextChar(c);
    if (c.reader.current->currentChar == '\n') nextChar(c);
  } else if (s->currentChar == '\n') {
    nextChar(c);
  }
  s = c.reader.current;
  if (s->fileIndex == file) ++s->line;
  s->column = 1;
  s->atLineStart = true;
}

void readLine(Compiler& c, std::string& out, size_t size) {
  out.clear();
  if (size <= 1 || c.reader.current == nullptr) return;
  for (;;) {
    int ch = c.reader.current->currentChar;
    if (ch == '\r' || ch == '\n' || ch == kEndOfInput || out.size() >= size - 1) break;
    out += static_cast<char>(ch);
    nextChar(c);
  }
  int ch = c.reader.current->currentChar;
  if (ch == '\r' || ch == '\n') endOfLine(c);
}

}  // namespace orc
