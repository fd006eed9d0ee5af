#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "compiler.h"
#include "driver/command_line.h"
#include "driver/startup.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

std::string usageText() {
  return "\nSyntax:  ORC32 [options] <source> [<source2> <source3> ...]\n";
}

TEST(Driver, UsageTextHasItsTwentyOneLinesAndExitCodeTwo) {
  MemoryPlatform platform;
  RunResult run = runOrc(platform, {"-?"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.console.rfind("Ormal Compiler V4.50.27 - Windows 32-bit", 0), 0u);
  std::string body = withoutBanner(run.console);
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 21);
  EXPECT_EQ(body.rfind(usageText(), 0), 0u);
  EXPECT_NE(body.find("-? or /?    - Show Syntax\n"), std::string::npos);
}

TEST(Driver, CommandLineProblemsShowTheUsageText) {
  struct Case {
    std::vector<std::string> arguments;
    const char* firstLines;
  } cases[] = {
      {{"-z", "foo.s"}, "Error   2201  (0,0)      Invalid option '-z'\n\n"},
      {{"-q"}, "No source file specified\n"},
      {{"-b", "*.ui"}, "Can't burnin multiple files\n\n"},
      {{"-s", "@list"}, "Option burnin needs a single source file, @ is invalid here\n\n"},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    RunResult run = runOrc(platform, test.arguments);
    EXPECT_EQ(run.exitCode, 2) << test.firstLines;
    std::string expected = std::string(test.firstLines) + usageText();
    EXPECT_EQ(withoutBanner(run.console).substr(0, expected.size()), expected);
  }
}

// A compile of an exactly spelled source searches the folder for nothing:
// not for itself, and not for an output that does not exist yet unless the
// output exists in one of its likely spellings (lower, upper or capitalised,
// the extension in lower or upper case), which the search then confirms.
// The map name is completed only when a map is made, and no date is turned
// into local time while none is written.
TEST(Driver, ExactSpellingsNeedNoFolderSearch) {
  struct Case {
    std::vector<std::string> arguments;
    const char* existing;  // an output file there before the run, or nullptr
    int scans;
    const char* writtenOutput;
    bool existingReplaced;
  } cases[] = {
      {{"foo.s"}, nullptr, 0, "/work/foo.mac", false},
      {{"foo.s"}, "foo.mac", 0, "/work/foo.mac", true},
      {{"-m", "foo.s"}, nullptr, 0, "/work/foo.mac", false},
      {{"FOO.S"}, "foo.mac", 1, "/work/foo.mac", true},  // no exact spelling: the search finds foo.s
      {{"foo.s"}, "FOO.MAC", 1, "/work/FOO.MAC", true},
      {{"foo.s"}, "Foo.mac", 1, "/work/Foo.mac", true},
      {{"foo.s"}, "foo.MAC", 1, "/work/foo.MAC", true},
      {{"-m", "foo.s"}, "FOO.MAP", 1, "/work/foo.mac", true},
      // Not one of the likely spellings: a new file is written beside it.
      {{"foo.s"}, "fOO.mAC", 0, "/work/foo.mac", false},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.addFile("foo.s", "proc Main() end\n", 86400 * 365 * 20);
    if (test.existing != nullptr) platform.addFile(test.existing, "old");
    RunResult run = runOrc(platform, test.arguments);
    std::string label = test.arguments[0] + " " + (test.existing ? test.existing : "-");
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(platform.folderScans, test.scans) << label;
    EXPECT_EQ(platform.localTimeCalls, 0) << label;
    EXPECT_NE(run.console.find("Writing output to file '" + std::string(test.writtenOutput) + "'"), std::string::npos)
        << label << "\n" << run.console;
    // (This platform opens names without regard to case, so only a replaced
    // file shows here; the real one is tried in the command-line tests.)
    if (test.existingReplaced) {
      EXPECT_NE(platform.fileContents("/work/" + std::string(test.existing)), "old") << label;
    }
  }
}

