#pragma once
// The file table: ten slots through which every file of a compile is opened,
// written, closed, erased and renamed. Slot 0 belongs to the map file; every
// other open takes the slot above the highest in use, so files open and close
// in stack order. The wrappers report their own failures. The table itself
// is plain data of the run's end (diag/run_files.h), which closes it.
#include <cstdint>
#include <string>
#include <string_view>

#include "diag/run_files.h"

namespace orc {

struct RunState;

// Opens `path` in the next slot; a failure is message 305 at the position given.
int openFile(RunState& c, const std::string& path, char mode, int file, int line, int column);
// The same, with a failure placed at no source position.
int openFileHere(RunState& c, const std::string& path, char mode);
// As openFileHere, a failure being message 306.
int createFile(RunState& c, const std::string& path, char mode);
// Completes the output name (and under bindOutput the header's) from the
// source name, once a compile.
void completeOutputNames(RunState& c);
// Creates the compiled macro file, marked erase-on-close, and says so.
void openCompiledFile(RunState& c);
// Under makeMap: creates the map file in slot 0, marked erase-on-close.
void createMapFile(RunState& c);
bool closeFile(RunState& c, int slot);
// Closes a completely written output, marked erase-on-close until now, and
// keeps it; when the close fails the file is erased and message 307 reported.
bool closeOutput(RunState& c, int slot);
bool writeFile(RunState& c, int slot, const uint8_t* data, size_t length);
bool writeMapText(RunState& c, std::string_view text);
bool eraseFile(RunState& c, const std::string& path);
bool renameSlotFile(RunState& c, int fromSlot, int toSlot);
// Creates `path` in the next slot only when no file of that name exists,
// with the permission bits of the file `permissionsOf`. A failure gives the
// slot back and reports nothing: the caller tries another name.
int createExclusiveFile(RunState& c, const std::string& path, const std::string& permissionsOf);
// The size of an open file, the position left at its start; -1 after
// message 310.
long fileSizeOf(RunState& c, int slot);
// Reads exactly `length` bytes; false after message 309.
bool readWhole(RunState& c, int slot, uint8_t* data, size_t length);
// Puts a completely written work file in the place of `target`: flushes it
// to the disk, closes it and renames it over `target` in one step, so that
// `target` is at every moment either its old or its complete new self. On a
// failure the work file is erased before the failure is reported.
bool replaceWithWorkFile(RunState& c, int slot, const std::string& target);
}  // namespace orc
