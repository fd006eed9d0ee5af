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

// Gives each test its own folder and runs the real binaries there through shell(). Both compile()
// and run() overwrite `out` and `err`, so a test must check them before its next call.
class OrcrunTool : public ::testing::Test {
 protected:
  fs::path folder;
  std::string out;
  std::string err;
  void SetUp() override {
    // Process id and test name keep tests that run at the same time in separate folders.
    folder = fs::temp_directory_path() / ("orcrun-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // command reads it.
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
    // -1 stands for a shell that did not exit normally and matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Compiles `source` as NAME.s into NAME.mac.
  void compile(const std::string& name, const std::string& source) {
    write(name + ".s", source);
    // A failed ASSERT leaves only compile(); the calling test goes on.
    ASSERT_EQ(shell(std::string("'") + ORC_BINARY + "' -q " + name + ".s"), 0) << out;
  }
  int run(const std::string& arguments) { return shell(std::string("'") + ORCRUN_BINARY + "' " + arguments); }
};

TEST_F(OrcrunTool, PrintsWhatTheMacroPrintsAndTheBuffer) {
  compile("greet", "proc Main()\n  WriteLine(\"n=\", NumLines())\n  EndFile()\n  InsertText(\"!\")\nend\n");
  write("text.txt", "a\r\nb\n");
  EXPECT_EQ(run("greet.mac --text text.txt --print-buffer"), 0) << err;
  // The macro's own output comes first, then the buffer: "!" lands after the last line's "b", and
  // the "\r\n" of the input is printed as "\n".
  EXPECT_EQ(out, "n=2\na\nb!\n");
  EXPECT_EQ(err, "");
}

TEST_F(OrcrunTool, TraceGoesToStandardErrorAsTheListingShowsIt) {
  compile("one", "proc Main()\n  integer x\n  x = 300\nend\n");
  EXPECT_EQ(run("one.mac --trace"), 0) << err;
  EXPECT_EQ(out, "");
  // 300 is 0x012C, stored low byte first as 2C 01.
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
  EXPECT_EQ(err, "orcrun: cannot read 'missing.mac': no such file\n");
  // A wrong command line has its own code: no macro ran.
  for (const char* arguments : {"calls.mac --max-steps", "", "calls.mac --bogus", "a.mac b.mac"}) {
    EXPECT_EQ(run(arguments), 64) << arguments;
    EXPECT_EQ(err.rfind("usage: orcrun", 0), 0u) << err;
  }
}

// Only regular files of a bounded size are read: a device or a pipe gets
// an answer at once instead of an endless read or a wait.
TEST_F(OrcrunTool, ReadsOnlyRegularFilesOfBoundedSize) {
  compile("one", "proc Main()\n  WriteLine(NumLines())\nend\n");
  ASSERT_EQ(shell("mkfifo pipe"), 0);
  const char* runs[][2] = {{"/dev/zero", "/dev/zero"}, {"pipe", "pipe"}, {"one.mac --text /dev/zero", "/dev/zero"},
                           {"one.mac --text pipe", "pipe"}, {".", "."}};
  for (const auto& run : runs) {
    EXPECT_EQ(shell(std::string("timeout 10 '") + ORCRUN_BINARY + "' " + run[0]), 2) << run[0];
    EXPECT_EQ(err.rfind(std::string("orcrun: cannot read '") + run[1] + "': ", 0), 0u) << err;
    EXPECT_EQ(out, "") << run[0];
  }
}

TEST_F(OrcrunTool, MaxStepsTakesANumberInItsRange) {
  compile("one", "proc Main()\n  WriteLine(\"ran\")\nend\n");
  for (const char* value : {"0", "-5", "12x", "", "1000000000001", "99999999999999999999999"}) {
    EXPECT_EQ(run(std::string("one.mac --max-steps '") + value + "'"), 64) << value;
    EXPECT_EQ(err.rfind("orcrun: --max-steps takes a number from 1 to 1000000000000\n", 0), 0u) << err;
    EXPECT_EQ(out, "") << value;
  }
  EXPECT_EQ(run("one.mac --max-steps 1000000000000"), 0) << err;
  EXPECT_EQ(out, "ran\n");
}

// Keys as the editor reads them: a two-key sequence, a key bound straight to
// a built-in command (which runs on the buffer), a procedure that is not
// public, and the messages for a key that does not exist or only starts
// sequences.
TEST_F(OrcrunTool, PressesKeysAndTwoKeySequences) {
  compile("keys", "proc Shout()\n  WriteLine(\"line \", CurrLine())\nend\n"
                  "proc Main()\nend\n<Ctrl K><L> Shout()\n<Ctrl K><D> DelLine()\n<F2> Shout()\n");
  write("text.txt", "one\ntwo\n");
  struct Case {
    const char* keys;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {"<Ctrl K><L>", 0, "line 1\none\ntwo\n", ""},
      {"<Ctrl K><D>", 0, "two\n", ""},
      {"<Ctrl K><D><F2>", 0, "line 1\n", ""},
      {"<Ctrl Foo>", 2, "", "orcrun: keys.mac: unknown key <Ctrl Foo>\n"},
      {"<Ctrl K>", 2, "", "orcrun: keys.mac: the key <Ctrl K> starts two-key sequences: press the second key too\n"},
      {"<Ctrl K><Q>", 2, "", "orcrun: keys.mac: no body is bound to the key <Ctrl K><Q>\n"},
  };
  for (const Case& test : cases) {
    std::string extra = std::string(test.keys) == "<Ctrl K><D><F2>" ? "" : " --print-buffer";
    EXPECT_EQ(run(std::string("keys.mac --text text.txt --key '") + test.keys + "'" + extra), test.exitCode) << test.keys;
    EXPECT_EQ(out, test.out) << test.keys;
    EXPECT_EQ(err, test.err) << test.keys;
  }
}

// What a run prints goes out as it is printed: a run killed from outside
// has shown its lines.
TEST_F(OrcrunTool, OutputIsStreamedNotHeldUntilTheEnd) {
  compile("spin", "proc Main()\n  WriteLine(\"started\")\n  loop\n  endloop\nend\n");
  EXPECT_NE(shell(std::string("timeout -s KILL 2 '") + ORCRUN_BINARY + "' spin.mac --max-steps 1000000000000"), 0);
  EXPECT_EQ(out, "started\n");
}

// Memory running out is a fault with a message, never an abort. (Address
// space limits do not work under the sanitizers, which reserve a great
// deal of it.)
TEST_F(OrcrunTool, OutOfMemoryIsAFault) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#else
  compile("grow", "proc Main()\n  WriteLine(\"growing\")\n  loop\n    AddLine(Format(\"\":250:\"x\"))\n  endloop\nend\n");
  EXPECT_EQ(shell(std::string("ulimit -v 20000; '") + ORCRUN_BINARY + "' grow.mac --max-steps 1000000000"), 2);
  EXPECT_EQ(out, "growing\n");
  EXPECT_EQ(err, "orcrun: grow.mac: out of memory\n");
#endif
}

// orcrun --test: a source compiled in a temporary place (nothing beside
// it), each test passed or failed with what differed, the count line, the
// exit code, and the JUnit report.
TEST_F(OrcrunTool, TestModeReportsEachTestWithWhatDiffered) {
  write("upper.s", "proc Main()\n  string s[40] = \"\"\n  if Ask(\"Word:\", s)\n    GotoLine(2)\n"
                   "    if Find(s, \"i\")\n      Replace(s, Upper(s), \"n\")\n    endif\n  endif\n"
                   "  WriteLine(\"done\")\nend\n"
                   "proc Spin()\n  loop\n  endloop\nend\npublic proc Wild()\n  Spin()\nend\n"
                   "public proc Bad()\n  AbandonEditor()\nend\n");
  std::string common = "macro: upper.s\n--- before\nab\n{|}ab cd AB\n--- answers\nab\n";
  write("pass.test", common + "--- after\nab\n{|}AB cd AB\n--- output\ndone\n");
  write("changed.test", common + "--- after\nab\n{|}AB cd AC\n--- output\ndone\n");
  write("spin.test", "macro: upper.s\nentry: Wild\nmax-steps: 1000\n");
  write("fault.test", "macro: upper.s\nentry: Bad\n");
  EXPECT_EQ(run("--test pass.test"), 0) << out;
  EXPECT_EQ(out, "PASS pass.test:1: pass.test\n1 passed, 0 failed\n");
  EXPECT_FALSE(fs::exists(folder / "upper.mac"));
  EXPECT_EQ(run("--test changed.test spin.test fault.test --junit=report.xml"), 1) << out;
  EXPECT_EQ(out,
            "FAIL changed.test:1: changed.test\n"
            "    the buffer after the run differs:\n"
            "      ab\n"
            "    - {|}AB cd AC\n"
            "    + {|}AB cd AB\n"
            "FAIL spin.test:1: spin.test\n"
            "    exit 2, expected 0\n"
            "    the run stopped: more than 1000 steps\n"
            "FAIL fault.test:1: fault.test\n"
            "    exit 3, expected 0\n"
            "    the run stopped: built-in 256 AbandonEditor is not simulated\n"
            "0 passed, 3 failed\n");
  std::string report = slurp(folder / "report.xml");
  EXPECT_NE(report.find("<testsuites tests=\"3\" failures=\"3\" errors=\"0\">"), std::string::npos) << report;
  EXPECT_NE(report.find("<testcase classname=\"spin.test\" name=\"spin.test\""), std::string::npos) << report;
  EXPECT_NE(report.find("<failure message=\"exit 2, expected 0\">"), std::string::npos) << report;
  write("expects.test", "macro: upper.s\nentry: Wild\nmax-steps: 1000\nexit: 2\n--- error\nmore than 1000 steps\n");
  EXPECT_EQ(run("--test expects.test"), 0) << out;
  fs::create_directory(folder / "none");
  EXPECT_EQ(run("--test none"), 2);
  EXPECT_EQ(out, "ERROR none: no *.test file in this folder\n0 passed, 0 failed\n");
  write("broken.test", "macro: upper.s\nwhat: is this\n");
  EXPECT_EQ(run("--test broken.test"), 2);
  EXPECT_EQ(out, "ERROR broken.test: line 2: not a setting: what: is this\n0 passed, 0 failed\n");
  write("bad.s", "proc Main()\n  Nonsense(\nend\n");
  write("bad.test", "macro: bad.s\n");
  EXPECT_EQ(run("--test bad.test"), 1);
  EXPECT_EQ(out.rfind("FAIL bad.test:1: bad.test\n    the compile of bad.s failed (exit 2):\n", 0), 0u) << out;
}

// The example macros' own tests pass as they stand; one character changed
// in one expectation fails that test alone, shows the line that differs
// and makes the exit code non-zero.
TEST_F(OrcrunTool, AnExampleTestWithOneCharacterChangedFails) {
  struct Change {
    const char* file;
    const char* from;
    const char* to;
    const char* shown;  // what the report shows of it, the test's header first
  };
  const Change changes[] = {
      {"sortlines.test", "delta{]]}\nalpha\n", "delte{]]}\nalpha\n",
       "FAIL examples/tests/sortlines.test:19: only the marked lines, the block kept\n"
       "    the buffer after the run differs:\n      {[[}bravo\n      charlie\n    - delte{]]}\n    + delta{]]}\n      alpha\n"},
      {"togglecomment.test", "// al{|}ready", "// a{|}lready",
       "FAIL examples/tests/togglecomment.test:5: comments a line\n"
       "    the buffer after the run differs:\n        // code();\n    - // a{|}lready\n    + // al{|}ready\n"},
      {"hello.test", "Hello from Ormal", "Hello from Ormam",
       "FAIL examples/tests/hello.test:1: hello.test\n    the output differs:\n    - Hello from Ormam\n    + Hello from Ormal\n"},
  };
  auto copyExamples = [&] {
    fs::remove_all(folder / "examples");
    fs::copy(fs::path(ORC_SOURCE_DIR) / "examples", folder / "examples", fs::copy_options::recursive);
  };
  copyExamples();
  ASSERT_EQ(run("--test examples/tests"), 0) << out;
  size_t passed = std::stoul(out.substr(out.rfind('\n', out.size() - 2) + 1));
  for (const Change& change : changes) {
    copyExamples();
    fs::path file = folder / "examples" / "tests" / change.file;
    std::string text = slurp(file);
    size_t at = text.find(change.from);
    ASSERT_NE(at, std::string::npos) << change.file;
    write("examples/tests/" + std::string(change.file), text.replace(at, std::string(change.from).size(), change.to));
    EXPECT_EQ(run("--test examples/tests"), 1) << out;
    EXPECT_NE(out.find(change.shown), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), std::to_string(passed - 1) + " passed, 1 failed\n") << out;
  }
}

