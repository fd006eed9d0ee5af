// The orcdump binary on real files: its exit codes and where it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
  fs::path folder;
  std::string out;
  std::string err;
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orcdump-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs orcdump with `arguments` in the folder; fills `out` and `err`.
  int run(const std::string& arguments) {
    std::string command = "cd '" + folder.string() + "' && '" + ORCDUMP_BINARY + "' " + arguments +
                          " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    out = slurp(folder / "stdout.txt");
    err = slurp(folder / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
      {"missing.mac", "orcdump: cannot read 'missing.mac'\n", false},
      {"", "usage: orcdump FILE.mac\n", false},
      {"a.mac b.mac", "usage: orcdump FILE.mac\n", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(run(test.arguments), 2) << test.arguments;
    EXPECT_EQ(err, test.message) << test.arguments;
    EXPECT_EQ(out.rfind("header", 0) == 0, test.listing) << test.arguments;
  }
}

}  // namespace
