#pragma once
// An in-memory platform for tests: files live in a map, everything printed is
// recorded, faults can be injected into opens, writes, erases and renames,
// and a run can be stopped dead at any call, as a killed process stops.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orc {

// Thrown by the call at which a run is stopped; nothing that runs on the
// platform catches it.
struct RunStopped {};

class MemoryPlatform final : public Platform {
 public:
  // Files are keyed by their normalised full path; relative names are taken
  // from the current directory "/work".
  void addFile(const std::string& path, std::string contents, int64_t modified = 0);
  bool hasFile(const std::string& path) const;
  std::string fileContents(const std::string& path) const;
  void addDirectory(const std::string& path);
  // A name that is neither a file nor a folder (a device, a pipe): it
  // exists, but opening it fails as it does for the system's platform.
  void addSpecialFile(const std::string& path) { specials_.insert(key(path)); }
  // Every file's full path, in order.
  std::vector<std::string> fileNames() const;
  const std::string& console() const { return console_; }
  void clearConsole() {
    console_.clear();
    errorConsole_.clear();
  }
  void feedInput(std::vector<std::string> lines) { input_ = std::move(lines); }

  // Fault injection. Every call of the file and process operations below is
  // counted; `failCall` makes one call of one operation fail (its count, from
  // 0), so that a test can fail each call of a run in turn.
  // A shortRead or shortWrite delivers half of what was asked (a read of one
  // byte cannot be short); a failed find finds nothing.
  enum class Operation { open, seek, read, shortRead, create, write, shortWrite, sync, close, rename, erase, time, find,
                         place, syncFolder, removeAbandoned, count };
  std::map<Operation, int> failCall;
  std::set<Operation> failAlways;  // every call of these fails
  std::map<Operation, int> calls;
  std::string faultFolder;  // when set, only calls on files in this folder (full path, ending in '/') count
  std::set<std::string> failOpen;    // full paths whose open fails
  std::set<std::string> failErase;   // full paths whose erase fails
  bool failRename = false;
  long shortWriteAfter = -1;         // total bytes after which writes stop (-1: never)
  bool failWrite = false;
  bool terminal = false;
  std::vector<std::vector<std::string>> children;  // argument lists of started children
  int childError = 0;                // the error number of a start that fails, 0 for success
  size_t childErrorFrom = 0;         // with childError: the first start (counted from 0) that fails
  // With childError: a captured start that fails is taken all the same and
  // its failure comes back when the child "ends", as a spawning thread's would.
  bool startsFailLate = false;
  std::vector<int> childExitCodes;   // the exit codes of the children in turn; 0 beyond
  // What the children print in turn (nothing beyond) on standard output and
  // standard error: a child of startChild prints it when it is waited for,
  // a captured child hands it out when it ends.
  std::vector<std::string> childOutputs, childErrors;
  // How long each child runs, in ticks from its start (1 beyond): captured
  // children end in the order of their end ticks, the later started first
  // on a tie, so that equal children end out of order.
  std::vector<int> childDurations;
  int capturedStarts = 0;            // startCapturedChild calls that started a child
  size_t mostRunning = 0;            // the most captured children running at once
  size_t runningChildren() const { return running_.size(); }
  const std::string& errorConsole() const { return errorConsole_; }
  LocalTime now{2024, 5, 17, 13, 45, 30};  // the system time (UTC)
  int permissions(const std::string& path) const;  // the permission bits of a file
  void setPermissions(const std::string& path, int bits);
  std::vector<std::string> erased;   // every path erased, in order
  int readCalls = 0;
  int exactLookups = 0;              // findExact calls that found an entry
  int folderScans = 0;               // findFiles calls
  int localTimeCalls = 0;            // toLocalTime calls (the time zone is read)