// A folder of tests is searched with its folders, but not through a
// symbolic link: one that leads back up ran the same tests again and again.
TEST_F(OrcrunTool, TestFoldersAreSearchedOnceEach) {
  fs::create_directories(folder / "tests" / "deeper");
  write("tests/said.test", "--- source\nproc Main()\n  Write(\"said\")\nend\n--- output\nsaid{-}\n");
  write("tests/deeper/also.test", "--- source\nproc Main()\nend\n--- output\n");
  write("tests/deeper/notes.txt", "not a test");
  fs::create_directory_symlink("..", folder / "tests" / "deeper" / "up");
  EXPECT_EQ(run("--test tests"), 0) << out;
  EXPECT_EQ(out, "PASS tests/deeper/also.test:1: also.test\nPASS tests/said.test:1: said.test\n2 passed, 0 failed\n");
}

// A test's sandbox is read from the disk, but what the run saves stays in
// memory, where `--- saved NAME` finds it: the folder is the same after
// the test, which can run again.
TEST_F(OrcrunTool, TestModeSandboxWritesStayInMemory) {
  fs::create_directory(folder / "files");
  write("files/in.txt", "from disk\n");
  write("files/text.txt", "old\n");
  std::string test =
      "sandbox: files\n--- source\nproc Main()\n  InsertFile(\"in.txt\")\n  SaveFile()\n  SaveAs(\"out.txt\")\nend\n"
      "--- before\nfirst\n--- saved text.txt\nfirst\nfrom disk\n--- saved in.txt\nfrom disk\n--- saved out.txt\n";
  write("save.test", test + "first\nfrom disk\n");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run("--test save.test"), 0) << out;
    EXPECT_EQ(slurp(folder / "files" / "text.txt"), "old\n");
    EXPECT_FALSE(fs::exists(folder / "files" / "out.txt"));
  }
  write("save.test", test + "first\nfrom disc\n--- saved none.txt\n");
  EXPECT_EQ(run("--test save.test"), 1);
  EXPECT_EQ(out,
            "FAIL save.test:1: save.test\n    the file out.txt after the run differs:\n      first\n    - from disc\n    + from disk\n"
            "    the file none.txt is not in the sandbox after the run\n0 passed, 1 failed\n");
}

