#pragma once
// The platform a language server's compile runs on: open documents are read
// from the editor's text in memory, every other file from the platform
// underneath (the disk); nothing is ever written, erased or renamed there,
// no child is started and nothing reaches the console.
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orc {

// The editor's documents by their absolute paths ('/' separators).
using DocumentTexts = std::map<std::string, std::string>;

class DocumentPlatform final : public Platform {
 public:
  // `base` is the folder relative names start from: the compiled
  // document's, as if orc32 were run there (the compile itself looks for
  // includes in the including file's folder and the include folders).
  DocumentPlatform(Platform& disk, const DocumentTexts& documents, std::string base);

  // The absolute path a name given to the compile stands for.
  std::string resolve(const std::string& name) const;

  int openFile(const std::string& path, char mode) override;
  long readFile(int handle, uint8_t* data, size_t size) override;
  long writeFile(int handle, const uint8_t* data, size_t size) override;
  long seekFile(int handle, long offset) override;
  bool closeFile(int handle) override;
  long fileSize(int handle) override;
  bool placeOutput(const std::string& path, OutputPlace& place) override;
  int createWorkFile(const std::string&, int, bool& nameTaken) override;
  int removeAbandonedFiles(const std::string&, std::string_view, std::string_view) override { return 0; }
  bool syncFile(int) override { return true; }
  bool syncFolder(const std::string&) override { return true; }
  EraseResult eraseFile(const std::string&) override { return EraseResult::notFound; }
  bool renameFile(const std::string&, const std::string&) override { return true; }

  const std::string& currentDirectory() override { return base_; }
  bool isDirectory(const std::string& path) override;
  bool makeDirectory(const std::string& path) override { return isDirectory(path); }  // creates nothing
  bool pathExists(const std::string& path) override;
  std::vector<FindEntry> findFiles(const std::string& pattern) override;
  bool findExact(const std::string& path, FindEntry& entry) override;
  LocalTime toLocalTime(int64_t modified) override { return disk_.toLocalTime(modified); }
  bool currentTime(LocalTime& utc) override { return disk_.currentTime(utc); }

  void writeConsole(std::string_view) override {}
  void flushConsole() override {}
  bool stdoutIsTerminal() override { return false; }
  bool readConsoleLine(std::string&) override { return false; }
  void writeErrorConsole(std::string_view) override {}

  const char* environment(const char*) override { return nullptr; }
  int processId() override { return 1; }
  int startChild(const std::vector<std::string>&, long&) override { return kRefused; }
  int waitChild(long) override { return 2; }
  int startCapturedChild(const std::vector<std::string>&, long&) override { return kRefused; }
  bool waitAnyChild(EndedChild&) override { return false; }
  [[noreturn]] void endRun(int) override { throw RunEnded{}; }

 private:
  static constexpr int kRefused = 38;          // the system's "not implemented"
  static constexpr int kMemoryHandles = 1 << 20;  // handles from here up are this platform's
  struct OpenText {
    const std::string* text = nullptr;  // null: a discarded output
    size_t position = 0;
    bool isOpen = false;
  };
  const std::string* documentAt(const std::string& path) const;
  int openMemory(const std::string* text);
  OpenText* memoryHandle(int handle);

  Platform& disk_;
  const DocumentTexts& documents_;
  std::string base_;
  std::vector<OpenText> open_;
};

}  // namespace orc
