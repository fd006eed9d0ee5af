// The real binary, run in a temporary folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/fake_editor.h"

namespace {

namespace fs = std::filesystem;

class Cli : public ::testing::Test {
 protected:
  orc::TempFolder temp{"orc32-cli"};
  const fs::path& folder = temp.path();
  void write(const std::string& name, const std::string& text) { temp.write(name, text); }

 public:
  int runHere(const std::string& arguments, std::string& output) { return run(arguments, output); }

 protected:
  // Runs orc32 with `arguments` in the folder; returns the exit code and
  // fills `output` with what it printed.
  int run(const std::string& arguments, std::string& output) {
    orc::BinaryRun result = orc::runBinary(temp, ORC_BINARY, arguments, orc::ErrorStream::merged);
    output = result.out;
    return result.exitCode;
  }
};

TEST_F(Cli, ExitCodesOfTheCommonRuns) {
  write("foo.s", "$ text line\n");
  std::string output;
  EXPECT_EQ(run("-x foo.s", output), 0) << output;
  EXPECT_EQ(run("-z foo.s", output), 2);
  EXPECT_NE(output.find("Error   2201  (0,0)      Invalid option '-z'\n"), std::string::npos);
  EXPECT_EQ(run("-q missing.s", output), 2);
  EXPECT_NE(output.find("Error   2305  (0,0)      Error opening file '"), std::string::npos);
  EXPECT_EQ(run("--show_defines", output), 0);
  EXPECT_NE(output.find("\nFalse 0\n"), std::string::npos);
}

TEST_F(Cli, AMapIsWrittenOnlyWhenAskedBeforeTheSource) {
  write("foo.s", "$ text line\n");
  std::string output;
  EXPECT_EQ(run("-q foo.s -m", output), 0);
  EXPECT_FALSE(fs::exists(folder / "foo.map"));
  EXPECT_EQ(run("-q -m FOO.S", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "foo.map"));
}

// -m with a directory puts the source's map there, with a file name it is
// that file; a fatal error removes the map, an ordinary one keeps it.
TEST_F(Cli, WhereTheMapGoesAndWhetherItStays) {
  fs::create_directories(folder / "maps");
  write("foo.s", "proc Main()\nend\n");
  std::string output;
  EXPECT_EQ(run("-q -mmaps foo.s", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "maps" / "foo.map"));
  EXPECT_FALSE(fs::exists(folder / "foo.map"));
  EXPECT_EQ(run("-q -mlisting.txt foo.s", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "listing.txt"));
  write("error.s", "public proc P(integer a)\nend\n");
  EXPECT_EQ(run("-q -m error.s", output), 2) << output;
  EXPECT_TRUE(fs::exists(folder / "error.map"));
  EXPECT_FALSE(fs::exists(folder / "error.mac"));
  write("fatal.s", "proc P(\n");
  EXPECT_EQ(run("-q -m fatal.s", output), 2) << output;
  EXPECT_FALSE(fs::exists(folder / "fatal.map"));
}

// A fatal message ends the process where it is reported, its closing work
// done first: every line printed so far reaches the output (the last case
// prints more than the console buffer holds), the map and the outputs a
// failed compile must not leave are erased, older ones of the same names
// included, nothing else is left behind, and the exit code is 2.
TEST_F(Cli, AFatalMessageEndsTheProcessAfterTheClosingWork) {
  std::string notes;
  for (int i = 1; i <= 300; ++i) notes += "proc W" + std::to_string(i) + "() integer a" + std::to_string(i) + " end\n";
  const std::string fileLine = "\nFile: " + fs::canonical(folder).string() + "/fatal.s.\n";
  using Names = std::vector<std::string>;
  struct Case {
    std::string arguments;
    std::string source;
    std::string printedFirst;  // the output starts with these lines
    std::string printedLast;   // and ends with these (the whole output when empty)
    Names left;                // of "old" files of every output name beside the source
  } cases[] = {
      {"-q -m fatal.s", "proc Main() Qzxwvy = 1 end\n",
       fileLine + "Error   2335  (1,13)     Undefined symbol 'Qzxwvy' encountered\n", "", {"fatal.c", "fatal.h", "fatal.s"}},
      {"-q -m --diagnostics-format=gcc fatal.s", "proc Main() Qzxwvy = 1 end\n",
       "fatal.s:1:13: error: Undefined symbol 'Qzxwvy' encountered [2335]\n", "", {"fatal.c", "fatal.h", "fatal.s"}},
      {"-q -a fatal.s", "public proc P() Qzxwvy = 1 end\n",
       fileLine + "Error   2335  (1,17)     Undefined symbol 'Qzxwvy' encountered\n", "", {"fatal.mac", "fatal.map", "fatal.s"}},
      // Notes past the message limit are not shown; an error past it ends the run.
      {"-q -m fatal.s", notes + "public proc P(integer a)\nend\n",
       fileLine + "Note    0001  (1,19)     'a1' declared but never used\n",
       "Note    0001  (256,21)   'a256' declared but never used\n.\nToo many warnings/errors\n" +
           std::string(44, '.') + "\nError   2202  (301,1)    Parameters not allowed for 'PUBLIC' procedures\n",
       {"fatal.c", "fatal.h", "fatal.s"}},
  };
  for (const Case& test : cases) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const char* old : {"fatal.mac", "fatal.map", "fatal.c", "fatal.h"}) write(old, "old");
    write("fatal.s", test.source);
    std::string output;
    EXPECT_EQ(run(test.arguments, output), 2) << test.arguments << "\n" << output;
    if (test.printedLast.empty()) {
      EXPECT_EQ(output, test.printedFirst) << test.arguments;
    } else {
      EXPECT_EQ(output.substr(0, test.printedFirst.size()), test.printedFirst) << test.arguments;
      ASSERT_GT(output.size(), test.printedFirst.size() + test.printedLast.size());
      EXPECT_EQ(output.substr(output.size() - test.printedLast.size()), test.printedLast) << test.arguments;
    }
    Names left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, test.left) << test.arguments;
  }
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t wordAt(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// The binding files compile with the system's C compiler, and the structure
// they define holds exactly the code and the key tables of the compiled
// macro file of the same source.
TEST_F(Cli, BindingFilesHoldTheCodeAndKeyTablesOfTheMacroFile) {
  if (std::system("command -v cc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
  fs::create_directories(folder / "bind");
  write("bind/t.s",
        "integer count\n"
        "proc Helper(integer n)\n  count = count + n\n  Message(Format(count))\nend\n"
        "public proc Run()\n  Helper(1)\nend\n"
        "public proc Again()\n  integer i\n  for i = 1 to 3\n    Run()\n  endfor\nend\n"
        "<F1> Run()\n<Ctrl K><B> Again()\n"
        "keydef Editing\n  <Ctrl A> Message(\"a\")\n  <Alt X> Run()\nend\n"
        "proc Main()\n  Enable(Editing)\nend\n");
  write("local.h", "");
  std::string output;
  ASSERT_EQ(run("-q bind/t.s", output), 0) << output;
  ASSERT_EQ(run("-q -a bind/t.s", output), 0) << output;
  ASSERT_TRUE(fs::exists(folder / "bind" / "t.c"));
  fs::copy_file(folder / "bind" / "t.h", folder / "bind" / "bind.h");
  write("bind/main.c",
        "#include <stdio.h>\n#include \"bind.h\"\n"
        "int main(void) { fwrite(&bind_stuff, 1, sizeof bind_stuff, stdout); return 0; }\n");
  std::string build = "cd '" + (folder / "bind").string() +
                      "' && cc -std=gnu11 -c t.c && cc -std=gnu11 -c main.c && cc t.o main.o -o structure && "
                      "./structure > structure.bin";
  ASSERT_EQ(std::system(build.c_str()), 0);
  std::string mac = readFile(folder / "bind" / "t.mac");
  size_t keyTables = wordAt(mac, 26), publics = wordAt(mac, 32), code = wordAt(mac, 38);
  size_t dataStart = 50 + wordAt(mac, 44);
  ASSERT_GT(keyTables, 0u);
  ASSERT_EQ(mac.size(), dataStart + keyTables + publics + code);
  std::string expected = mac.substr(dataStart + keyTables + publics, code) + mac.substr(dataStart, keyTables);
  EXPECT_EQ(readFile(folder / "bind" / "structure.bin"), expected);
}

// A failed compile under -a leaves neither binding file, not even an older
// one of the same name.
TEST_F(Cli, AFailedBindingCompileLeavesNoBindingFiles) {
  write("p.s", "public proc P(integer a)\nend\n");
  write("p.c", "stale");
  write("p.h", "stale");
  std::string output;
  EXPECT_EQ(run("-q -a p.s", output), 2) << output;
  EXPECT_FALSE(fs::exists(folder / "p.c"));
  EXPECT_FALSE(fs::exists(folder / "p.h"));
  EXPECT_FALSE(fs::exists(folder / "p.mac"));
}

TEST_F(Cli, WindowsSeparatorsAndLetterCaseFindTheFile) {
  fs::create_directories(folder / "Inc");
  write("Inc/Keys.s", "$ keys\n");
  std::string output;
  EXPECT_EQ(run("-q 'inc\\keys'", output), 0) << output;
  // The file-name part takes its spelling on disk.
  EXPECT_NE(output.find("/inc/Keys.s"), std::string::npos) << output;
}

// An output that exists in another letter case is written over when it is
// spelled in lower, upper or capitalised letters; a name in any other mix of
// cases is no reason to search the folder, and the output is written beside it.
TEST_F(Cli, AnOutputInAnotherLetterCaseIsWrittenOverWhenItsSpellingIsALikelyOne) {
  write("foo.s", "proc Main() end\n");
  struct Case {
    const char* existing;
    bool writtenOver;
  } cases[] = {{"FOO.MAC", true}, {"Foo.mac", true}, {"foo.MAC", true}, {"fOo.mAc", false}};
  for (const Case& test : cases) {
    write(test.existing, "old");
    std::string output;
    EXPECT_EQ(run("-q foo.s", output), 0) << output;
    std::ifstream existing(folder / test.existing, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents != "old", test.writtenOver) << test.existing;
    EXPECT_EQ(fs::exists(folder / "foo.mac"), !test.writtenOver) << test.existing;
    fs::remove(folder / test.existing);
    fs::remove(folder / "foo.mac");
  }
}

// A folder, a device, a FIFO or a socket is no source: it would read as an
// empty file, or wait for ever.
TEST_F(Cli, OnlyRegularFilesAreSourcesOrIncludes) {
  fs::create_directories(folder / "sub.s");
  ASSERT_EQ(::mkfifo((folder / "fifo.s").c_str(), 0600), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string sockPath = (folder / "sock.s").string();
  ASSERT_LT(sockPath.size(), sizeof address.sun_path);
  sockPath.copy(address.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (std::string name : {"sub.s", "/dev/null", "/dev/zero", "fifo.s", "sock.s"}) {
    write("main.s", "proc Main()\nend\n#include \"" + name + "\"\n");
    std::string output;
    EXPECT_EQ(run("-q main.s", output), 2) << name << "\n" << output;
    EXPECT_NE(output.find("Error   2305  (3,10)     Error opening file '"), std::string::npos) << name << "\n" << output;
    EXPECT_FALSE(fs::exists(folder / "main.mac")) << name;
    if (name[0] == '/') continue;  // on the command line, a leading '/' starts an option
    EXPECT_EQ(run("-q " + name, output), 2) << name << "\n" << output;
    EXPECT_NE(output.find("Error   2305  (0,0)      Error opening file '"), std::string::npos) << name << "\n" << output;
  }
  ::close(sock);
}

// Runs orc32 under a file-size limit of `bytes`, as `ulimit -f` sets it.
int runWithSizeLimit(Cli& cli, rlim_t bytes, const std::string& arguments, std::string& output) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
  int code = cli.runHere(arguments, output);
  setrlimit(RLIMIT_FSIZE, &saved);
  return code;
}

// A file-size limit is a full disk: the run says so, fails, and leaves no
// part of a file behind. The first source makes a large compiled file and a
// small map, which is written first and still goes; the second makes a map
// too large.
TEST_F(Cli, AFileSizeLimitIsADiskFullWithNoPartialOutput) {
  std::string bigCode = "proc Main()\n";
  for (int i = 0; i < 100; ++i) bigCode += "  Message(\"" + std::string(60, 'a' + i % 26) + "\")\n";
  write("code.s", bigCode + "end\n");
  std::string bigMap = "#warning DeclaredButNeverUsed 0\n";  // the console goes to a file under the limit too
  for (int i = 0; i < 200; ++i) bigMap += "proc Procedure" + std::to_string(i) + "()\nend\n";
  write("map.s", bigMap);
  for (const char* name : {"code", "map"}) {
    std::string output;
    EXPECT_EQ(runWithSizeLimit(*this, 4096, std::string("-q -m ") + name + ".s", output), 2) << name << "\n" << output;
    EXPECT_NE(output.find("Disk full"), std::string::npos) << name << "\n" << output;
    EXPECT_FALSE(fs::exists(folder / (std::string(name) + ".mac"))) << name;
    EXPECT_FALSE(fs::exists(folder / (std::string(name) + ".map"))) << name;
    ASSERT_EQ(run(std::string("-q -m ") + name + ".s", output), 0) << output;
    EXPECT_GT(fs::file_size(folder / (std::string(name) + (name[0] == 'c' ? ".mac" : ".map"))), 4096u) << name;
  }
}

// Separate interface files into a folder that is not there: the failure
// names the file that could not be made.
TEST_F(Cli, SeparateFilesIntoAMissingFolderNameTheFile) {
  write("k.ui", "proc Main()\n  Up()\nend\n");
  std::string output;
  EXPECT_EQ(run("-q -snosuch/ k.ui", output), 2) << output;
  std::string expected = "Error   2305  (0,0)      Error opening file 'nosuch/kveui.dat'\n";
  EXPECT_NE(output.find(expected), std::string::npos) << output;
  EXPECT_EQ(output.find("work file"), std::string::npos) << output;
}

// An output name that is not a regular file is refused, so that a failed
// compile cannot erase a FIFO (or a device) of that name.
TEST_F(Cli, AnOutputThatIsNoRegularFileIsRefusedAndKept) {
  ASSERT_EQ(::mkfifo((folder / "out.map").c_str(), 0600), 0);
  write("main.s", "proc Main()\n  x = 1\nend\n");
  std::string output;
  EXPECT_EQ(run("-q -mout.map main.s", output), 2) << output;
  EXPECT_NE(output.find("Error creating file '"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_fifo(folder / "out.map"));
  // Nor does a failed compile erase a compiled file's name that is a FIFO:
  // refused as an output, or never opened after an error.
  ASSERT_EQ(::mkfifo((folder / "fine.mac").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "error.mac").c_str(), 0600), 0);
  write("fine.s", "proc Main()\nend\n");
  write("error.s", "public proc P(integer a)\nend\n");
  EXPECT_EQ(run("-q fine.s", output), 2) << output;
  EXPECT_NE(output.find("Error opening file '"), std::string::npos) << output;
  EXPECT_EQ(run("-q error.s", output), 2) << output;
  EXPECT_TRUE(fs::is_fifo(folder / "fine.mac"));
  EXPECT_TRUE(fs::is_fifo(folder / "error.mac"));
}

TEST_F(Cli, ABatchCompilesEachFileInAChildAndFailsWhenOneFails) {
  write("a.s", "$ a\n");
  write("b.s", "$ b\n");
  write("bad.s", "proc Main() undefined_thing end\n");
  std::string output;
  EXPECT_EQ(run("a.s -m b.s", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "a.mac") && fs::exists(folder / "b.mac"));
  EXPECT_TRUE(fs::exists(folder / "b.map"));
  EXPECT_FALSE(fs::exists(folder / "a.map"));
  EXPECT_NE(output.find("Compiling multiple files...\n"), std::string::npos);
  // The children run without banner: the parent prints the only one.
  EXPECT_EQ(output.find("Ormal Compiler", 1), std::string::npos) << output;
  EXPECT_EQ(run("-q a.s bad.s b.s", output), 2) << output;
  EXPECT_NE(output.find("Error   2"), std::string::npos);
}

// With --jobs the children run at once, but the batch prints the same bytes
// and ends with the same code as one child after another: failing children,
// one with more output than a pipe holds, a list, a pattern, a child that
// cannot open its source.
TEST_F(Cli, ABatchWithJobsPrintsWhatOneJobPrints) {
  std::string deep(240, 'd');  // every gcc-format line carries the long path
  fs::create_directories(folder / deep);
  std::string many;
  for (int i = 0; i < 300; ++i) {
    many += "helpdef H";
    many += std::to_string(i);
    many += "\n  \"x\"\nend\n";
  }
  write(deep + "/many.s", many);
  write("a.s", "$ a\n");
  write("bad.s", "proc Main() undefined_thing end\n");
  write("warn.s", "proc Main()\n  integer x\n  x = 1 / 0\nend\n");
  write("list", "-m warn.s\nmissing.s\na.s\n");
  // More children than jobs, and more jobs than threads start them.
  std::string longList;
  for (int i = 0; i < 40; ++i) {
    std::string number = std::to_string(i);
    std::string name = std::string("n").append(number).append(".s");
    std::string text = std::string("$ line ").append(number);
    write(name, i % 7 == 3 ? "proc Main() undefined_thing end\n" : text += '\n');
    longList += name + "\n";
  }
  write("long.list", longList);
  struct Case {
    std::string arguments;
    int exitCode;
    std::string jobs = "--jobs=4 ";
  } cases[] = {
      {"--diagnostics-format=gcc " + deep + "/many.s a.s bad.s @list 'w*.s' warn.s", 2},
      {"a.s warn.s -v a.s", 1},
      {"@long.list a.s", 2, "--jobs=16 "},
  };
  for (const Case& test : cases) {
    orc::BinaryRun one = orc::runBinary(temp, ORC_BINARY, "--jobs=1 " + test.arguments, orc::ErrorStream::apart);
    orc::BinaryRun four = orc::runBinary(temp, ORC_BINARY, test.jobs + test.arguments, orc::ErrorStream::apart);
    EXPECT_EQ(one.exitCode, test.exitCode) << one.out;
    EXPECT_EQ(four.exitCode, one.exitCode);
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(four.err, one.err);
  }
  std::string output;
  run("--jobs=1 --diagnostics-format=gcc " + deep + "/many.s a.s", output);
  EXPECT_GT(output.size(), 65536u);  // more than a pipe holds
  // Past the message limit the notes are counted out, and the compile goes on.
  EXPECT_NE(output.find("orc32: note: Too many warnings/errors\n"), std::string::npos) << output.substr(0, 200);
}

TEST_F(Cli, AQuotedWildcardSkipsHiddenFilesAndKeepsBlanksInNames) {
  write("my macro.s", "$ blanks\n");
  write(".hidden.s", "$ hidden\n");
  std::string output;
  EXPECT_EQ(run("-q '*.s'", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "my macro.mac")) << output;
  EXPECT_FALSE(fs::exists(folder / ".hidden.mac"));
}

TEST_F(Cli, AnAbsolutePathIsASource) {
  write("x.s", "$ text\n");
  std::string output;
  EXPECT_EQ(run("-q '" + (folder / "x.s").string() + "'", output), 0) << output;
  EXPECT_TRUE(fs::exists(folder / "x.mac"));
}

// Reads from the terminal's master side until `wanted` has appeared in
// `seen`; false when the program ends (or stalls) before.
bool readUntil(int master, std::string& seen, const std::string& wanted) {
  while (seen.find(wanted) == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 20000) <= 0) return false;  // a guard against a hang, not a timing
    char buffer[512];
    ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

TEST_F(Cli, TheMenuOnATerminalAsksAgainAndEndsOnAnEmptyName) {
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(folder.c_str()) == 0) ::execl(ORC_BINARY, ORC_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  EXPECT_TRUE(readUntil(master, seen, "Choice: "));
  EXPECT_EQ(::write(master, "x\n", 2), 2);
  EXPECT_TRUE(readUntil(master, seen, "x\r\n\r\nB - Burnin/Configure editor"));
  EXPECT_TRUE(readUntil(master, seen, "Choice: "));
  EXPECT_EQ(::write(master, "C\n", 2), 2);
  EXPECT_TRUE(readUntil(master, seen, "Name of source file to compile: ")) << seen;
  EXPECT_EQ(::write(master, "\n", 1), 1);
  readUntil(master, seen, "\x01");  // to the end of the output
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
}

TEST_F(Cli, TheMenuWithRedirectedOutputShowsTheUsage) {
  std::string output;
  EXPECT_EQ(run("", output), 0);
  EXPECT_NE(output.find("? - Show command-line parameters\n\n\n\nSyntax:  ORC32"), std::string::npos) << output;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Cli, BurnInReplacesTheEditorWholeAndKeepsItsPermissions) {
  fs::create_directories(folder / "kve");
  std::string original = orc::fakeEditorExecutable();
  std::ofstream(folder / "kve/kvw32.exe", std::ios::binary) << original;
  fs::permissions(folder / "kve/kvw32.exe", fs::perms(0750));
  write("kbd.ui", "proc Main()\n  BackSpace()\nend\n");
  std::string output;
  EXPECT_EQ(run("-q -bkve/kvw32.exe kbd", output), 0) << output;
  EXPECT_NE(output.find("Installation successful! Interface burned into editor."), std::string::npos) << output;
  std::string burned = readBytes(folder / "kve/kvw32.exe");
  EXPECT_GT(burned.size(), original.size());
  EXPECT_EQ(burned.substr(0, orc::kFakeEditorAreaAt), original.substr(0, orc::kFakeEditorAreaAt));
  EXPECT_EQ(fs::status(folder / "kve/kvw32.exe").permissions() & fs::perms::all, fs::perms(0750));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kve"), fs::directory_iterator()), 1);
  EXPECT_EQ(run("-q -bkve/kvw32.exe kbd", output), 0) << output;
  EXPECT_EQ(readBytes(folder / "kve/kvw32.exe").size(), burned.size());
  // The separate files instead, into a folder given with its separator.
  EXPECT_EQ(run("-q -skve/ kbd", output), 0) << output;
  EXPECT_EQ(readBytes(folder / "kve/kveui.dat").substr(2, 5), "Qorix");
  EXPECT_EQ(readBytes(folder / "kve/kvw32.exe").size(), burned.size());
}

}  // namespace
