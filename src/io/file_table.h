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
// Begins the compiled macro file (io/work_files.h) and says so.
void openCompiledFile(RunState& c);
// Under makeMap: begins the map file in slot 0.
void createMapFile(RunState& c);
bool closeFile(RunState& c, int slot);
bool writeFile(RunState& c, int slot, const uint8_t* data, size_t length);
bool writeMapText(RunState& c, std::string_view text);
bool eraseFile(RunState& c, const std::string& path);
bool renameSlotFile(RunState& c, int fromSlot, int toSlot);
// The size of an open file, the position left at its start; -1 after
// message 310.
long fileSizeOf(RunState& c, int slot);
// Reads exactly `length` bytes; false after message 309.
bool readWhole(RunState& c, int slot, uint8_t* data, size_t length);
}  // namespace orc