// A test's compile writes nothing on the disk, whatever outputs its
// options ask for: the folder holds the same files afterwards; an inline
// source is read from the test file and may include a file of its folder.
TEST_F(OrcrunTool, TestModeCompilesInMemory) {
  write("shout.s", "proc Main()\n#if LOUD\n  WriteLine(\"LOUD\")\n#else\n  WriteLine(\"quiet\")\n#endif\nend\n");
  write("part.si", "proc Part()\n  InsertText(\"part\")\nend\n");
  write("shout.test",
        "macro: shout.s\noptions: -dLOUD -m -v --depfile\n=== loud\n--- output\nLOUD\n"
        "=== an inline source with an include\nmacro: inline.s\noptions: -m\n--- source\n#include \"part.si\"\n"
        "proc Main()\n  Part()\nend\n--- before\n{|}x\n--- after\npart{|}x\n");
  write("shout.mac", "not a macro: the test must not read nor replace it");
  auto listing = [&] {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "stdout.txt" && entry.path().filename() != "stderr.txt")
        names += entry.path().filename().string() + "\n";
    return names;
  };
  fs::create_directory(folder / "scratch");
  std::string before = listing();
  EXPECT_EQ(shell("TMPDIR=scratch '" + std::string(ORCRUN_BINARY) + "' --test shout.test"), 0) << out;
  EXPECT_EQ(out, "PASS shout.test:3: loud\nPASS shout.test:6: an inline source with an include\n2 passed, 0 failed\n");
  EXPECT_EQ(listing(), before);
  EXPECT_TRUE(fs::is_empty(folder / "scratch"));
  EXPECT_EQ(slurp(folder / "shout.mac"), "not a macro: the test must not read nor replace it");
  write("shout.test", "macro: shout.s\noptions: -dLOUD -m -v\n--- output\nLOUD\n");
  EXPECT_EQ(run("--test shout.test"), 0) << out;
  EXPECT_FALSE(fs::exists(folder / "shout.map"));
}

