// The end of an included file is invisible to the lexer: a comment or a
// line still open there goes on in the including file.
#include <gtest/gtest.h>

#include "compiler.h"
#include "driver/startup.h"
#include "lex/lexer.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

TEST(IncludeStack, ACommentOpenAtTheEndOfAnIncludedFileGoesOnInTheIncluder) {
  MemoryPlatform platform;
  Compiler c{platform};
  c.options.quiet = true;
  startRun(c);
  platform.addFile("main.s", "hidden */ shown\nnext");
  platform.addFile("inc.s", "first /* open\n");
  openSource(c, "main.s", 0, 0, 0);
  openSource(c, "inc.s", 0, 1, 1);
  ASSERT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(c.token.view(), "first");
  EXPECT_EQ(c.token.fileIndex, 1);
  ASSERT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(c.token.view(), "shown");
  EXPECT_EQ(c.token.fileIndex, 0);
  EXPECT_EQ(c.token.line, 1);
  ASSERT_EQ(nextToken(c), TK_IDENT);
  EXPECT_EQ(c.token.view(), "next");
  EXPECT_EQ(c.token.line, 2);
  EXPECT_EQ(nextToken(c), TK_EOF);
  EXPECT_EQ(platform.console(), "");
}

}  // namespace
}  // namespace orc
