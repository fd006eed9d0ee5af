/*
 * Table-driven checks of the path functions, which work on strings alone and need no platform or
 * disk. Full paths are built from a name and a given folder, so the results don't depend on where
 * the tests run. Case mapping is tested by itself because equalsNoCase and wildcardMatch both
 * compare through lowerAnsi.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace orc {
namespace {

TEST(Paths, LetterCaseFollowsTheWesternCodePage) {
  struct Case {
    unsigned char upper, lower;
  } pairs[] = {{'A', 'a'}, {'Z', 'z'}, {0xC0, 0xE0}, {0xDE, 0xFE}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (const Case& pair : pairs) {
    EXPECT_EQ(lowerAnsi(pair.upper), pair.lower) << int(pair.upper);
    EXPECT_EQ(upperAnsi(pair.lower), pair.upper) << int(pair.lower);
  }
  // 0xD7 and 0xF7 lie 32 apart as the letter pairs around them do, yet must not map to each other;
  // 0xDF has no capital in the tables.
  const unsigned char unchangedBytes[] = {'1', '_', '[', 0xD7, 0xF7, 0xDF};
  for (unsigned char unchanged : unchangedBytes) {
    EXPECT_EQ(lowerAnsi(unchanged), unchanged);
    EXPECT_EQ(upperAnsi(unchanged), unchanged);
  }
  EXPECT_TRUE(equalsNoCase("AbandonEditor", "ABANDONEDITOR"));
  EXPECT_FALSE(equalsNoCase("Abandon", "Abandons"));
}

TEST(Paths, FullPathsTakeBothSeparatorsAndFoldDots) {
  struct Case {
    const char* name;
    const char* full;
  } cases[] = {
      {"foo.s", "/work/foo.s"},         {"inc\\keys.s", "/work/inc/keys.s"}, {"./a/../b.s", "/work/b.s"},
      {"/abs//x.s", "/abs/x.s"},        {"../../../up.s", "/up.s"},           {"dir/", "/work/dir/"},
  };
  // For "../../../up.s" the first ".." removes "work" and the other two find nothing left to
  // remove, so the path stops at the root.
  for (const Case& test : cases) EXPECT_EQ(makeFullPath(test.name, "/work"), test.full) << test.name;
  // Names that are nearly full paths already, and the root as the folder.
  struct InFolder {
    const char* name;
    const char* folder;
    const char* full;
  } nearly[] = {
      {"", "/work", "/work"},           {"/", "/work", "/"},          {"a/.", "/work", "/work/a"},
      {"a/..", "/work", "/work"},       {"dir\\", "/work", "/work/dir/"}, {"a//b/", "/work", "/work/a/b/"},
      {".hidden/x..y.s", "/work", "/work/.hidden/x..y.s"},            {"x.s", "/", "/x.s"},
      {"", "/", "/"},                   {"x.s", "/work/", "/work/x.s"}, {"/a/./b", "/work", "/a/b"},
  };
  for (const InFolder& test : nearly)
    EXPECT_EQ(makeFullPath(test.name, test.folder), test.full) << test.name << " in " << test.folder;
  EXPECT_EQ(fileNamePart("a\\b/c.s"), "c.s");
  EXPECT_EQ(extensionPos("dir.x/name"), std::string_view::npos);
  EXPECT_EQ(extensionPos("name."), 4u);
}

TEST(Paths, WildcardsMatchWithoutRegardToCase) {
  // A '*' may match nothing, so "*" takes an empty name, while "*.*" still needs a real dot.
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.s", "Foo.S", true}, {"*.s", "foo.si", false}, {"f?o.*", "fao.txt", true}, {"*", "", true},
      {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false}, {"*.*", "noext", false}, {"???", "ab", false},
  };
  for (const Case& test : cases)
    EXPECT_EQ(wildcardMatch(test.pattern, test.name), test.matches) << test.pattern << " " << test.name;
}

}  // namespace
}  // namespace orc
