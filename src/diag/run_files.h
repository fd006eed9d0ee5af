#pragma once
// The files of a run as plain data: their names and the table of open file
// slots. They are kept below the file room so that the run's end, which may
// come from any room (a fatal message, a command-line error), can close every
// slot, erase what must not stay and end the process right where it is.
// The file room (io/) opens, writes and names the files through them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

struct RunState;

inline constexpr int64_t kNoTimeStamp = -1;  // no file was found

// Names are kept whole in memory, however long; only file formats with a
// fixed-size name field cut them.
struct FileNames {
  std::string sourceName;
  std::string outputName;  // a failed compile leaves no file of this name
  std::string headerName;  // nor of this one (the binding header)
  std::string mapName;
  std::string editorName;
  bool outputNamesComplete = false;  // set by completeOutputNames
  // --output=FILE: outputName holds the name given, kept with its own
  // extension; the map and the binding header take its folder and stem.
  bool outputChosen = false;
  // --output-dir=DIR: every output of the compile goes into this folder.
  std::string outputDir;
  // --depfile[=FILE]: the make-syntax list of the files the compile read;
  // an empty name is the compiled file's with ".d".
  bool makeDepfile = false;
  std::string depfileName;
  // Last-write time of the file last accepted by acceptFindResult or given
  // its spelling, in seconds since the epoch; turned into a local date only
  // where one is written (dosStamp), so a compile that writes none never
  // reads the time zone.
  int64_t foundModified = kNoTimeStamp;
};

inline constexpr int kFileSlots = 10;
struct FileSlot {
  std::string name;
  bool isOpen = false;
  int handle = -1;
  bool eraseOnClose = false;
  // For the work file of an output (io/work_files.h): the file it replaces
  // once complete. Messages about the output name this file.
  std::string target;
};

// The name a message gives the file of a slot: an output's own name, not
// its work file's.
inline const std::string& shownName(const FileSlot& slot) {
  return slot.target.empty() ? slot.name : slot.target;
}

// Ten slots through which every file of a compile is opened (io/file_table.h).
struct FileTable {
  std::array<FileSlot, kFileSlots> slots{};
  int fileTop = 0;         // highest slot in use; the include depth
  int mapSlot = -1;        // remembered slots, -1 while not open
  int compiledSlot = -1;
  int mainSourceSlot = -1;
  int editorSlot = -1;
  bool mapBegun = false;   // the map's work file was made: a fatal end erases the map
  int workFiles = 0;       // work files made so far, numbering their names
  int workProcess = 0;     // the process number in their names, 0 until asked
  // Folders this run cleared of the work files of killed runs, and folders
  // that received an output and wait for their sync.
  std::vector<std::string> clearedFolders;
  std::vector<std::string> unsyncedFolders;
};

// Closes every slot from the top down to slot 0, erasing the marked files.
void closeAllFiles(RunState& c);
// The run's closing work, done once: at the end of a compile that ran to its
// end, or in finishRun before the process ends. Closes every file, erases
// unfinished outputs, removes a stale compiled macro file after a failed
// compile, ends an open line and flushes the console. Gives the exit code.
int closeRun(RunState& c);

}  // namespace orc
