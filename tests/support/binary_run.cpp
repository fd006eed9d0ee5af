/*
 * Gives a test its own temporary folder and runs a program inside it through the shell. A test
 * builds a TempFolder, writes input files, calls runBinary and reads back what the program left
 * there; the destructor clears the folder. The program's output passes through files next to the
 * folder, which are read and deleted before runBinary returns.
 */
#include "support/binary_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace orc {
namespace {

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
  // The process id keeps test processes running at the same time apart. current_test_info() is
  // null outside a running test, so build a TempFolder only inside one.
  path_ = std::filesystem::temp_directory_path() /
          (prefix + "-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& name) const { return readWhole(path_ / name); }

BinaryRun runBinary(const TempFolder& folder, const std::string& binary, const std::string& arguments,
                    ErrorStream errors) {
  // The streams go to files beside the folder, so that the program never
  // sees them among its own files.
  std::string outPath = folder.path().string() + ".out";
  std::string errPath = folder.path().string() + ".err";
  // Output is redirected first, so that `2>&1` then sends errors to the same file.
  std::string streams = " >'" + outPath + "' 2>" + (errors == ErrorStream::merged ? "&1" : "'" + errPath + "'");
  // A run that hangs is ended (and fails) rather than holding the suite.
  std::string command = "cd '" + folder.path().string() + "' && timeout 60 '" + binary + "' " + arguments +
                        " </dev/null" + streams;
  int status = std::system(command.c_str());
  BinaryRun run;
  // A run ended by `timeout` gives 124 here, not -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readWhole(outPath);
  if (errors == ErrorStream::apart) run.err = readWhole(errPath);
  std::error_code ignored;
  std::filesystem::remove(outPath, ignored);
  std::filesystem::remove(errPath, ignored);
  return run;
}

}  // namespace orc
