// The long options that build tools use, on the real binary: where the
// outputs go, where includes are found, dependency files, warning rules and
// the machine formats through batches.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the built orc32 as a child process in a temporary folder and judges it from outside, by
// exit code, printed text and the files it leaves. The tests on the fixture write small sources,
// start the binary with one argument string and look at the folder afterwards. Colour depends on
// whether the output is a terminal, so those runs go through a pseudo-terminal. The last test
// stands apart from the fixture and asks orc32, orcdump and orcrun alike for their help and
// version.
constexpr const char* kHello = "proc Main()\n  Message(\"hi\")\nend\n";
constexpr const char* kWarningOnly = "proc Main()\n  integer n = 7 / 0\n  Message(Str(n))\nend\n";

class BuildOptions : public ::testing::Test {
 protected:
  orc::TempFolder temp{"orc32-build"};
  // Members are initialised in the order they are declared, so `temp` has to stay above this
  // reference to its path.
  const fs::path& folder = temp.path();

  void write(const std::string& name, const std::string& text) {
    fs::create_directories((folder / name).parent_path());
    temp.write(name, text);
  }
  orc::BinaryRun run(const std::string& arguments) {
    return orc::runBinary(temp, ORC_BINARY, arguments, orc::ErrorStream::apart);
  }
  // Every file under the folder, relative to it, in order.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    // The directory iterator gives no fixed order, so without the sort a comparison with a written
    // list could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(BuildOptions, OutputOptionsPlaceEveryOutput) {
  struct Case {
    const char* arguments;
    std::vector<std::string> expected;  // every file afterwards
  };
  // The expected lists hold the sources too, since the whole folder is compared: a stray file
  // fails a case as much as a missing one. The map and the header take their folder and stem from
  // the main output, so `--output=out/renamed.bin` puts the map at out/renamed.map.
  const Case cases[] = {
      {"-q -m src/hello.s", {"src/hello.mac", "src/hello.map", "src/hello.s"}},
      {"-q -m --output=out/renamed.bin src/hello.s", {"out/renamed.bin", "out/renamed.map", "src/hello.s"}},
      {"-q -m --output-dir=build/deep/er src/hello.s", {"build/deep/er/hello.mac", "build/deep/er/hello.map", "src/hello.s"}},
      {"-q -a --output-dir=gen src/hello.s", {"gen/hello.c", "gen/hello.h", "src/hello.s"}},
      {"-q -a --output=gen/bind.c src/hello.s", {"gen/bind.c", "gen/bind.h", "src/hello.s"}},
      {"-q --output-dir=all src/hello.s src/other.s", {"all/hello.mac", "all/other.mac", "src/hello.s", "src/other.s"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments);
    // Outputs of the case before would show up in files(), so each case starts from an empty
    // folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
    write("src/hello.s", kHello);
    if (std::string(test.arguments).find("other") != std::string::npos) write("src/other.s", kHello);
    orc::BinaryRun result = run(test.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(files(), test.expected);
  }
}

TEST_F(BuildOptions, AnOutputFolderThatCannotBeMadeIsNamedAndNothingIsWritten) {
  write("hello.s", kHello);
  write("plain.txt", "a file, not a folder\n");
  orc::BinaryRun result = run("-q --output-dir=plain.txt/sub --depfile -m hello.s");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.out.find("Error   2306  (0,0)      Error creating folder 'plain.txt/sub'"), std::string::npos)
      << result.out;
  EXPECT_EQ(files(), (std::vector<std::string>{"hello.s", "plain.txt"}));
  // A batch refuses the options that name one compile's files.
  write("other.s", kHello);
  for (const char* option : {"--output=x.mac", "--depfile=x.d"}) {
    result = run(std::string("-q ") + option + " hello.s other.s");
    EXPECT_EQ(result.exitCode, 2) << option;
    EXPECT_NE(result.out.find(" needs a single source file"), std::string::npos) << result.out;
    EXPECT_EQ(files(), (std::vector<std::string>{"hello.s", "other.s", "plain.txt"}));
  }
}

// As given from the current folder, then beside the including file, then in
// each --include-dir in order; any letter case; nested includes look beside
// their own includer.
TEST_F(BuildOptions, IncludesAreSearchedInTheirOrder) {
  // The program prints `Which`, and the copies of the include define different numbers, so the
  // printed number tells which file the search found.
  write("src/main.s", "#include \"shared.si\"\nproc Main()\n  Message(Str(Which))\nend\n");
  write("src/nested.s", "#include \"lib/outer.si\"\nproc Main()\n  Message(Str(Which))\nend\n");
  write("lib/outer.si", "#include \"inner.si\"\n");
  write("lib/inner.si", "#define Which 4\n");
  write("first/Shared.SI", "#define Which 1\n");
  write("second/shared.si", "#define Which 2\n");
  struct Case {
    const char* extraFile;  // written before the run (holding Which 3), or none
    const char* arguments;
    const char* compiled;
    const char* printed;
  };
  // With first before second, Shared.SI is found in spite of its capitals and 1 is printed; the
  // other order prints 2. A copy beside main.s or in the current folder holds 3 and wins over
  // first. nested.s finds lib/outer.si from the current folder, and that file finds inner.si in
  // its own folder, where `Which` is 4.
  const Case cases[] = {
      {nullptr, "--include-dir=first --include-dir=second src/main.s", "src/main.mac", "1"},
      {nullptr, "--include-dir=second --include-dir=first src/main.s", "src/main.mac", "2"},
      {"src/shared.si", "--include-dir=first src/main.s", "src/main.mac", "3"},
      {"shared.si", "--include-dir=first src/main.s", "src/main.mac", "3"},
      {nullptr, "src/nested.s", "src/nested.mac", "4"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments);
    // Takes away the copy an earlier case wrote, which would otherwise win again; removing a file
    // that is not there is no error.
    fs::remove(folder / "src/shared.si");
    fs::remove(folder / "shared.si");
    if (test.extraFile != nullptr) write(test.extraFile, "#define Which 3\n");
    orc::BinaryRun result = run(std::string("-q ") + test.arguments);
    // Must stop here on failure: cases share src/main.mac, so the run below could print the number
    // of an earlier compile.
    ASSERT_EQ(result.exitCode, 0) << result.out;
    orc::BinaryRun ran = orc::runBinary(temp, ORCRUN_BINARY, test.compiled, orc::ErrorStream::apart);
    EXPECT_EQ(ran.out, std::string(test.printed) + "\n");
  }
  fs::remove(folder / "shared.si");
  write("src/lost.s", "#include \"gone.si\"\n");
  orc::BinaryRun missing = run("-q --include-dir=first src/lost.s");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("Error opening file 'gone.si' (looked in ., src, first)"), std::string::npos)
      << missing.out;
}

