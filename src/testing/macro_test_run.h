#pragma once
// `orcrun --test`: runs the tests of test files (macro_test_file.h), each
// one compiled first when its macro is a source, and reports each as
// passed or failed with what differed; the run ends with the line
// "N passed, M failed".
#include <string>
#include <vector>

namespace orc {

class Platform;
struct MacroTest;

struct MacroTestResult {
  std::string file;     // the test file, as given
  std::string name;
  bool passed = false;
  bool fileError = false;  // the test file could not be read or does not hold together
  std::string failure;  // what differed, as lines
  double seconds = 0;
};

// Runs one test of the file `file` (whose folder names are relative to).
MacroTestResult runMacroTest(Platform& system, const MacroTest& test, const std::string& file);
// Runs every test of the files and of the *.test files in the folders
// given, printing each result; writes JUnit XML to `junitFile` when it is
// not empty. The exit code: 0 when every test passed, 1 when one failed,
// 2 when a file could not be read or holds no test.
int runMacroTestFiles(Platform& system, const std::vector<std::string>& paths, const std::string& junitFile);
// The lines of `expected` and `actual` that differ, as "- " and "+ "
// lines with a few lines of context ("  ").
std::string lineDiff(const std::string& expected, const std::string& actual);
// Results as JUnit XML, for CI systems: a test file in error is a test
// case with an error.
std::string junitReport(const std::vector<MacroTestResult>& results);

}  // namespace orc
