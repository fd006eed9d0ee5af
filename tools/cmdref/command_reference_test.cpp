/*
 * Checks the cells against the real command table, so editing an entry named here can require new
 * expected text, and compares the checked-in page with freshly generated text.
 */
#include "cmdref/command_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orc::cmdref {
namespace {

TEST(BuiltinTablesReference, EveryArgumentKindHasAName) {
  for (const BuiltinCommand& command : builtinCommands()) {
    if (command.args == nullptr) continue;
    for (const ArgDesc& desc : command.args->view()) EXPECT_NE(argKindName(desc), "?") << command.name;
  }
}

TEST(BuiltinTablesReference, RowsShowResultArgumentsAndOptionalCount) {
  const BuiltinCommand* ask = findBuiltinCommand("Ask", false);
  ASSERT_NE(ask, nullptr);
  // The code comes from the record, so renumbering Ask leaves this valid; the empty notes cell
  // shows as two blanks.
  EXPECT_EQ(commandRow(*ask), "| `Ask` | boolean | Text, StrVar, [History] | 1 | " + std::to_string(ask->code) + " |  |\n");
  const BuiltinCommand* up = findBuiltinCommand("Up", false);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(notesText(*up), "takes a repeat count: Up(3); can be bound to a key directly");
  EXPECT_EQ(notesText(*findBuiltinCommand("FindFirst", false)), "not supported: See FindFirstFile() command");
  EXPECT_EQ(resultText(*findBuiltinCommand("ChrSet", false)), "string (32)");
}

// The committed reference is the generator's current output.
TEST(BuiltinTablesReference, DocsFileIsCurrent) {
  // Binary mode keeps line ends as stored, so a page differing only in those also fails.
  std::ifstream file(ORC_SOURCE_DIR "/docs/commands.md", std::ios::binary);
  ASSERT_TRUE(file) << "docs/commands.md is missing; regenerate it with cmdref";
  std::stringstream contents;
  contents << file.rdbuf();
  // Compared as a bool, so a mismatch prints this hint instead of two whole pages.
  EXPECT_TRUE(contents.str() == commandReference()) << "docs/commands.md is stale; regenerate it with cmdref";
}

}  // namespace
}  // namespace orc::cmdref