TEST_F(BuildOptions, WarningsCanEndWithZeroOrCountAsErrors) {
  write("warn.s", kWarningOnly);
  struct Case {
    const char* options;
    int exitCode;
    bool compiled;
    const char* line;
  };
  // Without options a warning gives exit code 1 and still leaves a compiled file. --werror turns
  // the same message into an error, so the code is 2 and no file is left, even with
  // --warning-exit-code=0 beside it.
  const Case cases[] = {
      {"", 1, true, "Warning 1103  (2,17)     Division by zero"},
      {"--warning-exit-code=0", 0, true, "Warning 1103  (2,17)     Division by zero"},
      {"--warning-exit-code=1", 1, true, "Warning 1103"},
      {"--werror", 2, false, "Error   1103  (2,17)     Division by zero"},
      {"--werror --warning-exit-code=0", 2, false, "Error   1103"},
      {"--werror --diagnostics-format=gcc", 2, false, "warn.s:2:17: error: Division by zero [1103]"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.options);
    fs::remove(folder / "warn.mac");
    orc::BinaryRun result = run(std::string("-q ") + test.options + " warn.s");
    EXPECT_EQ(result.exitCode, test.exitCode) << result.out;
    EXPECT_EQ(fs::exists(folder / "warn.mac"), test.compiled);
    EXPECT_NE(result.out.find(test.line), std::string::npos) << result.out;
  }
  orc::BinaryRun bad = run("-q --warning-exit-code=3 warn.s");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.out.find("Invalid option '--warning-exit-code=3'"), std::string::npos) << bad.out;
}

