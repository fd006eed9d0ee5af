#pragma once
// The one door to the operating system. Everything the compiler asks of the
// system (files, names, times, the console, child processes) goes through
// this interface, so that tests can run a compile on an in-memory platform.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

// One directory-search result, as a wildcard search hands them out.
struct FindEntry {
  std::string name;       // the name as stored on disk, without directory
  bool isDirectory = false;
  bool isHidden = false;  // dot-files count as hidden
  bool isSystem = false;
  int64_t modified = 0;   // last-write time, seconds since the epoch
  bool isSpecial = false; // neither a regular file nor a folder: a device, a pipe, a socket
  bool isLink = false;    // the name is a symbolic link (the other fields tell what it leads to)
};

// A broken-down local time.
struct LocalTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

enum class EraseResult { erased, notFound, failed };

// Where a new version of an output goes (Platform::placeOutput).
struct OutputPlace {
  std::string path;      // the file to replace, as the run writes it
  int permissions = -1;  // its permission bits; -1 when it does not exist yet
};

// A child of startCapturedChild that has ended, with everything it printed.
struct EndedChild {
  long child = 0;
  int exitCode = 0;     // as waitChild gives it
  std::string output;   // its standard output
  std::string errors;   // its standard error
  int startError = 0;   // the system error number when it could not be started at all
};

// Thrown by the endRun of a platform that runs inside another program (the
// tests' in-memory one) and caught at the run's one entry point.
struct RunEnded {};

class Platform {
 public:
  virtual ~Platform() = default;

  // Unbuffered file calls. mode 'r' reads, 'w' creates or truncates for
  // writing, anything else updates an existing file. Result -1 on failure.
  virtual int openFile(const std::string& path, char mode) = 0;
  virtual long readFile(int handle, uint8_t* data, size_t size) = 0;
  virtual long writeFile(int handle, const uint8_t* data, size_t size) = 0;
  virtual long seekFile(int handle, long offset) = 0;
  virtual bool closeFile(int handle) = 0;
  // The size of an open file, found by seeking to its end; -1 on failure.
  virtual long fileSize(int handle) = 0;
  // Finds the file that a new version of the output `path` replaces: the
  // name as the run would write it (a link followed to its file), and its
  // permission bits. False when the name is there but no regular file (a
  // folder, a FIFO, a device): such a name is never replaced.
  virtual bool placeOutput(const std::string& path, OutputPlace& place) = 0;
  // Creates the work file `path` for writing only when no file of that name
  // exists (the test and the creation are one step), with the permission
  // bits `permissions` (-1: the usual ones for a new file), and holds a lock
  // on it until the handle is closed or the process ends. Result -1 on
  // failure, with `nameTaken` set when another file has that name (or took
  // it meanwhile), so that the caller tries another one.
  virtual int createWorkFile(const std::string& path, int permissions, bool& nameTaken) = 0;
  // Removes each file of `folder` (ending in a separator, or empty for the
  // current one) whose name begins with `prefix` and ends with `suffix` and
  // whose lock nobody holds: the work files of runs that were killed. The
  // result is the number of files removed.
  virtual int removeAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) = 0;
  // Forces the written bytes of an open file to the disk.
  virtual bool syncFile(int handle) = 0;
  // Forces the entries of a folder (a file renamed into it) to the disk.
  virtual bool syncFolder(const std::string& folder) = 0;
  virtual EraseResult eraseFile(const std::string& path) = 0;
  // Renames `from` over `to` in one step: `to` is at every moment either its
  // old or its new self.
  virtual bool renameFile(const std::string& from, const std::string& to) = 0;

  // Names. Both '/' and '\' separate directories in the names given here.
  // The folder the run started in, asked of the system once.
  virtual const std::string& currentDirectory() = 0;
  virtual bool isDirectory(const std::string& path) = 0;
  // True when a file or directory of that name exists.
  virtual bool pathExists(const std::string& path) = 0;
  // Creates the directory `path` and every missing one above it; true when
  // it exists as a directory afterwards.
  virtual bool makeDirectory(const std::string& path) = 0;
  // Every entry of the directory part of `pattern` whose name matches the
  // last part, which may hold '*' and '?'; letter case is not significant.
  virtual std::vector<FindEntry> findFiles(const std::string& pattern) = 0;
  // The entry named exactly `path` (the same spelling, no wildcards), as
  // findFiles would give it; false when there is none. One look-up, however
  // large the directory.
  virtual bool findExact(const std::string& path, FindEntry& entry) = 0;
  virtual LocalTime toLocalTime(int64_t modified) = 0;
  // The current system time in UTC; false when it cannot be had.
  virtual bool currentTime(LocalTime& utc) = 0;

  // Console.
  virtual void writeConsole(std::string_view text) = 0;
  virtual void flushConsole() = 0;
  virtual bool stdoutIsTerminal() = 0;
  virtual bool readConsoleLine(std::string& line) = 0;
  // Writes to standard error, after everything the console holds so far.
  virtual void writeErrorConsole(std::string_view text) = 0;

  // Environment and processes.
  virtual const char* environment(const char* name) = 0;
  virtual int processId() = 0;
  // Starts this same program again (its own executable, never one found
  // along the search path) with `arguments` as its argument list, each
  // entry one argument as it is (arguments[0] is the program name it sees).
  // The result is 0 with `child` set, or the system error number.
  virtual int startChild(const std::vector<std::string>& arguments, long& child) = 0;
  // Waits for a child of startChild; the result is its exit code, 2 when it
  // did not end normally (a signal).
  virtual int waitChild(long child) = 0;
  // Starts a child as startChild does, but with standard input from the
  // null device and its standard output and standard error each going into
  // a pipe of this process, kept until waitAnyChild hands them out. The
  // start may go on after the return: a failure found then comes back from
  // waitAnyChild as the child's startError.
  virtual int startCapturedChild(const std::vector<std::string>& arguments, long& child) = 0;
  // Waits until one of the captured children has ended (any of them, not
  // necessarily the oldest), reading the pipes of all of them meanwhile so
  // that none is held up by a full pipe. False when none is left.
  virtual bool waitAnyChild(EndedChild& ended) = 0;

  // The end of a run that stops short of its usual return (a fatal message,
  // a command-line error), its closing work done: the system's platform
  // writes the console output still waiting and ends the process with exit
  // code `code`, without unwinding the stack; a platform inside another
  // program throws RunEnded instead.
  [[noreturn]] virtual void endRun(int code) = 0;
};

// The real operating system; main() makes the one instance of a run.
std::unique_ptr<Platform> makeSystemPlatform();

}  // namespace orc
