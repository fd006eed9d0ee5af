/*
 * Checks the generated editor word lists from three sides: the files in the source tree must equal
 * what the generators return now, the word lists must keep commands apart from keywords and
 * settings, and alternation must order and escape its words. The generators run in memory and the
 * tests write nothing, so a stale file stays stale until it is regenerated.
 */
#include "wordlists/word_lists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orc::wordlists {
namespace {

// Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that can't
// be opened yields an empty string instead of an error.
std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The committed word lists are the generator's current output.
TEST(EditorWordLists, CommittedFilesAreCurrent) {
  struct Generated {
    const char* path;
    std::string (*generate)();
  };
  const Generated files[] = {
      {"/editors/vim/autoload/ormal/words.vim", vimWords},
      {"/editors/emacs/ormal-words.el", emacsWords},
      {"/editors/vscode/syntaxes/ormal-words.tmLanguage.json", textMateWords},
  };
  for (const Generated& file : files) {
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole texts, as EXPECT_EQ
    // would.
    EXPECT_TRUE(fileText(ORC_SOURCE_DIR + std::string(file.path)) == file.generate())
        << file.path << " is stale; regenerate it with the editor_words target";
  }
}

// Each word lands in one list: a keyword is never also a command, a command
// never also a setting; the pair records of the command table are no names.
TEST(EditorWordLists, ListsAreDisjointAndHoldTheTablesNames) {
  Words keywords = keywordWords(), commands = commandWords(), settings = settingWords();
  // Pins the exact count, so adding or removing a keyword means updating this number too.
  EXPECT_EQ(keywords.size(), 66u);
  for (const std::string& command : commands) {
    EXPECT_FALSE(containsNoCase(keywords, command)) << command;
    EXPECT_NE(command.back(), '+') << command;
  }
  for (const std::string& setting : settings) EXPECT_FALSE(containsNoCase(commands, setting)) << setting;
  struct Case {
    // A list returned by value still outlives the loop below: brace initialization binds the
    // temporary to this reference and extends its life to that of the array.
    const Words& list;
    const char* word;
    bool present;
  };
  const Case cases[] = {
      {commands, "Message", true}, {commands, "Str", false},      {commands, "isAutoLoaded2", false},
      {commands, "LoadDir", true}, {settings, "LoadDir", false},  {settings, "TabWidth", true},
      {keywords, "endconfig", true}, {constantWords(), "MaxInt", true}, {constantWords(), "_UI_MACRO_", false},
      {directiveWords(), "ifnexist", true}, {keyNameWords(kNoPrefix), "Spacebar", true},
      {keyNameWords(kNoPrefix), "5", false}, {keyNameWords(kAllowKeyPad), "5", true},
      {keyNameWords(kAllowGrey), "Enter", true}, {keyNameWords(kAllowGrey), "F1", false},
  };
  for (const Case& test : cases) EXPECT_EQ(containsNoCase(test.list, test.word), test.present) << test.word;
}

TEST(EditorWordLists, AlternationTriesLongerWordsFirstAndEscapes) {
  // A regex alternation that takes the first match would stop at Ctrl inside CtrlAltShift if the
  // shorter word came first.
  EXPECT_EQ(alternation({"Ctrl", "CtrlAltShift", "Alt"}, "|", ""), "CtrlAltShift|Ctrl|Alt");
  EXPECT_EQ(alternation({"*", "+", "F1"}, "|", "*+"), "F1|\\*|\\+");
}

}  // namespace
}  // namespace orc::wordlists
