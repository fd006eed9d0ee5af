/*
 * Runs whole compiler command lines through runOrc against a MemoryPlatform, which stands for
 * files, consoles and child processes. A test first fills the platform with files and the outputs,
 * exit codes, running times or start errors its children are to have, then runs, then compares the
 * recorded child argument lists, the console text and the exit code. The children are recorded in
 * the order they were started, so comparing the lists also checks source order. Records build up
 * on a platform, so nearly every case gets a fresh one. The last two tests cover the option rules
 * a batch depends on: the job count, and when an argument with a slash is an option.
 */
#include <gtest/gtest.h>

#include "support/run_compiler.h"

namespace orc {
namespace {

using Arguments = std::vector<std::string>;

// Builds the full argument list expected for a child: the program name, then -q and -!, then what
// the batch passed on. A -q given by the user is passed on as well, so such a child shows it
// twice.
Arguments child(Arguments rest) {
  Arguments list = {"orc32", "-q", "-!"};
  list.insert(list.end(), rest.begin(), rest.end());
  return list;
}

// An option is held until a source follows it, goes to that source's child and is then dropped: in
// "a.s -m b.s" the first child gets no -m, and in "-m a.s b.s" the second gets none.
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
  // Covers both line endings, empty and blank lines, a double space between words and a last line
  // without a line end. The seven lines hold words on four, hence four children.
  platform.addFile("list", "a.s\r\n\r\n-m b.s  c.s\n   \n\nd\n-v e.s");
  // The -m before the list reaches none of its children; the one -m expected below comes from the
  // list's own third line.
  RunResult run = runOrc(platform, {"-q", "-m", "@list"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_EQ(platform.children, (std::vector<Arguments>{child({"a.s"}), child({"-m", "b.s", "c.s"}), child({"d"}),
                                                       child({"-v", "e.s"})}));
  EXPECT_EQ(run.console, "Compiling multiple files...\n");
}

// The hidden file and the directory are passed over, the name with a space stays one argument, and
// src/three gets the default extension. The matches are expected in name order, although "two
// words" was added before "three".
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

// An empty list file gives the same message as a wildcard without matches, with its '@' kept,
// while a list that cannot be opened is named without it. The opening line is printed before
// either is found out.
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
  // Option reading stops at a.s, so runArguments has not seen -b and the refusal comes from the
  // batch, after the child for a.s has run.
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

// A child that fails does not stop the batch: with codes 2, 1, 0 all three still start, and a
// later lower code does not replace the 2.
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
  // In a machine format both lines go to standard error.
  MemoryPlatform machine;
  machine.childError = 2;
  RunResult json = runOrc(machine, {"--diagnostics-format=json", "a", "b"});
  EXPECT_EQ(json.console, "");
  EXPECT_EQ(machine.errorConsole(), "Compiling multiple files...\nerror 2 on orc32\n");
  EXPECT_EQ(json.exitCode, 2);
}

// A batch set up the same way, run with one job and with several: each
// child's (simulated) output, exit code and running time come from the
// platform, in source order.
struct JobsCase {
  const char* name;
  Arguments arguments;
  // Simulated running times by start; they decide which child ends first and so which slot becomes
  // free.
  std::vector<int> durations;
  std::vector<int> exitCodes;
  int failingStart;  // the start (from 0) from which starting fails, -1 for none
};

MemoryPlatform& setUpBatch(MemoryPlatform& platform, const JobsCase& test) {
  platform.addFile("list", "l1\n-s l2.ui\nl3\n");
  for (int i = 1; i <= 12; ++i) {
    // The number carries its own line end, so both output texts below are complete lines.
    std::string number = std::to_string(i) += '\n';
    platform.childOutputs.push_back(std::string("out ") += number);
    // Every third child also writes to standard error. The others get an empty entry, which keeps
    // the two lists in step by index.
    platform.childErrors.push_back(i % 3 == 0 ? std::string("err ") += number : std::string());
  }
  platform.childDurations = test.durations;
  platform.childExitCodes = test.exitCodes;
  // With -1 no start error is set. With 2, the third start and those after it fail with error 7.
  if (test.failingStart >= 0) {
    platform.childError = 7;
    platform.childErrorFrom = static_cast<size_t>(test.failingStart);
  }
  // Returning the platform lets a test set it up inside the runOrc call.
  return platform;
}

TEST(Batch, WithJobsTheChildrenPrintInSourceOrderAsWithOneJob) {
  const JobsCase cases[] = {
      {"later children end first", {"a", "b", "c", "d", "e"}, {9, 1, 3, 1, 2}, {0, 2, 1, 0, 0}, -1},
      {"a start fails while earlier children run", {"a", "b", "c", "d"}, {5, 1, 1}, {1}, 2},
      {"a list waits for the children before it", {"a", "b", "@list", "c"}, {4, 1, 1, 1, 1, 1}, {}, -1},
      {"a burn-in runs alone", {"a", "-bk.exe", "k.ui", "c", "d"}, {6, 1, 1, 1}, {0, 0, 0, 1}, -1},
      {"nothing matches after running children", {"a", "b", "x*"}, {3, 1}, {}, -1},
      {"a refused burn-in after running children", {"a", "b", "-b", "@list"}, {3, 1}, {}, -1},
  };
  // The run with one job gives the expected result, so a case needs no console text of its own:
  // three jobs must give the same consoles, exit code and child arguments.
  for (const JobsCase& test : cases) {
    MemoryPlatform sequential, parallel;
    Arguments arguments = test.arguments;
    arguments.insert(arguments.begin(), "-q");
    RunResult one = runOrc(setUpBatch(sequential, test), arguments);
    arguments.push_back("--jobs=3");  // it counts after the sources too
    RunResult three = runOrc(setUpBatch(parallel, test), arguments);
    EXPECT_EQ(three.console, one.console) << test.name;
    EXPECT_EQ(parallel.errorConsole(), sequential.errorConsole()) << test.name;
    EXPECT_EQ(three.exitCode, one.exitCode) << test.name;
    EXPECT_EQ(parallel.children, sequential.children) << test.name;
    // With one job no child's output is captured; with several, some must be, or the comparison
    // would not test the reordering.
    EXPECT_EQ(sequential.capturedStarts, 0) << test.name;
    EXPECT_GT(parallel.capturedStarts, 0) << test.name;
    // An upper bound, because a burn-in or an early end can keep a case from filling all three
    // slots.
    EXPECT_LE(parallel.mostRunning, 3u) << test.name;
  }
  // The first case in full: every child's output in order, whatever order
  // they ended in, and the worst exit code.
  MemoryPlatform platform;
  RunResult run = runOrc(setUpBatch(platform, cases[0]), {"-q", "--jobs=3", "a", "b", "c", "d", "e"});
  EXPECT_EQ(run.console, "Compiling multiple files...\nout 1\nout 2\nout 3\nout 4\nout 5\n");
  EXPECT_EQ(platform.errorConsole(), "err 3\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(platform.mostRunning, 3u);
  // The burn-in children (-b given before k.ui, -s on a list line) went
  // straight to the console, the others were captured.
  MemoryPlatform burnIn;
  runOrc(setUpBatch(burnIn, cases[3]), {"-q", "--jobs=3", "a", "-bk.exe", "k.ui", "c", "@list"});
  // a, k.ui and c, then three from the list, make six; without the two burn-ins, four are
  // captured.
  EXPECT_EQ(burnIn.children.size(), 6u);
  EXPECT_EQ(burnIn.capturedStarts, 4);
}

// A start taken by the platform that fails later (a spawning thread's)
// shows in the child's turn: the children before it are printed, then the
// failure, then those already started after it, each of them waited for;
// the run fails and starts no child once the failure has been printed.
TEST(Batch, AStartThatFailsLateIsPrintedInItsTurnAndEndsTheRun) {
  struct Case {
    const char* name;
    JobsCase batch;
    const char* console;
    // In the second case d and e take the slots of a and b before the failure of c is printed, so
    // five start and f and g never do. In the third, a and b run for 9, so c, d, e and f pass
    // through the one remaining slot and all six start.
    size_t started;  // children started, the failing ones among them
  } cases[] = {
      {"the last child", {"", {"a", "b", "c"}, {1, 1, 1}, {}, 2},
       "Compiling multiple files...\nout 1\nout 2\nerror 7 on orc32\n", 3},
      {"the failure ends the batch", {"", {"a", "b", "c", "d", "e", "f", "g"}, {1, 1, 1, 1}, {}, 2},
       "Compiling multiple files...\nout 1\nout 2\nerror 7 on orc32\nerror 7 on orc32\nerror 7 on orc32\n", 5},
      {"every later child started while the first ones ran",
       {"", {"a", "b", "c", "d", "e", "f"}, {9, 9, 1, 1, 1, 1}, {}, 2},
       "Compiling multiple files...\nout 1\nout 2\nerror 7 on orc32\nerror 7 on orc32\nerror 7 on orc32\n"
       "error 7 on orc32\n",
       6},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.startsFailLate = true;
    Arguments arguments = test.batch.arguments;
    arguments.insert(arguments.begin(), {"-q", "--jobs=3"});
    RunResult run = runOrc(setUpBatch(platform, test.batch), arguments);
    EXPECT_EQ(run.console, test.console) << test.name;
    // The exit code is 2 although the platform's error is 7: the error number appears in the
    // message but does not become the exit code.
    EXPECT_EQ(run.exitCode, 2) << test.name;
    EXPECT_EQ(platform.runningChildren(), 0u) << test.name;
    EXPECT_EQ(platform.children.size(), test.started) << test.name;
  }
}

// The count is digits only, read as decimal, so 007 is 7. Parsing holds the value at 65 while it
// reads, so a very long number cannot overflow and ends as 64.
TEST(Options, TheJobCount) {
  struct Case {
    const char* option;
    size_t mostRunning;  // 0: refused
  } cases[] = {
      {"--jobs=1", 1}, {"--jobs=5", 5}, {"--jobs=007", 7}, {"--jobs=64", 64}, {"--jobs=65", 64},
      {"--jobs=99999999999999999999999", 64}, {"--jobs=0", 0}, {"--jobs=", 0}, {"--jobs", 0},
      {"--jobs=-2", 0}, {"--jobs=+2", 0}, {"--jobs=2x", 0}, {"--jobs=two", 0},
  };
  Arguments arguments = {"-q", ""};
  // Seventy sources are more than the limit of 64, so the limit itself can be reached and seen.
  for (int i = 0; i < 70; ++i) arguments.push_back(std::string("s") += std::to_string(i));
  for (const Case& test : cases) {
    MemoryPlatform platform;
    arguments[1] = test.option;
    RunResult run = runOrc(platform, arguments);
    if (test.mostRunning == 0) {
      EXPECT_EQ(run.exitCode, 2) << test.option;
      std::string message = "Error   2201  (0,0)      Invalid option '";
      message += test.option;
      message += "'\n";
      // Checks only how the console text begins, because the usage text follows the message.
      EXPECT_EQ(run.console.rfind(message, 0), 0u) << run.console;
      EXPECT_TRUE(platform.children.empty()) << test.option;
    } else {
      EXPECT_EQ(run.exitCode, 0) << test.option;
      EXPECT_EQ(platform.children.size(), 70u) << test.option;
      // With one job the platform's count of children running together stays at 0, as those starts
      // are not captured.
      EXPECT_EQ(platform.mostRunning, test.mostRunning == 1 ? 0 : test.mostRunning) << test.option;
    }
  }
}

// A second '/' makes an argument a path whether or not the file exists; with a single '/', an
// existing file decides. /v is an option here even though /v.s exists, because the whole name must
// match.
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
  // None of the runs so far started a child: /m after the source was read as an option, not as a
  // second source.
  EXPECT_TRUE(platform.children.empty());
  // y.s was never added, yet its path still counts as a second source and makes this a batch.
  runOrc(platform, {"-q", "/work/x.s", "/work/y.s"});
  EXPECT_EQ(platform.children, (std::vector<Arguments>{child({"-q", "/work/x.s"}), child({"/work/y.s"})}));
}

}  // namespace
}  // namespace orc
