// The orcls binary on real pipes: a whole session, and an editor that goes
// away in the middle of one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "support/binary_run.h"

namespace orc {
namespace {

using Json = nlohmann::json;

std::string framed(const Json& message) {
  std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs orcls in `folder` with `input` on its standard input; the exit code
// and the bodies it wrote.
int runServer(const TempFolder& folder, const std::string& input, std::vector<Json>& bodies) {
  folder.write("input", input);
  std::string command = "cd '" + folder.path().string() + "' && timeout 20 '" + ORCLS_BINARY + "' <input >output";
  int status = std::system(command.c_str());
  std::string output = folder.read("output");
  for (size_t at = output.find("\r\n\r\n"); at != std::string::npos; at = output.find("\r\n\r\n", at)) {
    size_t header = output.rfind("Content-Length: ", at);
    size_t length = std::stoul(output.substr(header + 16, at - header - 16));
    bodies.push_back(Json::parse(output.substr(at + 4, length)));
    at += 4 + length;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Json initialize(const TempFolder& folder) {
  return {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
          {"params", {{"rootUri", "file://" + folder.path().string()}, {"capabilities", Json::object()}}}};
}

TEST(OrclsBinary, ASessionFromInitializeToExitEndsWithCodeZero) {
  TempFolder folder("orcls");
  folder.write("inc.si", "proc Shared()\nend\n");
  std::string uri = "file://" + folder.path().string() + "/main.s";
  std::string input =
      framed(initialize(folder)) +
      framed({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"languageId", "ormal"}, {"version", 1},
                                            {"text", "#include \"inc.si\"\nproc Main()\n  Shared()\nend\n"}}}}}}) +
      framed({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/definition"},
              {"params", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 2}, {"character", 3}}}}}}) +
      framed({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}}) + framed({{"jsonrpc", "2.0"}, {"method", "exit"}});
  std::vector<Json> bodies;
  EXPECT_EQ(runServer(folder, input, bodies), 0);
  // The answers in order, the document's (empty) diagnostics before the
  // definition, which waits for the compile.
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_EQ(bodies[0]["result"]["serverInfo"]["name"], "orcls");
  EXPECT_EQ(bodies[1]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(bodies[1]["params"]["diagnostics"], Json::array());
  EXPECT_EQ(bodies[2]["id"], 2);
  EXPECT_EQ(bodies[2]["result"]["uri"], "file://" + folder.path().string() + "/inc.si");
  EXPECT_TRUE(bodies[3]["result"].is_null());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "main.mac"));
}

// The editor closes the pipe without shutdown or exit, even in the middle
// of a message: the server ends at once with code 1.
TEST(OrclsBinary, AVanishedEditorEndsTheServer) {
  TempFolder folder("orcls");
  std::vector<Json> bodies;
  EXPECT_EQ(runServer(folder, framed(initialize(folder)) + "Content-Length: 50\r\n\r\n{\"jso", bodies), 1);
  EXPECT_EQ(bodies.size(), 1u);
}

TEST(OrclsBinary, HelpAndVersionAnswerWithoutAServer) {
  TempFolder folder("orcls");
  BinaryRun version = runBinary(folder, ORCLS_BINARY, "--version", ErrorStream::apart);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(orcls \d+\.\d+\.\d+ \(built .+\)\n)"))) << version.out;
  BinaryRun help = runBinary(folder, ORCLS_BINARY, "--help", ErrorStream::apart);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: orcls"), std::string::npos);
  BinaryRun wrong = runBinary(folder, ORCLS_BINARY, "--bogus", ErrorStream::apart);
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("unknown option --bogus"), std::string::npos);
}

}  // namespace
}  // namespace orc