// Noted, then ignored: the compile and its exit code stay those of a run
// without the option. The machine formats name the nearest option.
TEST_F(BuildOptions, UnknownLongOptionsAreNoted) {
  write("hello.s", kHello);
  orc::BinaryRun text = run("-q --verbose hello.s");
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out.rfind("Note    0009  (0,0)      Unknown option '--verbose' ignored\n", 0), 0u) << text.out;
  EXPECT_TRUE(fs::exists(folder / "hello.mac"));

  // The misspelt option stands first, yet its note comes in the gcc layout that the second one
  // sets, so the note has to wait until the format is known.
  orc::BinaryRun gcc = run("--diagnostic-format=gcc --diagnostics-format=gcc hello.s");
  EXPECT_EQ(gcc.exitCode, 0);
  EXPECT_EQ(gcc.out,
            "orc32: note: Unknown option '--diagnostic-format=gcc' ignored [0009]\n"
            "orc32: note: did you mean '--diagnostics-format'?\n");

  orc::BinaryRun json = run("--diagnostics-format=json --werr hello.s");
  EXPECT_EQ(json.exitCode, 0);
  // parse throws on anything after the first JSON value, so the whole output has to be a single
  // record, with the suggestion as its child.
  nlohmann::json record = nlohmann::json::parse(json.out);
  EXPECT_EQ(record["kind"], "note");
  EXPECT_EQ(record["code"], 9);
  EXPECT_EQ(record["switch"], "UnknownOption");
  ASSERT_EQ(record["children"].size(), 1u);
  EXPECT_EQ(record["children"][0]["message"], "did you mean '--werror'?");
  // Short options keep their meaning, however they look.
  orc::BinaryRun shortOption = run("-q -MD hello.s");
  EXPECT_EQ(shortOption.exitCode, 0);
  // -MD is read as -M with the name D, hence D.map, and not as the option that gcc has under that
  // spelling.
  EXPECT_TRUE(fs::exists(folder / "D.map"));
}

TEST_F(BuildOptions, TheDependencyFileListsWhatTheCompileRead) {
  // Space, `$` and `#` all mean something in a makefile, so the names hold each of them to test
  // the quoting.
  write("my src/main $1.s", "#include \"common.si\"\nproc Main()\n  Message(\"hi\")\nend\n");
  write("inc dir/common.si", "#include \"deeper #2.si\"\n#include \"a.si\"\n#include \"b.si\"\n#include \"c.si\"\n");
  for (const char* name : {"inc dir/deeper #2.si", "inc dir/a.si", "inc dir/b.si", "inc dir/c.si"})
    write(name, "// no declarations\n");
  orc::BinaryRun result = run("-q \"--include-dir=inc dir\" --output-dir=out --depfile 'my src/main $1.s'");
  ASSERT_EQ(result.exitCode, 0) << result.out;
  // A space and a `#` get a backslash, `$` is doubled, and a long rule goes on after a backslash.
  // Each include then gets an empty rule of its own, so make does not stop when an include has
  // since been deleted. The source gets none.
  EXPECT_EQ(temp.read("out/main $1.d"),
            "out/main\\ $$1.mac: my\\ src/main\\ $$1.s inc\\ dir/common.si inc\\ dir/deeper\\ \\#2.si inc\\ dir/a.si \\\n"
            " inc\\ dir/b.si inc\\ dir/c.si\n"
            "inc\\ dir/common.si:\ninc\\ dir/deeper\\ \\#2.si:\ninc\\ dir/a.si:\ninc\\ dir/b.si:\ninc\\ dir/c.si:\n");
  // A named one, outside the current folder: written whole.
  fs::path elsewhere = folder.parent_path() / (folder.filename().string() + "-deps.d");
  result = run("-q \"--include-dir=inc dir\" --depfile=" + elsewhere.string() + " 'my src/main $1.s'");
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(fs::exists(elsewhere));
  fs::remove(elsewhere);
  // A failed compile leaves none, not even the one of an earlier run.
  write("inc dir/c.si", "#define Unused\n");
  // The define without a value makes the compile fail. The first run left main $1.mac and main
  // $1.d in out, so their absence below shows that the failed run took them away.
  result = run("-q \"--include-dir=inc dir\" --output-dir=out --depfile 'my src/main $1.s'");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_FALSE(fs::exists(folder / "out/main $1.d"));
  EXPECT_FALSE(fs::exists(folder / "out/main $1.mac"));
  for (const std::string& name : files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Three sources, one with an error in the file it includes: every line on
// standard output is a diagnostic of the format, one per message, each
// naming its file; the progress lines go to standard error.
TEST_F(BuildOptions, MachineFormatsHoldThroughABatch) {
  write("a.s", kWarningOnly);
  write("b.s", "#include \"inc/broken.si\"\nproc Main()\nend\n");
  write("inc/broken.si", "integer x\nproc Helper()\n  x = NumLnes\nend\n");
  write("c.s", "proc Main()\n  Messag(\"x\")\nend\n");
  // Both ways of running must give the same lines in the order of the sources, whichever child
  // ends first.
  for (const char* jobs : {"", "--jobs=3 "}) {
    SCOPED_TRACE(jobs);
    orc::BinaryRun gcc = run(std::string(jobs) + "--diagnostics-format=gcc a.s b.s c.s");
    EXPECT_EQ(gcc.exitCode, 2);
    EXPECT_EQ(linesOf(gcc.out), (std::vector<std::string>{
                                    "a.s:2:17: warning: Division by zero [1103]",
                                    "inc/broken.si:3:7: error: Undefined symbol 'NumLnes' encountered [2335]",
                                    "inc/broken.si:3:7: note: did you mean 'NumLines'?",
                                    "c.s:2:3: error: Undefined symbol 'Messag' encountered [2335]",
                                    "c.s:2:3: note: did you mean 'Message'?",
                                }))
        << gcc.out;
    EXPECT_NE(gcc.err.find("Compiling multiple files..."), std::string::npos);

    orc::BinaryRun json = run(std::string(jobs) + "--diagnostics-format=json a.s b.s c.s");
    EXPECT_EQ(json.exitCode, 2);
    // Hides the fixture's files() in this block. Three names are expected where gcc printed five
    // lines, since a suggestion gets no line of its own here.
    std::vector<std::string> files;
    for (const std::string& line : linesOf(json.out)) {
      nlohmann::json record = nlohmann::json::parse(line);  // throws on a line that is not JSON
      EXPECT_EQ(record["version"], 1);
      files.push_back(record["file"]);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"a.s", "inc/broken.si", "c.s"})) << json.out;
  }
  // A wrong option: the message on standard output, the usage text on
  // standard error.
  for (const char* format : {"json", "gcc"}) {
    orc::BinaryRun wrong = run(std::string("--diagnostics-format=") + format + " -z a.s b.s");
    EXPECT_EQ(wrong.exitCode, 2);
    std::vector<std::string> lines = linesOf(wrong.out);
    ASSERT_EQ(lines.size(), 1u) << wrong.out;
    EXPECT_NE(lines[0].find("Invalid option '-z'"), std::string::npos) << lines[0];
    if (std::string(format) == "json") {
      EXPECT_EQ(nlohmann::json::parse(lines[0])["kind"], "error");
    }
    EXPECT_NE(wrong.err.find("Syntax:  ORC32"), std::string::npos) << wrong.err;
  }
}

