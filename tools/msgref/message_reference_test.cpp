/*
 * Pins the printed form of message numbers, the completeness of the help table and the checked-in
 * page.
 */
#include "msgref/message_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "diag/messages.h"

namespace orc::msgref {
namespace {

TEST(MessageReference, CodesAreThePrintedOnes) {
  // Below 100 only zeros are added; 103 becomes 1000 + 103, and 305 becomes 2000 + 305.
  EXPECT_EQ(printedCode(7), "0007");
  EXPECT_EQ(printedCode(103), "1103");
  EXPECT_EQ(printedCode(305), "2305");
}

TEST(MessageReference, EveryMessageSaysWhatCausesItAndHowToFixIt) {
  for (const MessageRecord& record : kMessages) {
    MessageHelp help = messageHelp(record.name);
    // messageHelp() returns empty views for an unlisted name, so a message without a help entry
    // fails here.
    EXPECT_FALSE(help.cause.empty()) << record.name << ": add it to tools/msgref/message_help.def";
    EXPECT_FALSE(help.fix.empty()) << record.name;
  }
}

// The committed reference is the generator's current output.
TEST(MessageReference, DocsFileIsCurrent) {
  std::ifstream file(ORC_SOURCE_DIR "/docs/messages.md", std::ios::binary);
  ASSERT_TRUE(file) << "docs/messages.md is missing; regenerate it with msgref";
  std::stringstream contents;
  contents << file.rdbuf();
  // An exact comparison, line ends included.
  EXPECT_TRUE(contents.str() == messageReference()) << "docs/messages.md is stale; regenerate it: msgref > docs/messages.md";
}

}  // namespace
}  // namespace orc::msgref
