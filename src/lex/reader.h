#pragma once
// The source reader: hands the lexer one character at a time and keeps the
// include stack. The end of an included file is invisible to the lexer:
// reading simply goes on in the including file where it stopped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/file_names.h"
#include "io/file_table.h"
#include "platform/raw_bytes.h"

namespace orc {

struct Compiler;

// One file opened for reading, as the debugger information lists them.
struct IncludedFile {
  std::string path;    // full path in the spelling on disk
  int64_t modified = kNoTimeStamp;  // last write (see dosStamp); none when not found
  int32_t parent = 0;  // 1-based record of the including file; 0 for none
};

inline constexpr int kReadBufferSize = 16384;
inline constexpr int kReadChunk = 16383;   // bytes asked of one read
inline constexpr int kEndOfInput = 256;    // the character after the last one

// The source reader's state of one file being read.
struct SourceState {
  RawBytes buffer;  // kReadBufferSize bytes while the file is read, not zero-filled
  int bufferPos = 0;
  int bufferLen = 0;
  bool lastChunk = false;       // a read brought nothing: no further read
  int currentChar = 0;          // 0-255, or kEndOfInput
  bool atEnd = false;
  bool popPending = false;      // ended while a directive held it on the stack
  int fileIndex = 0;            // position in the source-name list
  int line = 0;
  int column = 0;
  bool atLineStart = false;     // no token completed yet on this line
  bool savedSiMode = false;     // siMode of this file while it includes another
};

struct ReaderState {
  SourceState* current = nullptr;  // state of the top file; null before the first
  int currentSlot = -1;            // its slot in the file table; -1 when none is read
  SourceState endState;            // what stays current once the main file has ended
  std::array<SourceState, kFileSlots> sources{};  // by file-table slot
  std::vector<IncludedFile> includedFiles;
  // Set while an `#include` directive is read: a file that ends inside the
  // directive stays on the stack until the included file has been pushed
  // above it, so that the include depth counts it.
  bool holdEnd = false;
};

// Pushes `path` and reads its first character. Returns the new include depth,
// or -1 when the file could not be opened (reported at file/line/column, or
// at no source position when line is 0).
int openSource(Compiler& c, const std::string& path, int file, int line, int column);
// Makes the next character current; at the end of a file pops it.
void nextChar(Compiler& c);
// Consumes a line end (CR LF, CR or LF) and starts the next line.
void endOfLine(Compiler& c);
// Ends the top file; reading continues in the including file.
void popSource(Compiler& c);
// Ends holdEnd: a file held at its end is popped now, unless a file pushed
// since then is being read (it is popped when that one ends).
void releaseHeldEnd(Compiler& c);
// Copies the rest of the current line (at most size - 1 characters) into
// `out` and consumes the line end.
void readLine(Compiler& c, std::string& out, size_t size);
// nextChar for the lexer's inner loops: the next byte of the buffer when one
// is left, otherwise nextChar's refill and end-of-file work.
inline void advanceChar(ReaderState& r, Compiler& c) {
  SourceState* s = r.current;
  if (s != nullptr && r.currentSlot >= 0 && s->bufferPos < s->bufferLen) {
    s->currentChar = s->buffer[static_cast<size_t>(s->bufferPos++)];
    ++s->column;
    return;
  }
  nextChar(c);
}
// The bytes of the buffer after the current character, for the lexer's
// loops over a run of characters (blanks, a name, a comment): they look
// ahead here and consume the run at once. Empty when no file is read.
inline std::span<const uint8_t> bufferedAhead(const ReaderState& r) {
  const SourceState* s = r.current;
  if (s == nullptr || r.currentSlot < 0 || s->bufferPos >= s->bufferLen) return {};
  return {s->buffer.data() + s->bufferPos, static_cast<size_t>(s->bufferLen - s->bufferPos)};
}
// Consumes the current character and count - 1 of the bytes bufferedAhead
// gave (count at most their number): the last of them becomes current. No
// line end may be among them.
inline void consumeBuffered(ReaderState& r, size_t count) {
  SourceState* s = r.current;
  s->bufferPos += static_cast<int>(count);
  s->currentChar = s->buffer[static_cast<size_t>(s->bufferPos - 1)];
  s->column += static_cast<int>(count);
}
// The current character, or kEndOfInput when no file is being read.
inline int currentChar(const ReaderState& r) { return r.current ? r.current->currentChar : kEndOfInput; }

}  // namespace orc
