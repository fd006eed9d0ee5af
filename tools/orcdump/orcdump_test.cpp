// The orcdump binary on real files: its exit codes and where it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/binary_run.h"

namespace {

namespace fs = std::filesystem;

// The smallest compiled macro: a header without entry points or code (so
// the code offset is the publics size, 4) and a publics table without entries.
const std::string kEmptyMacro = std::string("\xFF\xFFQorix\xAB\x30\x00", 10) + std::string(16, '\xFF') +
                                std::string(6, '\0') + std::string("\x04\x00", 2) + std::string(6, '\0') +
                                std::string("\x04\x00\x00\x00", 4) + std::string(6, '\0') +
                                std::string("\x04\x00\x00\x00", 4);

class OrcdumpTool : public ::testing::Test {
 protected:
  orc::TempFolder temp{"orcdump"};
  const fs::path& folder = temp.path();
  std::string out;
  std::string err;
  void write(const std::string& name, const std::string& bytes) { temp.write(name, bytes); }
  // Runs orcdump with `arguments` in the folder; fills `out` and `err`.
  int run(const std::string& arguments) {
    orc::BinaryRun result = orc::runBinary(temp, ORCDUMP_BINARY, arguments, orc::ErrorStream::apart);
    out = result.out;
    err = result.err;
    return result.exitCode;
  }
};

TEST_F(OrcdumpTool, WellFormedFileIsListedWithExitCodeZero) {
  ASSERT_EQ(kEmptyMacro.size(), 54u);
  write("empty.mac", kEmptyMacro);
  EXPECT_EQ(run("empty.mac"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("  kind                0 compiled macro\n"), std::string::npos) << out;
  EXPECT_NE(out.find("publics               4 bytes, 0 entries\n"), std::string::npos) << out;
}

TEST_F(OrcdumpTool, EveryFailureIsExitCodeTwoWithAMessage) {
  write("cut.mac", kEmptyMacro.substr(0, 52));
  write("text.txt", "just some text\n");
  struct Case {
    const char* arguments;
    const char* message;
    bool listing;  // what could be read is printed before the message
  };
  const Case cases[] = {
      {"cut.mac", "orcdump: cut.mac: the sections need 54 bytes, the file has 52\n", true},
      {"text.txt", "orcdump: text.txt: no signature: not a compiled macro file\n", false},
      {"missing.mac", "orcdump: cannot read 'missing.mac': no such file\n", false},
      {"", "usage: orcdump FILE.mac\n", false},
      {"a.mac b.mac", "usage: orcdump FILE.mac\n", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(run(test.arguments), 2) << test.arguments;
    EXPECT_EQ(err, test.message) << test.arguments;
    EXPECT_EQ(out.rfind("header", 0) == 0, test.listing) << test.arguments;
  }
}

// Only a regular file of a bounded size is read: a folder, a pipe nobody
// writes to, an endless device or a huge file each get their own answer at
// once instead of a hang or an exhausted memory.
TEST_F(OrcdumpTool, OnlyRegularFilesOfBoundedSizeAreRead) {
  fs::create_directory(folder / "dir.mac");
  ASSERT_EQ(::mkfifo((folder / "pipe.mac").c_str(), 0600), 0);
  {
    std::ofstream huge(folder / "huge.mac", std::ios::binary);
    huge << kEmptyMacro;
  }
  fs::resize_file(folder / "huge.mac", (16u << 20) + 1);  // sparse: no disk is spent
  const std::pair<const char*, const char*> cases[] = {
      {"dir.mac", "orcdump: cannot read 'dir.mac': it is a folder\n"},
      {"pipe.mac", "orcdump: cannot read 'pipe.mac': not a regular file (a device, a pipe or a socket)\n"},
      {"/dev/zero", "orcdump: cannot read '/dev/zero': not a regular file (a device, a pipe or a socket)\n"},
      {"huge.mac", "orcdump: cannot read 'huge.mac': larger than 16777216 bytes\n"},
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(run(name), 2) << name;
    EXPECT_EQ(err, message) << name;
    EXPECT_EQ(out, "") << name;
  }
  fs::resize_file(folder / "huge.mac", 16u << 20);  // at the bound: read, and found damaged
  EXPECT_EQ(run("huge.mac"), 2);
  EXPECT_NE(err.find("orcdump: huge.mac: "), std::string::npos) << err;
}

}  // namespace
