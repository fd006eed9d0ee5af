// The orcrun binary on real files: what it prints where, and its exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class OrcrunTool : public ::testing::Test {
 protected:
  fs::path folder;
  std::string out;
  std::string err;
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orcrun-" + std::to_string(::getpid()) + "-" +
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
  int shell(const std::string& command) {
    int status = std::system(("cd '" + folder.string() + "' && " + command + " >stdout.txt 2>stderr.txt").c_str());
    out = slurp(folder / "stdout.txt");
    err = slurp(folder / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Compiles `source` as NAME.s into NAME.mac.
  void compile(const std::string& name, const std::string& source) {
    write(name + ".s", source);
    ASSERT_EQ(shell(std::string("'") + ORC_BINARY + "' -q " + name + ".s"), 0) << out;
  }
  int run(const std::string& arguments) { return shell(std::string("'") + ORCRUN_BINARY + "' " + arguments); }
};

TEST_F(OrcrunTool, PrintsWhatTheMacroPrintsAndTheBuffer) {
  compile("greet", "proc Main()\n  WriteLine(\"n=\", NumLines())\n  EndFile()\n  InsertText(\"!\")\nend\n");
  write("text.txt", "a\r\nb\n");
  EXPECT_EQ(run("greet.mac --text text.txt --print-buffer"), 0) << err;
  EXPECT_EQ(out, "n=2\na\nb!\n");
  EXPECT_EQ(err, "");
}

TEST_F(OrcrunTool, TraceGoesToStandardErrorAsTheListingShowsIt) {
  compile("one", "proc Main()\n  integer x\n  x = 300\nend\n");
  EXPECT_EQ(run("one.mac --trace"), 0) << err;
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("  0003  A7 2C 01           LDLITINT        300"), std::string::npos) << err;
  EXPECT_NE(err.find("acc=300"), std::string::npos) << err;
}

TEST_F(OrcrunTool, ExitCodesNameWhatStoppedTheRun) {
  compile("calls", "proc Main()\n  WriteLine(\"start\")\n  FileChanged()\nend\n"
                   "public proc Spin()\n  while 1\n  endwhile\nend\n");
  EXPECT_EQ(run("calls.mac"), 3);
  EXPECT_EQ(out, "start\n");
  EXPECT_EQ(err, "orcrun: calls.mac: built-in 1086 FileChanged is not simulated at 0x000C\n");
  EXPECT_EQ(run("calls.mac --entry spin --max-steps 50"), 2);
  EXPECT_EQ(err.rfind("orcrun: calls.mac: more than 50 steps at 0x", 0), 0u) << err;
  EXPECT_EQ(run("calls.mac --entry Nothing"), 2);
  EXPECT_EQ(err, "orcrun: calls.mac: no public procedure Nothing\n");
  write("junk.mac", "not a macro");
  EXPECT_EQ(run("junk.mac"), 2);
  EXPECT_EQ(err, "orcrun: junk.mac: no signature: not a compiled macro file\n");
  EXPECT_EQ(run("missing.mac"), 2);
  EXPECT_EQ(err, "orcrun: cannot read 'missing.mac'\n");
  // A wrong command line has its own code: no macro ran.
  for (const char* arguments : {"calls.mac --max-steps", "", "calls.mac --bogus", "a.mac b.mac"}) {
    EXPECT_EQ(run(arguments), 64) << arguments;
    EXPECT_EQ(err.rfind("usage: orcrun", 0), 0u) << err;
  }
}

}  // namespace
