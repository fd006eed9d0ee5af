#pragma once
// An in-memory platform for tests: files live in a map, everything printed is
// recorded, and faults can be injected into opens, writes, erases and renames.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orc {

class MemoryPlatform final : public Platform {
 public:
  // Files are keyed by their normalised full path; relative names are taken
  // from the current directory "/work".
  void addFile(const std::string& path, std::string contents, int64_t modified = 0);
  bool hasFile(const std::string& path) const;
  std::string fileContents(const std::string& path) const;
  void addDirectory(const std::string& path);
  // Every file's full path, in order.
  std::vector<std::string> fileNames() const;
  const std::string& console() const { return console_; }
  void clearConsole() { console_.clear(); }
  void feedInput(std::vector<std::string> lines) { input_ = std::move(lines); }

  // Fault injection.
  std::set<std::string> failOpen;    // full paths whose open fails
  std::set<std::string> failErase;   // full paths whose erase fails
  bool failRename = false;
  long shortWriteAfter = -1;         // total bytes after which writes stop (-1: never)
  bool failWrite = false;
  bool terminal = false;
  std::vector<std::vector<std::string>> children;  // argument lists of started children
  int childError = 0;
  std::vector<std::string> erased;   // every path erased, in order
  int readCalls = 0;
  // Systematic fault injection: every file call is counted, and its kind
  // noted ('o' open, 'r' read, 'w' write, 's' seek, 'c' close, 'e' erase,
  // 'n' rename, 'f' find). The call numbered `failCall` (from 1) fails; with
  // `shortCall` a read or write of that number delivers half instead (a read
  // of one byte cannot be short, and is not made to fail).
  long fileCalls = 0;
  long failCall = -1;
  bool shortCall = false;
  std::string callKinds;

  int openFile(const std::string& path, char mode) override;
  long readFile(int handle, uint8_t* data, size_t size) override;
  long writeFile(int handle, const uint8_t* data, size_t size) override;
  long seekFile(int handle, long offset) override;
  bool closeFile(int handle) override;
  EraseResult eraseFile(const std::string& path) override;
  bool renameFile(const std::string& from, const std::string& to) override;
  std::string currentDirectory() override { return "/work"; }
  bool isDirectory(const std::string& path) override;
  std::vector<FindEntry> findFiles(const std::string& pattern) override;
  LocalTime toLocalTime(int64_t modified) override;
  void writeConsole(std::string_view text) override { console_.append(text); }
  void flushConsole() override {}
  bool stdoutIsTerminal() override { return terminal; }
  bool readConsoleLine(std::string& line) override;
  const char* environment(const char* name) override;
  void yieldTimeSlice() override {}
  int runChild(const std::vector<std::string>& arguments) override;

  std::map<std::string, std::string> environmentValues;

 private:
  struct File {
    std::string contents;
    int64_t modified = 0;
  };
  struct Handle {
    std::string path;
    size_t position = 0;
    bool open = false;
  };
  std::string key(const std::string& path) const;
  bool faultHere(char kind);
  std::string resolve(const std::string& path) const;

  std::map<std::string, File> files_;
  std::set<std::string> directories_{"/", "/work"};
  std::vector<Handle> handles_;
  std::string console_;
  std::vector<std::string> input_;
  size_t inputPos_ = 0;
  long written_ = 0;
};

}  // namespace orc