// A name to be written in a folder that is not spelled exactly is searched
// for, so that the file of the same name in any letter case is found.
TEST(Driver, AnOutputInAFolderSpelledOtherwiseIsSearchedFor) {
  MemoryPlatform platform;
  platform.addDirectory("/work/sub");
  platform.addFile("sub/foo.s", "proc Main() end\n");
  platform.addFile("sub/fOO.mAC", "old");
  RunResult run = runOrc(platform, {"SUB/foo.s"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_NE(run.console.find("Writing output to file '/work/SUB/fOO.mAC'"), std::string::npos) << run.console;
  EXPECT_EQ(platform.fileContents("/work/sub/fOO.mAC").substr(0, 2), "\xff\xff");
}

TEST(Driver, ShowDefinesListsTheStartingValues) {
  MemoryPlatform platform;
  RunResult run = runOrc(platform, {"-q", "-dNEWNAME=5", "--show_defines"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console,
            "False 0\nOff 0\nOn 1\nTrue 1\nMaxInt 2147483647\nMinInt -2147483648\nMaxLineLen 32000\n"
            "MaxStringLen 255\nORC_INVOKED 1\nEDITOR_VERSION 17664\n_UI_MACRO_ 0\nINTERNAL_VERSION 12459\n"
            "WIN32 1\nWIN32GUI 1\n");
}

// An unknown long option is noted and then ignored: the compile and its
// exit code are those of a run without it.
TEST(Driver, OtherDoubleDashTextsAreNotedAndIgnored) {
  MemoryPlatform platform;
  platform.addFile("foo.s", "$ text line\n");
  RunResult run = runOrc(platform, {"-q", "--other", "-x", "foo"});
  EXPECT_EQ(run.console,
            "Note    0009  (0,0)      Unknown option '--other' ignored\n"
            "\nFile: /work/foo.s\nWriting output to file '/work/foo.mac'\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Driver, VersionAndHelpEndTheRunWithExitCodeZero) {
  MemoryPlatform platform;
  RunResult version = runOrc(platform, {"--version", "-z"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.console.rfind("orc32 4.50.27 (built ", 0), 0u) << version.console;
  EXPECT_EQ(version.console.find("Ormal Compiler"), std::string::npos);
  EXPECT_EQ(version.console.back(), '\n');

  RunResult help = runOrc(platform, {"--help"});
  RunResult usage = runOrc(platform, {"-?"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(usage.exitCode, 2);
  // --help is the usage text and then every other option.
  EXPECT_EQ(help.console.rfind(usage.console, 0), 0u) << help.console;
  for (const char* option : {"-q ", "-i ", "-a ", "-c ", "-~ ", "-x ", "--output=", "--output-dir=", "--include-dir=",
                             "--depfile", "--werror", "--warning-exit-code=", "--diagnostics-format=",
                             "--diagnostics-color", "--jobs=", "--show_defines", "--version", "--help"})
    EXPECT_NE(help.console.find(std::string("\n") + option), std::string::npos) << option;
  // Long options are read in order, like every other option.
  RunResult badFirst = runOrc(platform, {"-z", "--version"});
  EXPECT_EQ(badFirst.exitCode, 2);
  EXPECT_NE(badFirst.console.find("Invalid option '-z'"), std::string::npos);
}

// Each specified option still has its effect when the long options of the
// tools stand beside it.
TEST(Driver, SpecifiedOptionsKeepTheirEffectsBesideLongOptions) {
  const std::string restricted = "proc Main()\n    integer ok\n    ok = BuildSynhiExtList(1)\n    Message(ok)\nend\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> present;  // files that must exist afterwards
    std::vector<std::string> absent;
  } cases[] = {
      {{"-q", "--diagnostics-format=text", "foo.s"}, 2, {}, {"/work/foo.mac"}},
      {{"-q", "-i", "--diagnostics-format=text", "foo.s"}, 0, {"/work/foo.mac"}, {}},
      {{"--diagnostics-format=gcc", "-i", "-m", "foo.s"}, 0, {"/work/foo.mac", "/work/foo.map"}, {}},
      {{"-q", "-i", "-a", "--diagnostics-format=json", "foo.s"}, 0, {"/work/foo.c", "/work/foo.h"}, {"/work/foo.mac"}},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.addFile("foo.s", restricted);
    RunResult run = runOrc(platform, test.arguments);
    std::string label = test.arguments[1] + " " + test.arguments[2];
    EXPECT_EQ(run.exitCode, test.exitCode) << label << "\n" << run.console;
    for (const std::string& path : test.present) EXPECT_TRUE(platform.hasFile(path)) << label << ": " << path;
    for (const std::string& path : test.absent) EXPECT_FALSE(platform.hasFile(path)) << label << ": " << path;
  }
  // -v adds the debugger information after the code; -q alone drops the banner.
  MemoryPlatform plain, debug;
  plain.addFile("foo.s", restricted);
  debug.addFile("foo.s", restricted);
  RunResult withBanner = runOrc(plain, {"-i", "--version-not-an-option", "foo.s"});
  EXPECT_EQ(withBanner.console.rfind("Ormal Compiler V4.50.27", 0), 0u);
  runOrc(debug, {"-q", "-i", "-v", "--diagnostics-format=text", "foo.s"});
  EXPECT_GT(debug.fileContents("/work/foo.mac").size(), plain.fileContents("/work/foo.mac").size());
}

TEST(Driver, OptionsAfterASingleSourceAreNotRead) {
  MemoryPlatform platform;
  platform.addFile("foo.s", "$ text line\n");
  RunResult run = runOrc(platform, {"-q", "foo.s", "-m"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(platform.hasFile("/work/foo.map"));
  RunResult mapped = runOrc(platform, {"-q", "-m", "foo.s"});
  EXPECT_EQ(mapped.exitCode, 0);
  EXPECT_TRUE(platform.hasFile("/work/foo.map"));
}

TEST(Driver, AMissingSourceIsFatal) {
  MemoryPlatform platform;
  RunResult run = runOrc(platform, {"-q", "missing.s"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.console, "Error   2305  (0,0)      Error opening file '/work/missing.s'\n");
}

// A folder given as the source is named by its own name, with or without
// the default extension written: it is no folder to look for a source in.
TEST(Driver, AFolderGivenAsTheSourceIsNamedAsItIs) {
  MemoryPlatform platform;
  platform.addDirectory("/work/dir.s");
  for (const char* given : {"dir.s", "dir"}) {
    RunResult run = runOrc(platform, {"-q", given});
    EXPECT_EQ(run.exitCode, 2) << given;
    EXPECT_EQ(run.console, "Error   2305  (0,0)      Error opening file '/work/dir.s'\n") << given;
  }
}

// A source that cannot be read at all (it cannot be opened, or its first
// read fails) compiles nothing and leaves the older outputs as they were; a
// read that fails later, once part of it was compiled, leaves none of them.
TEST(Driver, OutputsStayWhenNothingOfTheSourceCouldBeRead) {
  struct Case {
    const char* label;
    bool sourceThere;
    int failingRead;  // -1: none
    bool outputsStay;
  } cases[] = {{"no source", false, -1, true}, {"first read fails", true, 0, true}, {"second read fails", true, 1, false}};
  for (const Case& test : cases) {
    MemoryPlatform platform;
    if (test.sourceThere) platform.addFile("t.s", "proc Main()\nend\n/*" + std::string(70000, '.') + "*/\n");
    platform.addFile("t.mac", "old compiled file");
    platform.addFile("t.map", "old map");
    if (test.failingRead >= 0) platform.failCall[MemoryPlatform::Operation::read] = test.failingRead;
    RunResult run = runOrc(platform, {"-q", "-m", "t.s"});
    EXPECT_EQ(run.exitCode, 2) << test.label;
    EXPECT_NE(run.console.find(test.sourceThere ? "Error reading file '/work/t.s'" : "Error opening file"),
              std::string::npos)
        << test.label << "\n" << run.console;
    EXPECT_EQ(platform.hasFile("t.mac"), test.outputsStay) << test.label;
    EXPECT_EQ(platform.hasFile("t.map"), test.outputsStay) << test.label;
    if (test.outputsStay) {
      EXPECT_EQ(platform.fileContents("t.mac"), "old compiled file") << test.label;
      EXPECT_EQ(platform.fileContents("t.map"), "old map") << test.label;
    }
  }
}

TEST(Driver, SourceNamesGetTheirDefaultExtensionAndDiskSpelling) {
  struct Case {
    std::vector<std::string> arguments;
    const char* fileLine;
  } cases[] = {
      {{"-q", "foo"}, "File: /work/foo.s"},
      {{"-q", "-b", "kbd"}, "File: /work/kbd.ui"},
      {{"-q", "-i", "util"}, "File: /work/util.si"},
      {{"-q", "UTIL.SI"}, "File: /work/Util.si"},
      {{"-q", "\"foo\""}, "File: /work/foo.s"},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.addFile("foo.s", "$ text line\n");
    platform.addFile("kbd.ui", "");
    platform.addFile("util.si", "");
    platform.addFile("Util.si", "");
    RunResult run = runOrc(platform, test.arguments);
    EXPECT_NE(run.console.find(test.fileLine), std::string::npos) << run.console;
  }
}

TEST(Driver, AMapDirectoryGetsTheSourceName) {
  MemoryPlatform platform;
  platform.addFile("foo.s", "$ text line\n");
  platform.addDirectory("/maps");
  RunResult run = runOrc(platform, {"-q", "-m/maps", "foo.s"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(platform.hasFile("/maps/foo.map"));
}

}  // namespace
}  // namespace orc

namespace orc {
namespace {

// Reads the options into a fresh compiler and gives back what -d declared.
struct DefineRun {
  MemoryPlatform platform;
  std::unique_ptr<Compiler> c = std::make_unique<Compiler>(platform);
  bool ended = false;
  explicit DefineRun(std::vector<std::string> arguments) {
    c->options.quiet = true;
    arguments.insert(arguments.begin(), "orc32");
    try {
      startRun(*c);
      readOptions(*c, arguments);
    } catch (const RunEnded&) {
      ended = true;
    }
  }
};

TEST(Driver, DashDDefinesConstants) {
  DefineRun run({"-dDEBUG", "-dLEVEL=0x10", "-dX=12q", "-dNEG=-7", "-dBIN=101b"});
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.platform.console(), "Error   2205  (0,0)      invalid number\n");
  struct Expect {
    const char* name;
    int32_t value;
  } expected[] = {{"debug", 1}, {"LEVEL", 16}, {"X", 12}, {"NEG", -7}, {"BIN", 5}};
  for (const Expect& e : expected) {
    Symbol* symbol = findSymbol(*run.c, e.name);
    ASSERT_NE(symbol, nullptr) << e.name;
    EXPECT_EQ(symbol->kind, kKindVariable);
    EXPECT_EQ(symbol->aux, e.value) << e.name;
    EXPECT_EQ(symbol->declLine, -1);
  }
}

TEST(Driver, DashDOfADeclaredNameIsFatal) {
  for (const char* argument : {"-dMaxInt=1", "-dA -da"}) {
    std::vector<std::string> arguments;
    std::istringstream words(argument);
    for (std::string word; words >> word;) arguments.push_back(word);
    DefineRun run(arguments);
    EXPECT_TRUE(run.ended) << argument;
    EXPECT_NE(run.platform.console().find("Error   2327  (0,0)      duplicate identifier '"), std::string::npos)
        << run.platform.console();
  }
}

TEST(Driver, DashDKeepsSixtyFiveCharactersOfTheName) {
  std::string name(70, 'n');
  DefineRun run({"-d" + name + "=3"});
  EXPECT_EQ(findSymbol(*run.c, name.substr(0, 65)) != nullptr || findSymbol(*run.c, name.substr(0, 64)) != nullptr,
            true);
}

// Under -a `forward public` is refused (341) where it compiles without;
// the machine formats add a note that tells why and what to write instead.
TEST(Driver, ForwardPublicUnderBindingHasANoteInTheMachineFormats) {
  MemoryPlatform platform;
  platform.addFile("fp.s", "forward public proc P()\npublic proc P()\nend\n");
  EXPECT_EQ(runOrc(platform, {"-q", "fp.s"}).exitCode, 0);
  const std::string note = "binding runs (-a) read 'public' after 'forward' as an ordinary word: write 'forward proc', "
                           "and 'public' where the body is";
  struct Case {
    const char* format;
    std::string console;
  } cases[] = {
      {"--diagnostics-format=gcc",
       "fp.s:1:9: error: Procedure, Menu, or KeyDef expected [2341]\nfp.s:1:9: note: " + note + "\n"},
      {"--diagnostics-format=json",
       "{\"version\":1,\"kind\":\"error\",\"file\":\"fp.s\",\"line\":1,\"column\":9,\"severity\":\"error\","
       "\"code\":2341,\"message\":\"Procedure, Menu, or KeyDef expected\",\"children\":[{\"version\":1,"
       "\"kind\":\"note\",\"file\":\"fp.s\",\"line\":1,\"column\":9,\"severity\":\"note\",\"code\":0,"
       "\"message\":\"" + note + "\",\"children\":[]}]}\n"},
      {"--diagnostics-format=text", "\nFile: /work/fp.s\nError   2341  (1,9)      Procedure, Menu, or KeyDef expected\n"},
  };
  for (const Case& test : cases) {
    RunResult run = runOrc(platform, {"-q", "-a", test.format, "fp.s"});
    EXPECT_EQ(run.exitCode, 2) << test.format;
    EXPECT_EQ(run.console, test.console) << test.format;
  }
}

// An output that cannot be made (a folder that takes no new file) is
// reported with its name: 2305 for the compiled macro file, 2306 for the
// files that are created beside it (map, binding files); and no file that
// was never there is reported as not erased.
TEST(Driver, AnOutputThatCannotBeMadeIsReportedWithItsName) {
  struct Case {
    std::vector<std::string> arguments;
    const char* failure;
  } cases[] = {
      {{"-q", "t.s"}, "Error   2305  (0,0)      Error opening file '/work/t.mac'\n"},
      {{"-q", "-a", "t.s"}, "Error   2306  (0,0)      Error creating file '/work/t.c'\n"},
      {{"-q", "-m", "t.s"}, "Error   2306  (0,0)      Error creating file '/work/t.map'\n"},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.addFile("t.s", "proc Main()\n  Message(\"x\")\nend\n");
    platform.failAlways.insert(MemoryPlatform::Operation::create);
    RunResult run = runOrc(platform, test.arguments);
    EXPECT_EQ(run.exitCode, 2) << test.arguments[1];
    EXPECT_NE(run.console.find(test.failure), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("rror erasing"), std::string::npos) << run.console;
  }
}

}  // namespace
}  // namespace orc
