/*
 * Checks nameDistance on a table of pairs, each taken in both orders, and on names beyond its
 * length limit.
 */
#include "symbols/suggestions.h"

#include <gtest/gtest.h>

namespace orc {
namespace {

TEST(Suggestions, NameDistanceIsCaseBlindAndCapped) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"NumLines", "numlines", 0}, {"NumLine", "NumLines", 1}, {"NumLnes", "NumLines", 1},
      {"NmuLines", "NumLines", 2}, {"Lines", "NumLines", 3},   {"", "ab", 2},
      {"abc", "xyz", 3},           {"Messge", "Message", 1},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(nameDistance(test.a, test.b), test.distance) << test.a << " / " << test.b;
    EXPECT_EQ(nameDistance(test.b, test.a), test.distance) << test.b << " / " << test.a;
  }
  // One character over the limit of 64: the length test comes before the comparison, so even two
  // equal names count as too far apart.
  std::string longName(65, 'a');
  EXPECT_EQ(nameDistance(longName, longName), kSuggestionDistance + 1);
}

}  // namespace
}  // namespace orc
