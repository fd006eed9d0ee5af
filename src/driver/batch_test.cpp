#include <gtest/gtest.h>

#include "support/run_compiler.h"

namespace orc {
namespace {

using Arguments = std::vector<std::string>;

Arguments child(Arguments rest) {
  Arguments list = {"orc32", "-q", "-!"};
  list.insert(list.end(), rest.begin(), rest.end());
  return list;
}

TEST(Batch, PendingOptionsGoToTheNextSourceOnly) {
  struct Case {
    Arguments arguments;
    std::vector<Arguments> children;
  } cases[] = {
      {{"a.s", "-m", "b.s"}, {child({"a.s"}), child({"-m", "b.s"})}},
      {{"-m", "a.s", "b.s"}, {child({"-m", "a.s"}), child({"b.s"})}},
      {{"-q", "-dX=1", "a", "/v", "b"}, {child({"-q", "-dX=1", "a"}), child({"/v", "b"})}},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    RunResult run = runOrc(platform, test.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(platform.children, test.children) << test.arguments[0];
    EXPECT_NE(run.console.find("Compiling multiple files...\n"), std::string::npos);
  }
}

TEST(Batch, AListFileStartsOneChildPerLineWithWords) {
  MemoryPlatform platform;
  platform.addFile("list", "a.s\r\n\r\n-m b.s  c.s\n   \n\nd\n-v e.s");
  RunResult run = runOrc(platform, {"-q", "-m", "@list"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_EQ(platform.children, (std::vector<Arguments>{child({"a.s"}), child({"-m", "b.s", "c.s"}), child({"d"}),
                                                       child({"-v", "e.s"})}));
  EXPECT_EQ(run.console, "Compiling multiple files...\n");
}

TEST(Batch, AWildcardStartsOneChildPerVisibleMatchWithTheNameWhole) {
  MemoryPlatform platform;
  platform.addFile("src/one.s", "");
  platform.addFile("src/.hidden.s", "");
  platform.addFile("src/two words.s", "");
  platform.addFile("src/three", "");
  platform.addDirectory("src/dir.s");
  RunResult run = runOrc(platform, {"-q", "src/*"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(platform.children,
            (std::vector<Arguments>{child({"src/one.s"}), child({"src/three.s"}), child({"src/two words.s"})}));
}

TEST(Batch, NothingToCompileIsFatal) {
  struct Case {
    Arguments arguments;
    const char* message;
  } cases[] = {
      {{"-q", "*.s"}, "Error   2313  (0,0)      No files matching: '*.s'\n"},
      {{"-q", "@empty"}, "Error   2313  (0,0)      No files matching: '@empty'\n"},
      {{"-q", "@missing"}, "Error   2305  (0,0)      Error opening file 'missing'\n"},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.addFile("empty", "\n\n");
    RunResult run = runOrc(platform, test.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, std::string("Compiling multiple files...\n") + test.message);
    EXPECT_TRUE(platform.children.empty());
  }
}

TEST(Batch, ABurnInOptionBeforeAListEndsTheRunAsFailed) {
  MemoryPlatform platform;
  platform.addFile("list", "b.s\n");
  RunResult run = runOrc(platform, {"-q", "a.s", "-b", "@list"});
  EXPECT_EQ(platform.children, (std::vector<Arguments>{child({"-q", "a.s"})}));
  EXPECT_EQ(run.console, "Compiling multiple files...\nCan't burnin multiple files\n\n");
  EXPECT_EQ(run.exitCode, 2);
  // Only the lower-case letters mark a burn-in.
  MemoryPlatform upper;
  upper.addFile("list", "b.s\n");
  EXPECT_EQ(runOrc(upper, {"-q", "a.s", "-B", "@list"}).exitCode, 0);
  EXPECT_EQ(upper.children.size(), 2u);
}

TEST(Batch, TheExitCodeIsTheHighestOfTheChildren) {
  struct Case {
    std::vector<int> codes;
    int exitCode;
  } cases[] = {{{0, 0, 0}, 0}, {{0, 1, 0}, 1}, {{2, 1, 0}, 2}, {{0, 0, 2}, 2}};
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.childExitCodes = test.codes;
    EXPECT_EQ(runOrc(platform, {"-q", "a", "b", "c"}).exitCode, test.exitCode);
    EXPECT_EQ(platform.children.size(), 3u);
  }
}

TEST(Batch, AChildThatCannotStartEndsTheRun) {
  MemoryPlatform platform;
  platform.childError = 2;
  RunResult run = runOrc(platform, {"-q", "a", "b"});
  EXPECT_EQ(run.console, "Compiling multiple files...\nerror 2 on orc32\n");
  EXPECT_EQ(run.exitCode, 2);
}

TEST(Options, ASlashArgumentIsAnOptionOnlyWhenItIsNoPath) {
  MemoryPlatform platform;
  platform.addFile("/work/x.s", "$ text\n");
  platform.addFile("/v.s", "$ text\n");  // an existing file in the root folder is a source
  EXPECT_EQ(runOrc(platform, {"-q", "/work/x.s"}).exitCode, 0);
  EXPECT_TRUE(platform.hasFile("/work/x.mac"));
  EXPECT_EQ(runOrc(platform, {"-q", "/v.s"}).exitCode, 0);
  EXPECT_TRUE(platform.hasFile("/v.mac"));
  EXPECT_EQ(runOrc(platform, {"-q", "/v", "x.s"}).exitCode, 0);  // no such file: the option -v
  RunResult invalid = runOrc(platform, {"-q", "/z", "x.s"});
  EXPECT_EQ(invalid.exitCode, 2);
  EXPECT_EQ(invalid.console.rfind("Error   2201  (0,0)      Invalid option '/z'\n", 0), 0u);
  EXPECT_EQ(runOrc(platform, {"/?"}).exitCode, 2);
  // The same rule decides what is a second source.
  EXPECT_EQ(runOrc(platform, {"-q", "/work/x.s", "/m"}).exitCode, 0);
  EXPECT_TRUE(platform.children.empty());
  runOrc(platform, {"-q", "/work/x.s", "/work/y.s"});
  EXPECT_EQ(platform.children, (std::vector<Arguments>{child({"-q", "/work/x.s"}), child({"/work/y.s"})}));
}

}  // namespace
}  // namespace orc
