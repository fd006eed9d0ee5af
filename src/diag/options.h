#pragma once
// The switches of a run and the language mode of the source being read:
// vocabulary every room may read (the banner, file names, the writers and
// the built-in lookups depend on them). The driver reads them from the
// command line; the reader sets siMode per source.

#include <string>
#include <vector>

namespace orc {

struct Options {
  bool noPrompt = false;        // -!, or standard output is not a terminal
  bool burnIn = false;          // -b, -s
  bool separateFiles = false;   // -s
  bool makeMap = false;         // -m
  bool showSyntax = false;      // -?
  bool debugInfo = false;       // -v
  bool quiet = false;           // -q
  bool forceSiMode = false;     // -i: siMode for every source of the run
  bool bindOutput = false;      // -a
  bool noConfigHeader = false;  // -c
  bool altBurnKind = false;     // -~
  int jobs = 1;                 // --jobs=N: children of a batch run at once
  bool warningsAreErrors = false;  // --werror: a warning counts as an error
  bool warningsExitZero = false;   // --warning-exit-code=0: warnings end with 0
  // --include-dir=DIR, in the order given: where an #include is looked for
  // after the current folder and the including file's folder.
  std::vector<std::string> includeDirs;
  // Restricted built-ins visible: sources named ".si" (each included file by
  // its own extension), or every source under forceSiMode.
  bool siMode = true;
};

}  // namespace orc
