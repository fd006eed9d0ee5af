#pragma once
// The real binaries (orc32, orcdump) run in a temporary folder of their own:
// one per test, removed afterwards.
#include <filesystem>
#include <string>

namespace orc {

class TempFolder {
 public:
  // A fresh folder named after `prefix`, the process and the current test.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct BinaryRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;    // standard output, or both streams when merged
  std::string err;    // standard error when kept apart
};

enum class ErrorStream { merged, apart };

// Runs `binary arguments` in `folder` with no input: the exit code and what
// it printed.
BinaryRun runBinary(const TempFolder& folder, const std::string& binary, const std::string& arguments,
                    ErrorStream errors);

}  // namespace orc
