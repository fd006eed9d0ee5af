#pragma once
// The source reader: holds the read buffer of every file on the include
// stack and a cursor over the top one. The end of an included file is
// invisible to the lexer: reading simply goes on in the including file where
// it stopped.
//
// A sentinel byte (0) follows the last byte read, so that the lexer's loops
// test one class per byte and no count: the sentinel's class ends every run,
// and only then is the cursor compared with `limit` to tell the sentinel
// from a NUL of the source. At the sentinel, settleAtSentinel refills the
// buffer, or ends the file and goes on in the file below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/file_names.h"
#include "io/file_table.h"
#include "platform/raw_bytes.h"

namespace orc {

struct LexState;

// One file opened for reading, as the debugger information lists them.
struct IncludedFile {
  std::string path;    // full path in the spelling on disk
  int64_t modified = kNoTimeStamp;  // last write (see dosStamp); none when not found
  int32_t parent = 0;  // 1-based record of the including file; 0 for none
};

inline constexpr int kReadChunk = 16383;   // bytes asked of one read
inline constexpr int kEndOfInput = 256;    // the character after the last one
inline constexpr uint8_t kSentinel = 0;    // the byte after the last one read
// Bytes after the sentinel that may be read but never count: the lexer
// copies a name's first kReadSlack bytes at once.
inline constexpr int kReadSlack = 64;
inline constexpr int kReadBufferSize = kReadChunk + 1 + kReadSlack;

// The sentinel of the reader while no file is read.
inline constexpr uint8_t kNoInput[1] = {kSentinel};

// The source reader's state of one file being read.
struct SourceState {
  RawBytes buffer;               // kReadBufferSize bytes while the file is read
  const uint8_t* base = kNoInput;  // buffer.data(), kNoInput for the end state
  int bufferLen = 0;             // bytes of the last read; the sentinel follows
  // The current character while another file is read above this one.
  const uint8_t* savedCursor = kNoInput;
  bool lastChunk = false;        // a read brought nothing: no further read
  bool atEnd = false;
  bool popPending = false;       // ended while a directive held it on the stack
  int fileIndex = 0;             // position in the source-name list
  int line = 0;
  // The buffer offset of the byte before the current line's column 1: the
  // column of the byte at offset o is o - lineOrigin. Negative once the line
  // began in an earlier read.
  int lineOrigin = -1;
  bool atLineStart = false;      // ReaderState::atLineStart while this file is not on top
  bool savedSiMode = false;      // siMode of this file while it includes another
};

struct ReaderState {
  // The current character of the top file, and its buffer's sentinel. Out of
  // the reader's own calls, cursor == limit only at the end of input.
  const uint8_t* cursor = kNoInput;
  const uint8_t* limit = kNoInput;
  bool atLineStart = false;        // no token completed yet on the top file's line
  SourceState* current = nullptr;  // state of the top file; null before the first
  int currentSlot = -1;            // its slot in the file table; -1 when none is read
  SourceState endState;            // what stays current once the main file has ended
  std::array<SourceState, kFileSlots> sources{};  // by file-table slot
  std::vector<IncludedFile> includedFiles;
  // Set while an `#include` directive is read: a file that ends inside the
  // directive stays on the stack until the included file has been pushed
  // above it, so that the include depth counts it.
  bool holdEnd = false;
  // The folders the last `#include` searched and the folder of the file that
  // included it: the next include from the same folder searches the same
  // ones (the include folders and the current folder stay for the compile).
  std::string searchFolder;
  std::vector<std::string> searchFolders;
  bool searchKnown = false;
};

// Pushes `path` and reads its first character. Returns the new include depth,
// or -1 when the file could not be opened (reported at file/line/column, or
// at no source position when line is 0).
int openSource(LexState& c, const std::string& path, int file, int line, int column);
// Where an `#include` of `name` is read from: the name as given (from the
// current folder), else in the including file's folder, else in each
// --include-dir in order; any letter case counts, as for every file opened.
// Empty when none holds it; `searched` gets the folders looked in, relative
// to the current folder where they lie in it ("." for the current folder).
// With one folder to look in, the name is given back as it is, to be
// opened (and reported when missing) as any file.
std::string findIncludeFile(LexState& c, const std::string& name, std::vector<std::string>& searched);
// With the cursor at the sentinel: reads on (the next chunk, or the file
// below when the top one ends). True when a character is current again,
// false at the end of input (or while a held file has ended).
bool settleAtSentinel(LexState& c);
// Makes the next character current; at the end of a file pops it.
void nextChar(LexState& c);
// Consumes a line end (CR LF, CR or LF) and starts the next line.
void endOfLine(LexState& c);
// Ends the top file; reading continues in the including file.
void popSource(LexState& c);
// Ends holdEnd: a file held at its end is popped now, unless a file pushed
// since then is being read (it is popped when that one ends).
void releaseHeldEnd(LexState& c);
// Copies the rest of the current line (at most size - 1 characters) into
// `out` and consumes the line end.
void readLine(LexState& c, std::string& out, size_t size);

// The current character, or kEndOfInput at the end of input.
inline int currentChar(const ReaderState& r) { return r.cursor != r.limit ? *r.cursor : kEndOfInput; }
// The column of the character at `at`, a position in the top file's buffer.
inline int columnAt(const ReaderState& r, const uint8_t* at) {
  const SourceState* s = r.current;
  return s != nullptr ? static_cast<int>(at - s->base) - s->lineOrigin : 0;
}
// The column of the current character.
inline int currentColumn(const ReaderState& r) { return columnAt(r, r.cursor); }
// A new line begins at `at`, a position in the top file's buffer.
inline void startLineAt(ReaderState& r, const uint8_t* at) {
  SourceState* s = r.current;
  s->lineOrigin = static_cast<int>(at - s->base) - 1;
  r.atLineStart = true;
}
// The next character after a real one (cursor < limit); at the sentinel
// the reader reads on.
inline void advanceChar(ReaderState& r, LexState& c) {
  if (++r.cursor == r.limit) settleAtSentinel(c);
}

}  // namespace orc