// Children of a batch that write into one folder at once: no child takes
// another's work file for one a killed run left (which it would remove).
// Without that rule most of these runs failed with a rename error.
TEST_F(BuildOptions, ParallelChildrenShareOneOutputFolder) {
  std::string sources;
  for (int i = 0; i < 30; ++i) {
    std::string name = "s";
    name += std::to_string(i);
    name += ".s";
    write(name, kHello);
    sources += ' ';
    sources += name;
  }
  // From the second round on the outputs exist already, so the children also replace files while
  // up to 15 of them work at once.
  for (int round = 0; round < 5; ++round) {
    orc::BinaryRun result = run("-q --jobs=15 --output-dir=out --depfile" + sources);
    ASSERT_EQ(result.exitCode, 0) << "round " << round << "\n" << result.out;
  }
  for (const std::string& name : files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_TRUE(fs::exists(folder / "out/s29.d"));
}

// Runs orc32 on a pseudo-terminal and gives back what it printed.
std::string runOnTerminal(const fs::path& folder, const std::vector<std::string>& arguments, bool noColour,
                          const char* term = "xterm") {
  int master = -1;
  // The child's standard input, output and error are the new terminal, so orc32 finds a terminal
  // there; the parent reads what is printed through `master`.
  pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return "forkpty failed";
  if (child == 0) {
    // Set after the fork, so only the child sees the change. The variables are settled in each run
    // because the environment of the tests could otherwise decide the colour.
    if (noColour) ::setenv("NO_COLOR", "1", 1);
    else ::unsetenv("NO_COLOR");
    if (term != nullptr) ::setenv("TERM", term, 1);
    else ::unsetenv("TERM");
    ::unsetenv("INSIDE_EMACS");
    std::vector<char*> argv = {const_cast<char*>(ORC_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // execv returns only when it fails. The child then leaves through _exit, so it neither goes on
    // with the tests nor flushes buffers copied from the parent.
    if (::chdir(folder.c_str()) == 0) ::execv(ORC_BINARY, argv.data());
    ::_exit(127);
  }
  std::string seen;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 20000) <= 0) break;  // a guard against a hang, not a timing
    char buffer[512];
    ssize_t got = ::read(master, buffer, sizeof buffer);
    // Once the child has closed its end, a read from `master` gives an error on Linux and not 0,
    // so both count as the end of the output.
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  ::waitpid(child, nullptr, 0);
  ::close(master);
  return seen;
}

TEST_F(BuildOptions, TheGccFormatIsColouredOnATerminalOnly) {
  write("c.s", "proc Main()\n  integer n = 7 / 0\n  Messag(\"x\")\nend\n");
  // The terminal turns each line end into \r\n, hence the \r here. The place is bold and the kind
  // is magenta, red or cyan; the codes are closed before the message, which stays plain.
  const std::string coloured =
      "\x1b[01mc.s:2:17:\x1b[0m \x1b[01;35mwarning:\x1b[0m Division by zero [1103]\r\n"
      "\x1b[01mc.s:3:3:\x1b[0m \x1b[01;31merror:\x1b[0m Undefined symbol 'Messag' encountered [2335]\r\n"
      "\x1b[01mc.s:3:3:\x1b[0m \x1b[01;36mnote:\x1b[0m did you mean 'Message'?\r\n";
  const std::string plain =
      "c.s:2:17: warning: Division by zero [1103]\r\n"
      "c.s:3:3: error: Undefined symbol 'Messag' encountered [2335]\r\n"
      "c.s:3:3: note: did you mean 'Message'?\r\n";
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "c.s"}, false), coloured);
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "c.s"}, true), plain);
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "--diagnostics-color=never", "c.s"}, false), plain);
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "c.s"}, false, "dumb"), plain);
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "c.s"}, false, nullptr), plain);
  // An explicit --diagnostics-color=always goes before NO_COLOR.
  EXPECT_EQ(runOnTerminal(folder, {"--diagnostics-format=gcc", "--diagnostics-color=always", "c.s"}, true), coloured);
  // A batch decides for its children, whose output it captures.
  write("d.s", kHello);
  // Searched for as one block, because the batch's progress lines on standard error reach the same
  // terminal.
  std::string batch = runOnTerminal(folder, {"--jobs=2", "--diagnostics-format=gcc", "c.s", "d.s"}, false);
  EXPECT_NE(batch.find(coloured), std::string::npos) << batch;
  // Not a terminal: plain unless forced.
  EXPECT_EQ(run("--diagnostics-format=gcc c.s").out.find('\x1b'), std::string::npos);
  EXPECT_NE(run("--diagnostics-format=gcc --diagnostics-color=always c.s").out.find("\x1b[01;31merror:"),
            std::string::npos);
  // The text layout never has colours.
  EXPECT_EQ(runOnTerminal(folder, {"-q", "--diagnostics-color=always", "c.s"}, false).find('\x1b'),
            std::string::npos);
}

}  // namespace

namespace {

// Each program answers --help and --version on standard output with exit
// code 0, whatever else is in the folder.
TEST(ToolOptions, EveryProgramHasHelpAndVersion) {
  orc::TempFolder temp("orc32-tools");
  // If a program took --help for a file name, it would open this file and not print its help.
  temp.write("--help", "a file of that name is not read");
  struct Case {
    const char* binary;
    const char* name;
    const char* helpStart;
  };
  const Case cases[] = {
      {ORC_BINARY, "orc32", "Ormal Compiler"},
      {ORCDUMP_BINARY, "orcdump", "usage: orcdump FILE.mac\n"},
      {ORCRUN_BINARY, "orcrun", "usage: orcrun FILE.mac"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    orc::BinaryRun help = orc::runBinary(temp, test.binary, "--help", orc::ErrorStream::apart);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(test.helpStart, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    orc::BinaryRun version = orc::runBinary(temp, test.binary, "--version", orc::ErrorStream::apart);
    EXPECT_EQ(version.exitCode, 0);
    // Only the name and the major number are held, so a new minor version needs no change here.
    EXPECT_EQ(version.out.rfind(std::string(test.name) + " 4.", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
  }
}

}  // namespace