  // Stopping a run: the call numbered `stopAtCall` (from 0, counting every
  // call that reaches the files or starts a child) throws RunStopped before
  // it does anything, and so does every later call; the run's locks go as
  // a killed process's do. `resume` readies the platform for the next run.
  long stopAtCall = -1;
  long stepCalls = 0;  // the calls counted so far
  void resume();
  // A lock held on `path` by another process that is still running.
  void lockElsewhere(const std::string& path) { lockedElsewhere_.insert(key(path)); }
  // Order of the disk: renames of a file written since its last sync, and
  // the folders that received a file by a rename and were not synced since.
  int unsyncedRenames = 0;
  const std::set<std::string>& unsyncedFolders() const { return unsyncedFolders_; }

  int openFile(const std::string& path, char mode) override;
  bool placeOutput(const std::string& path, OutputPlace& place) override;
  int createWorkFile(const std::string& path, int permissions, bool& nameTaken) override;
  int removeAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) override;
  bool syncFolder(const std::string& folder) override;
  long readFile(int handle, uint8_t* data, size_t size) override;
  long writeFile(int handle, const uint8_t* data, size_t size) override;
  long seekFile(int handle, long offset) override;
  bool closeFile(int handle) override;
  long fileSize(int handle) override;
  bool syncFile(int handle) override;
  bool pathExists(const std::string& path) override;
  bool makeDirectory(const std::string& path) override;
  bool currentTime(LocalTime& utc) override;
  int processId() override { return 4242; }
  int startChild(const std::vector<std::string>& arguments, long& child) override;
  int waitChild(long child) override;
  int startCapturedChild(const std::vector<std::string>& arguments, long& child) override;
  bool waitAnyChild(EndedChild& ended) override;
  void writeErrorConsole(std::string_view text) override { errorConsole_.append(text); }
  // Records the code and throws RunEnded to the test's catch.
  [[noreturn]] void endRun(int code) override;
  int endedWith = -1;  // the code of the last endRun, -1 before one
  EraseResult eraseFile(const std::string& path) override;
  bool renameFile(const std::string& from, const std::string& to) override;
  const std::string& currentDirectory() override { return currentDirectory_; }
  bool isDirectory(const std::string& path) override;
  std::vector<FindEntry> findFiles(const std::string& pattern) override;
  bool findExact(const std::string& path, FindEntry& entry) override;
  LocalTime toLocalTime(int64_t modified) override;
  void writeConsole(std::string_view text) override { console_.append(text); }
  void flushConsole() override {}
  bool stdoutIsTerminal() override { return terminal; }
  bool readConsoleLine(std::string& line) override;
  const char* environment(const char* name) override;

  std::map<std::string, std::string> environmentValues;

 private:
  struct File {
    std::string contents;
    int64_t modified = 0;
    int permissions = 0644;
    bool unsynced = false;  // written since its last sync
  };
  struct Handle {
    std::string path;
    size_t position = 0;
    bool open = false;
  };
  std::string key(const std::string& path) const;
  std::string resolve(const std::string& path) const;
  bool holdsFolder(const std::string& full) const;
  // Counts a call of `operation`; true when this call is to fail.
  bool fails(Operation operation, const std::string& path);
  Handle* findHandle(int handle);
  int openHandle(const std::string& full);
  // Counts a call towards stopAtCall; throws RunStopped at it and after it.
  void step();
  bool lockedByAnyone(const std::string& full) const;

  std::map<std::string, File> files_;
  std::set<std::string> directories_{"/", "/work"};
  std::set<std::string> specials_;
  std::vector<Handle> handles_;
  std::string currentDirectory_ = "/work";
  std::string console_;
  std::string errorConsole_;
  struct RunningChild {
    long child;
    long endTick;
    int startError = 0;
  };
  std::vector<RunningChild> running_;
  long tick_ = 0;
  std::vector<std::string> input_;
  size_t inputPos_ = 0;
  long written_ = 0;
  bool stopped_ = false;
  std::map<std::string, int> locks_;  // a locked file's path and the handle that holds it
  std::set<std::string> lockedElsewhere_;
  std::set<std::string> unsyncedFolders_;
};

}  // namespace orc