// A run that passes its time limit fails with that as the reason, and the
// JUnit report stays well-formed XML with the right counts whatever bytes
// the failure shows (markup characters, a byte of another code page).
TEST_F(OrcrunTool, TestModeTimeLimitAndAWellFormedJUnitReport) {
  write("spin.test", "max-steps: 1000000000000\ntime-limit: 100\n--- source\nproc Main()\n  loop\n  endloop\nend\n"
                     "=== spins\n--- before\na<&\"]]>b\n--- after\nc\xe9\n=== passes\n--- source\nproc Main()\nend\n");
  EXPECT_EQ(run("--test spin.test --junit=report.xml"), 1) << out;
  EXPECT_EQ(out,
            "FAIL spin.test:8: spins\n    exit 2, expected 0\n    the run stopped: more than 100 ms\n"
            "    the buffer after the run differs:\n    - c\xe9\n    + a<&\"]]>b\n"
            "PASS spin.test:13: passes\n1 passed, 1 failed\n");
  if (shell("command -v xmllint") != 0) GTEST_SKIP() << "xmllint is not installed: the report is not parsed";
  ASSERT_EQ(shell("xmllint --noout report.xml"), 0) << err;
  const std::pair<const char*, const char*> counts[] = {
      {"string(/testsuites/@tests)", "2"},
      {"string(/testsuites/@failures)", "1"},
      {"string(/testsuites/@errors)", "0"},
      {"count(//testcase)", "2"},
      {"count(//testcase/failure)", "1"},
      {"string(//testcase[failure]/@name)", "spins"},
      {"string(//failure/@message)", "exit 2, expected 0"},
      {"contains(//failure, \"+ a<&\")", "true"},
      {"contains(//failure, \"]]>b\")", "true"},
      {"contains(//failure, \"- c\\xE9\")", "true"},
  };
  for (const auto& [path, value] : counts) {
    EXPECT_EQ(shell(std::string("xmllint --xpath '") + path + "' report.xml"), 0) << path << err;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    EXPECT_EQ(out, value) << path;
  }
}

}  // namespace
