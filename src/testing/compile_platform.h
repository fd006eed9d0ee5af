#pragma once
// The platform a test's compile runs on: sources and includes are read from
// the disk, or from memory when the test gives its source inline; whatever
// the compile writes (the macro, a map, the publics' C files) stays in
// memory, and nothing is written, renamed or erased on the disk. The
// console is kept (ConsoleCapture) to show why a compile failed.
#include <map>
#include <string>
#include <vector>

#include "testing/console_capture.h"

namespace orc {

class CompilePlatform final : public ConsoleCapture {
 public:
  explicit CompilePlatform(Platform& system) : ConsoleCapture(system), system_(system) {}

  // Puts a file in memory under `path` (made absolute): read in place of
  // any file of that name on the disk.
  void addFile(const std::string& path, std::string text);
  // The text the compile wrote or was given under `path`; null when none.
  const std::string* fileAt(const std::string& path) const;

  int openFile(const std::string& path, char mode) override;
  long readFile(int handle, uint8_t* data, size_t size) override;
  long writeFile(int handle, const uint8_t* data, size_t size) override;
  long seekFile(int handle, long offset) override;
  bool closeFile(int handle) override;
  long fileSize(int handle) override;
  bool placeOutput(const std::string& path, OutputPlace& place) override;
  int createWorkFile(const std::string& path, int permissions, bool& nameTaken) override;
  int removeAbandonedFiles(const std::string&, std::string_view, std::string_view) override { return 0; }
  bool syncFile(int) override { return true; }
  bool syncFolder(const std::string&) override { return true; }
  EraseResult eraseFile(const std::string& path) override;
  bool renameFile(const std::string& from, const std::string& to) override;
  bool isDirectory(const std::string& path) override;
  bool pathExists(const std::string& path) override;
  bool makeDirectory(const std::string& path) override { return isDirectory(path) || !pathExists(path); }
  std::vector<FindEntry> findFiles(const std::string& pattern) override;
  bool findExact(const std::string& path, FindEntry& entry) override;

 private:
  static constexpr int kMemoryHandles = 1 << 20;  // handles from here up are this platform's
  struct OpenText {
    std::string path;
    size_t position = 0;
    bool isOpen = false;
  };
  std::string full(const std::string& path) const;
  OpenText* memoryHandle(int handle);
  int openMemory(const std::string& path);

  Platform& system_;
  std::map<std::string, std::string> files_;
  std::vector<OpenText> open_;
};

}  // namespace orc
