#pragma once
// A platform that is the system's in all but two things: what a compile
// writes on the console is kept (a test shows it when the compile fails),
// and the end of a run short of its return comes back to the caller
// instead of ending the process, so that one failed compile does not end
// a whole test run.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace orc {

class ConsoleCapture : public Platform {
 public:
  explicit ConsoleCapture(Platform& system) : system_(system) {}
  std::string console;  // everything written on the console and the error console

  int openFile(const std::string& path, char mode) override { return system_.openFile(path, mode); }
  long readFile(int handle, uint8_t* data, size_t size) override { return system_.readFile(handle, data, size); }
  long writeFile(int handle, const uint8_t* data, size_t size) override { return system_.writeFile(handle, data, size); }
  long seekFile(int handle, long offset) override { return system_.seekFile(handle, offset); }
  bool closeFile(int handle) override { return system_.closeFile(handle); }
  long fileSize(int handle) override { return system_.fileSize(handle); }
  bool placeOutput(const std::string& path, OutputPlace& place) override { return system_.placeOutput(path, place); }
  int createWorkFile(const std::string& path, int permissions, bool& nameTaken) override {
    return system_.createWorkFile(path, permissions, nameTaken);
  }
  int removeAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) override {
    return system_.removeAbandonedFiles(folder, prefix, suffix);
  }
  bool syncFile(int handle) override { return system_.syncFile(handle); }
  bool syncFolder(const std::string& folder) override { return system_.syncFolder(folder); }
  EraseResult eraseFile(const std::string& path) override { return system_.eraseFile(path); }
  bool renameFile(const std::string& from, const std::string& to) override { return system_.renameFile(from, to); }
  const std::string& currentDirectory() override { return system_.currentDirectory(); }
  bool isDirectory(const std::string& path) override { return system_.isDirectory(path); }
  bool pathExists(const std::string& path) override { return system_.pathExists(path); }
  bool makeDirectory(const std::string& path) override { return system_.makeDirectory(path); }
  std::vector<FindEntry> findFiles(const std::string& pattern) override { return system_.findFiles(pattern); }
  bool findExact(const std::string& path, FindEntry& entry) override { return system_.findExact(path, entry); }
  LocalTime toLocalTime(int64_t modified) override { return system_.toLocalTime(modified); }
  bool currentTime(LocalTime& utc) override { return system_.currentTime(utc); }
  void writeConsole(std::string_view text) override { console += text; }
  void flushConsole() override {}
  bool stdoutIsTerminal() override { return false; }
  bool readConsoleLine(std::string&) override { return false; }
  void writeErrorConsole(std::string_view text) override { console += text; }
  const char* environment(const char* name) override { return system_.environment(name); }
  int processId() override { return system_.processId(); }
  // A compile inside a test run starts no other process.
  int startChild(const std::vector<std::string>&, long&) override { return 1; }
  int waitChild(long) override { return 2; }
  int startCapturedChild(const std::vector<std::string>&, long&) override { return 1; }
  bool waitAnyChild(EndedChild&) override { return false; }
  [[noreturn]] void endRun(int) override { throw RunEnded{}; }

 private:
  Platform& system_;
};

}  // namespace orc
