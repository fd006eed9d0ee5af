// A real editor as the client: Neovim, headless, starts orcls through its
// built-in language-server client (tools/orcls/nvim_client_test.lua).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/binary_run.h"

namespace orc {
namespace {

TEST(NeovimClient, ReceivesDiagnosticsHoverAndDefinition) {
  if (std::system("command -v nvim >/dev/null 2>&1") != 0) GTEST_SKIP() << "nvim is not installed: the Neovim client test is skipped";
  TempFolder folder("orcls-nvim");
  folder.write("inc.si", "proc Shared()\nend\n");
  // Shared comes from the included file, while Shard is declared in neither file.
  folder.write("main.s",
               "#include \"inc.si\"\n"
               "proc Main()\n"
               "  InsertText(\"x\")\n"
               "  Shared()\n"
               "  Shard()\n"
               "end\n");
  // HOME in the temporary folder, with -u NONE and -i NONE, keeps the user's own configuration and
  // saved state out of the run; -n turns swap files off. A hung editor is ended after 60 seconds
  // with a nonzero status, so the test fails instead of blocking.
  std::string command = "cd '" + folder.path().string() + "' && ORCLS='" + ORCLS_BINARY + "' PROJECT='" +
                        folder.path().string() + "' HOME='" + folder.path().string() +
                        "' timeout 60 nvim --headless -u NONE -i NONE -n -c 'luafile " + ORC_SOURCE_DIR +
                        "/tools/orcls/nvim_client_test.lua' >nvim.out 2>&1";
  int status = std::system(command.c_str());
  std::string output = folder.read("nvim.out");
  EXPECT_EQ(status, 0) << output;
  // Status 0 alone would also pass if the editor quit early without an error, so the success line
  // is required too.
  EXPECT_NE(output.find("neovim client: ok"), std::string::npos) << output;
}

}  // namespace
}  // namespace orc
