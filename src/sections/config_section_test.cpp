/*
 * Compiles small config sections from source text and checks the words and strings they leave in
 * the settings image. Each test drives the whole compile through a Session, then reads the results
 * by setting number from its compiler state. Where diagnostics matter, the exit code and console
 * text are checked too.
 */
#include "sections/config_section.h"

#include <gtest/gtest.h>

#include <string>

#include "support/session.h"

namespace orc {
namespace {

using parse_test::Session;

// Compiles a section holding `lines` and returns the session for a look at
// the settings.
void compileSection(Session& s, const std::string& lines) {
  s.compile("config\n" + lines + "endconfig\n", "t.ui");
}

TEST(ConfigSection, ValuesOutsideTheirRangeAreStoredAllTheSame) {
  Session s;
  compileSection(s, "TabWidth = 0\nPrintCopies = 70000\nBeep = 2\n");
  EXPECT_EQ(s.exitCode, 2);
  EXPECT_EQ(intSetting(s.c.config.settings, 158), 0);
  // checkRange only reports, so the store still happens: 70000 is cut to 4464, while the message
  // shows the uncut number.
  EXPECT_EQ(intSetting(s.c.config.settings, 130), 70000 & 0xFFFF);  // the low 16 bits
  EXPECT_EQ(intSetting(s.c.config.settings, 93), 2);
  EXPECT_NE(s.platform.console().find("min 1  max 65535  actual 70000\n"), std::string::npos);
}

TEST(ConfigSection, MouseBlockTypeWordsBecomeTheEditorsNumbers) {
  // The constants are the bits 1, 2, 4 and 8, stored as 0 to 3; mixed case shows that words match
  // without regard to case.
  const std::pair<const char*, uint16_t> cases[] = {
      {"_INCLUSIVE_", 0}, {"_non_inclusive_", 1}, {"_LINE_", 2}, {"_Column_", 3}};
  for (const auto& [word, stored] : cases) {
    Session s;
    compileSection(s, std::string("MouseBlockType = ") + word + "\n");
    EXPECT_EQ(s.exitCode, 0) << word;
    EXPECT_EQ(intSetting(s.c.config.settings, 145), stored) << word;
  }
}

TEST(ConfigSection, PathAndExtensionRules) {
  struct Case {
    std::string line;
    size_t record;
    std::string stored;
  };
  const std::string full(65, 'k');  // KbdPath's whole capacity: no room for the separator
  // Only a non-empty KbdPath with room left gains a backslash. Lowering DefaultExt covers ANSI
  // letters, so C0 becomes E0, but D7 has no lower case and stays.
  const Case cases[] = {
      {"KbdPath = \"c:\\keys\"", 14, "c:\\keys\\"},
      {"KbdPath = \"c:/keys/\"", 14, "c:/keys/"},
      {"KbdPath = \"\"", 14, ""},
      {"KbdPath = \"" + full + "\"", 14, full},
      {"StartupPath = \"c:\\start\"", 4, "c:\\start"},
      {"DefaultExt = \"S UI \xC0\xD7\xDE\x8A\x9F\"", 15, "s ui \xE0\xD7\xFE\x9A\xFF"},
  };
  for (const Case& test : cases) {
    Session s;
    compileSection(s, test.line + "\n");
    EXPECT_EQ(stringSetting(s.c.config.settings, test.record), test.stored) << test.line;
  }
}

TEST(ConfigSection, SeveralSectionsChangeTheSameSettings) {
  Session s;
  s.compile("config\nTabWidth = 3\nRightMargin = 70\nendconfig\nconfig\nTabWidth = 5\nendconfig\n", "t.ui");
  // A section emits no code, so the second still passes the check that nothing was compiled before
  // it.
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_TRUE(s.c.config.hasConfigSection);
  EXPECT_EQ(intSetting(s.c.config.settings, 158), 5);
  EXPECT_EQ(intSetting(s.c.config.settings, 138), 70);
}

}  // namespace
}  // namespace orc
