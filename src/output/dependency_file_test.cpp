/*
 * Compares exact strings from the two text builders of the dependency file: makeWord's escaping of
 * a single path, then dependencyText's joining of such words into rules.
 */
#include "output/dependency_file.h"

#include <gtest/gtest.h>

namespace orc {
namespace {

TEST(DependencyFile, WordsAreEscapedAsMakeAndNinjaReadThem) {
  struct Case {
    const char* path;
    const char* word;
  };
  const Case cases[] = {
      {"plain/name.s", "plain/name.s"},
      {"with blank.s", "with\\ blank.s"},
      {"tab\there.s", "tab\\\there.s"},
      {"cost$1.s", "cost$$1.s"},
      {"hash#.s", "hash\\#.s"},
      {"back\\ slash.s", "back\\\\\\ slash.s"},  // the backslash before a blank is doubled
      {"back\\slash.s", "back\\slash.s"},        // elsewhere it stays single
  };
  for (const Case& test : cases) EXPECT_EQ(makeWord(test.path), test.word) << test.path;
}

TEST(DependencyFile, EveryIncludedFileGetsAnEmptyRule) {
  EXPECT_EQ(dependencyText("a.mac", {"a.s"}), "a.mac: a.s\n");
  // Five prerequisites are one more than a line holds, so the break comes before index 4, w.si;
  // a.s at index 0 is the source and gets no empty rule.
  EXPECT_EQ(dependencyText("out/a.mac", {"a.s", "x.si", "y.si", "z.si", "w.si"}),
            "out/a.mac: a.s x.si y.si z.si \\\n w.si\nx.si:\ny.si:\nz.si:\nw.si:\n");
}

}  // namespace
}  // namespace orc
