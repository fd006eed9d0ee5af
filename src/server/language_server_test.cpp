// The language server driven through its protocol, message by message, as an
// editor drives it: each exchange checks the answers field by field.
#include "server/language_server.h"

#include <gtest/gtest.h>

#include "server/protocol_errors.h"
#include "support/memory_platform.h"

namespace orc {
namespace {

// The two documents stand for /w/main.s and /w/inc.si; the second is also a file on the session's
// disk.
constexpr const char* kMainUri = "file:///w/main.s";
constexpr const char* kIncludeUri = "file:///w/inc.si";

// An editor session: the disk holds the workspace, `send` delivers one
// message and runs the compile the editor's pause would start.
class Session {
 public:
  // The include is put on the disk and the handshake is done here, so each test starts with an
  // initialized server whose workspace is /w. No position encoding is offered, which leaves
  // columns in UTF-16 units.
  Session() {
    disk.addFile("/w/inc.si", "proc Shared(var integer x)\n  x = 1\nend\n");
    request("initialize", {{"rootUri", "file:///w"}, {"capabilities", Json::object()}});
    notify("initialized", Json::object());
  }
  // The messages the server sent in answer, in order.
  std::vector<Json> notify(const std::string& method, Json params) {
    return send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  // The answer to a request (its "result" or "error" object's holder).
  Json request(const std::string& method, Json params) {
    // Each request gets a fresh id. The compile before an answer may also send diagnostics, so the
    // answer is picked out by its id and not by its place.
    int id = ++lastId_;
    for (const Json& message : send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}))
      if (message.contains("id") && message["id"] == id) return message;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned.
    ADD_FAILURE() << "no answer to " << method;
    return nullptr;
  }
  std::vector<Json> send(const Json& message) { return sendText(message.dump()); }
  // Takes the body as raw text, so a test can also deliver something that is not JSON. The pending
  // compile runs at once, without a clock, and the outbox is emptied, so the result belongs to
  // this one message.
  std::vector<Json> sendText(const std::string& body) {
    server.receive(body);
    if (server.hasPendingWork()) server.runPendingWork();
    std::vector<Json> out;
    for (const std::string& text : server.takeOutput()) out.push_back(Json::parse(text));
    return out;
  }
  std::vector<Json> open(const char* uri, const std::string& text) {
    return notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", uri}, {"languageId", "ormal"}, {"version", 1}, {"text", text}}}});
  }
  // The change carries no range, so its text replaces the whole document.
  std::vector<Json> change(const char* uri, int version, const std::string& text) {
    return notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                             {"contentChanges", Json::array({{{"text", text}}})}});
  }
  // Line and character count from zero, as the protocol has them, while the hover texts count
  // lines from one.
  static Json at(const char* uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
  }

  // The disk is declared before the server, so it is constructed first and destroyed last, and the
  // server never holds a platform that is gone.
  MemoryPlatform disk;
  LanguageServer server{disk};

 private:
  int lastId_ = 0;
};

// A range on a single line whose end is exclusive: in "  x = Shard" the name takes characters 6 to
// 10, which is range(line, 6, 11).
Json range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

// The diagnostics published for `uri` among `messages`; null when none were.
Json published(const std::vector<Json>& messages, const std::string& uri) {
  // A later publication replaces an earlier one, as it does in an editor, so the last list is
  // returned. An empty array means the messages were cleared; null means nothing was published for
  // that URI.
  Json found;
  for (const Json& message : messages)
    if (message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri)
      found = message["params"]["diagnostics"];
  return found;
}

TEST(LanguageServer, InitializeAnnouncesFullSyncAndTheProviders) {
  Session session;
  // This is the session's second initialize: the constructor sent the first, and the server
  // answers again. The empty parameters name no encodings, so the answer must say "utf-16".
  Json answer = session.request("initialize", Json::object());
  const Json& capabilities = answer["result"]["capabilities"];
  // 1 is the protocol's value for full text synchronization.
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 1);
  EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
  for (const char* provider : {"hoverProvider", "definitionProvider", "referencesProvider", "documentSymbolProvider",
                               "workspaceSymbolProvider", "completionProvider", "signatureHelpProvider",
                               "codeActionProvider", "inlayHintProvider"})
    EXPECT_TRUE(capabilities.contains(provider)) << provider;
  EXPECT_EQ(answer["result"]["serverInfo"]["name"], "orcls");
}

// The error is in the included file, which the editor has open: the message
// is published for the include, and the change that fixes it clears it.
TEST(LanguageServer, AnErrorInAnOpenIncludeIsPublishedForItAndClearedByTheFix) {
  Session session;
  // Alone, the include is compiled as a document of its own; once the main
  // document includes it, its messages come from the main document's compile.
  std::vector<Json> sent = session.open(kIncludeUri, "proc Shared(var integer x)\n  x = Shard\nend\n");
  std::vector<Json> more = session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n");
  // Both rounds are joined, so published looks at the final state after the two compiles. A single
  // entry shows that the error is not reported once per document.
  sent.insert(sent.end(), more.begin(), more.end());
  Json include = published(sent, kIncludeUri);
  ASSERT_EQ(include.size(), 1u) << include;
  EXPECT_EQ(include[0]["range"], range(1, 6, 11));
  EXPECT_EQ(include[0]["relatedInformation"][0]["location"]["uri"], kIncludeUri);
  EXPECT_EQ(include[0]["severity"], 1);
  EXPECT_EQ(include[0]["source"], "orcls");
  EXPECT_TRUE(include[0]["code"].is_number_integer());
  EXPECT_FALSE(include[0]["message"].get<std::string>().empty());
  // The main document must get an empty list, not none at all: null would not equal the empty
  // array.
  EXPECT_EQ(published(sent, kMainUri), Json::array());

  // The change touches the include alone, yet the main document that includes it needs no message
  // of its own for the error to vanish.
  sent = session.change(kIncludeUri, 2, "proc Shared(var integer x)\n  x = 1\nend\n");
  EXPECT_EQ(published(sent, kIncludeUri), Json::array());

  // Closed, the include is read from the disk again, whose copy has the error.
  session.disk.addFile("/w/inc.si", "proc Shared(var integer x)\n  x = Shard\nend\n");
  // The fixed text lived in the editor only. Closing drops it, so the same error coming back with
  // the same range shows that the compile went to the disk.
  sent = session.notify("textDocument/didClose", {{"textDocument", {{"uri", kIncludeUri}}}});
  ASSERT_EQ(published(sent, kIncludeUri).size(), 1u);
  EXPECT_EQ(published(sent, kIncludeUri)[0]["range"], range(1, 6, 11));
}

// The included file is not open: it is read from the disk, and its message
// still goes to its own URI.
TEST(LanguageServer, AnIncludeReadFromTheDiskHasItsMessagesPublishedForIt) {
  Session session;
  // The disk copy made by the constructor is replaced before the main document opens. The second
  // '=' of "  x = = 1" stands at character 6, hence the range 6 to 7 below.
  session.disk.addFile("/w/inc.si", "proc Shared(var integer x)\n  x = = 1\nend\n");
  std::vector<Json> sent = session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n");
  Json include = published(sent, kIncludeUri);
  ASSERT_FALSE(include.empty());
  EXPECT_EQ(include[0]["range"], range(1, 6, 7));
  EXPECT_EQ(include[0]["message"], "Unknown operand '='");
  EXPECT_EQ(published(sent, kMainUri), Json::array());
}

TEST(LanguageServer, AMisspeltNameCarriesItsSuggestionAndTheQuickFixWritesIt) {
  Session session;
  // "Shard" is one letter short of the include's "Shared", so the suggestion has to come from a
  // name declared in another file. In "  Shard(n)" the name covers characters 2 to 7.
  std::vector<Json> sent = session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shard(n)\nend\n");
  Json diagnostics = published(sent, kMainUri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
  EXPECT_EQ(diagnostics[0]["range"], range(3, 2, 7));
  EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["message"], "did you mean 'Shared'?");
  EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["location"]["uri"], kMainUri);

  // The requested range is an empty one at character 4, a cursor inside the name. Touching the
  // diagnostic's range is enough to be offered the fix.
  Json answer = session.request("textDocument/codeAction", {{"textDocument", {{"uri", kMainUri}}},
                                                            {"range", range(3, 4, 4)},
                                                            {"context", {{"diagnostics", diagnostics}}}});
  const Json& actions = answer["result"];
  ASSERT_EQ(actions.size(), 1u) << actions;
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  EXPECT_EQ(actions[0]["title"], "Change to 'Shared'");
  EXPECT_EQ(actions[0]["isPreferred"], true);
  const Json& edits = actions[0]["edit"]["changes"][kMainUri];
  ASSERT_EQ(edits.size(), 1u);
  // The edit covers just the name, so the argument list after it stays as the user wrote it.
  EXPECT_EQ(edits[0]["range"], range(3, 2, 7));
  EXPECT_EQ(edits[0]["newText"], "Shared");
  // Elsewhere in the document there is nothing to fix.
  EXPECT_EQ(session.request("textDocument/codeAction", {{"textDocument", {{"uri", kMainUri}}},
                                                        {"range", range(1, 0, 0)},
                                                        {"context", {{"diagnostics", Json::array()}}}})["result"],
            Json::array());
}

TEST(LanguageServer, HoverOnABuiltInCallShowsResultArgumentsAndTheReferenceLine) {
  Session session;
  session.open(kMainUri, "proc Main()\n  InsertText(\"x\")\nend\n");
  // Character 4 lies inside InsertText, which begins at 2; the cursor need not stand at the start
  // of a name.
  Json answer = session.request("textDocument/hover", Session::at(kMainUri, 1, 4));
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  EXPECT_EQ(answer["result"]["contents"]["kind"], "markdown");
  std::string text = answer["result"]["contents"]["value"];
  EXPECT_NE(text.find("InsertText("), std::string::npos) << text;
  EXPECT_NE(text.find("Arguments:"), std::string::npos) << text;
  EXPECT_NE(text.find("(optional)"), std::string::npos) << text;
  // The bars and backticks are those of a Markdown table row, which is how the command's reference
  // line ends up in the hover.
  EXPECT_NE(text.find("| `InsertText` |"), std::string::npos) << text;
}

// One row per kind of name the editor can point at.
TEST(LanguageServer, HoverNamesEachKindOfName) {
  Session session;
  session.open(kMainUri,
               "#include \"inc.si\"\n"
               "integer n\n"
               "constant Limit = 7\n"
               "proc Main()\n"
               "  Shared(n)\n"
               "  n = _FIND_HISTORY_ + Limit + MaxInt\n"
               "  Set(DateFormat, 4)\n"
               "end\n"
               "<Ctrl A> Main()\n");
  struct Case {
    int line, character;
    std::vector<std::string> parts;
  } cases[] = {
      {4, 3, {"proc Shared(var integer)", "procedure", "declared in inc.si line 1"}},
      {5, 2, {"integer n", "variable, global", "declared in main.s line 2"}},
      {5, 25, {"constant = 7"}},
      {5, 8, {"predefined constant = "}},
      {5, 33, {"predefined constant = 2147483647"}},
      {6, 8, {"integer DateFormat", "setting", "range 1..12", "default 4"}},
      {8, 3, {"<Ctrl A>", "key code", "shown as \"Ctrl A\""}},
  };
  for (const Case& c : cases) {
    Json answer = session.request("textDocument/hover", Session::at(kMainUri, c.line, c.character));
    ASSERT_TRUE(answer["result"].is_object()) << c.line << ":" << c.character << " " << answer;
    std::string text = answer["result"]["contents"]["value"];
    for (const std::string& part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
  EXPECT_TRUE(session.request("textDocument/hover", Session::at(kMainUri, 7, 1))["result"].is_null());
}

TEST(LanguageServer, CompletionAfterInsOffersTheInsertCommandsAsSnippets) {
  Session session;
  session.open(kMainUri, "proc Main()\n  Ins\nend\n");
  // "  Ins" ends at character 5, so the cursor stands directly behind the typed letters, where an
  // editor asks for completion.
  Json answer = session.request("textDocument/completion", Session::at(kMainUri, 1, 5));
  const Json& items = answer["result"]["items"];
  const Json* insertText = nullptr;
  for (const Json& item : items)
    if (item["label"] == "InsertText") insertText = &item;
  ASSERT_NE(insertText, nullptr) << answer;
  // In the protocol, item kind 3 is a function and insertTextFormat 2 marks a snippet, whose
  // ${1:...} becomes the first field to fill in.
  EXPECT_EQ((*insertText)["kind"], 3);
  EXPECT_EQ((*insertText)["insertTextFormat"], 2);
  // rfind with start position 0 can match at the beginning only, so this tests that the snippet
  // starts with the command and its first placeholder.
  EXPECT_EQ((*insertText)["insertText"].get<std::string>().rfind("InsertText(${1:", 0), 0u) << *insertText;
  // The typed "Ins" does not narrow the list: a keyword and the user's own procedure are offered
  // as well, which leaves the filtering to the editor.
  bool keyword = false, procedure = false;
  for (const Json& item : items) {
    keyword |= item["label"] == "while";
    procedure |= item["label"] == "Main";
  }
  EXPECT_TRUE(keyword);
  EXPECT_TRUE(procedure);
}

// Each context offers its own words.
TEST(LanguageServer, CompletionFollowsTheContext) {
  Session session;
  session.open(kMainUri,
               "proc Main()\n  Set(Ins, 1)\n  n = _FI\nend\n<Ctr\n#inc\nconfig\n  Ins\nendconfig\n"
               "menu M()\n  tit\n  \"&Save\", SaveFile(), clo\nhelpdef H\n  hei\nend\n");
  // Each position is the end of an unfinished word in the source above. `wanted` must be offered
  // there, and `unwanted` is a word that belongs to another context, so a list that ignores the
  // context fails. The menu row and the helpdef row swap theirs: closeafter against height.
  struct Case {
    int line, character;
    std::string wanted, unwanted;
  } cases[] = {
      {1, 9, "InsertCursorSize", "while"},
      {2, 9, "_FINDHISTORY_", "InsertText"},
      {4, 4, "Ctrl ", "while"},
      {5, 4, "include", "InsertText"},
      {7, 5, "Insert", "InsertText"},
      {10, 5, "title", "InsertText"},
      {11, 26, "closeafter", "height"},
      {13, 5, "height", "closeafter"},
  };
  // The labels are compared whole, so the order of the list and further entries do not matter.
  for (const Case& c : cases) {
    Json items = session.request("textDocument/completion", Session::at(kMainUri, c.line, c.character))["result"]["items"];
    bool wanted = false, unwanted = false;
    for (const Json& item : items) {
      wanted |= item["label"] == c.wanted;
      unwanted |= item["label"] == c.unwanted;
    }
    EXPECT_TRUE(wanted) << c.wanted << " at " << c.line << ":" << c.character;
    EXPECT_FALSE(unwanted) << c.unwanted << " at " << c.line << ":" << c.character;
  }
}

TEST(LanguageServer, SignatureHelpCountsTheArgumentsOfTheCallAroundTheCursor) {
  Session session;
  // The second call is left unclosed, as it is while someone types, and the help must still find
  // it.
  session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\n  InsertText(\"a\", \nend\n");
  Json user = session.request("textDocument/signatureHelp", Session::at(kMainUri, 3, 9))["result"];
  EXPECT_EQ(user["signatures"][0]["label"], "proc Shared(var integer)");
  // Character 9 is right behind the '(' of Shared, before any comma, so the first parameter is
  // active.
  EXPECT_EQ(user["activeParameter"], 0);
  Json builtIn = session.request("textDocument/signatureHelp", Session::at(kMainUri, 4, 18))["result"];
  // The brackets in the label mark the optional argument.
  EXPECT_EQ(builtIn["signatures"][0]["label"], "boolean InsertText(Text, [Word])") << builtIn;
  // One comma lies between the '(' and the cursor at character 18, so the count is 1, the second
  // argument.
  EXPECT_EQ(builtIn["activeParameter"], 1);
}

TEST(LanguageServer, InlayHintsNameTheArgumentKindsOfBuiltInCalls) {
  Session session;
  // The inner call and the bracketed (2) test the nesting: neither the comma inside GetText nor
  // the extra brackets may shift InsertText's second argument.
  session.open(kMainUri, "integer n\nproc Main()\n  InsertText(GetText(1, (2)), 1)\n  Main()\nend\n");
  Json hints = session.request("textDocument/inlayHint",
                               {{"textDocument", {{"uri", kMainUri}}}, {"range", range(0, 0, 0)}})["result"];
  EXPECT_EQ(hints, Json::array());  // none on the lines asked for
  hints = session.request("textDocument/inlayHint", {{"textDocument", {{"uri", kMainUri}}},
                                                     {"range", {{"start", {{"line", 0}, {"character", 0}}},
                                                                {"end", {{"line", 4}, {"character", 0}}}}}})["result"];
  // InsertText's two arguments, then GetText's two; the user's Main has none.
  ASSERT_EQ(hints.size(), 4u) << hints;
  // The order is call by call, not left to right: InsertText's arguments start at 13 and 30, then
  // GetText's at 21 and 24. The 24 is the bracket of (2), not the digit.
  int columns[] = {13, 30, 21, 24};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hints[i]["position"], Json({{"line", 2}, {"character", columns[i]}})) << i;
    // In the protocol, hint kind 2 marks a parameter.
    EXPECT_EQ(hints[i]["kind"], 2);
  }
  EXPECT_EQ(hints[0]["label"], "Text:");
  EXPECT_EQ(hints[1]["label"], "Word:");
}

TEST(LanguageServer, DefinitionOfAProcedureDeclaredInAnIncludeJumpsIntoIt) {
  Session session;
  session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n");
  Json answer = session.request("textDocument/definition", Session::at(kMainUri, 3, 4));
  EXPECT_EQ(answer["result"]["uri"], kIncludeUri) << answer;
  // In the include's first line, "proc Shared(", the name covers characters 5 to 11: the target is
  // the name itself, not the whole declaration.
  EXPECT_EQ(answer["result"]["range"], range(0, 5, 11));
  // A local variable's definition is in the same procedure.
  Json local = session.request("textDocument/definition", Session::at(kMainUri, 3, 9));
  EXPECT_EQ(local["result"]["uri"], kMainUri);
  EXPECT_EQ(local["result"]["range"], range(1, 8, 9));
}

TEST(LanguageServer, ReferencesListEveryUseAcrossTheIncludes) {
  Session session;
  session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\n  Shared(n)\nend\n");
  Json all = session.request("textDocument/references",
                             {{"textDocument", {{"uri", kMainUri}}}, {"position", {{"line", 3}, {"character", 3}}},
                              {"context", {{"includeDeclaration", true}}}})["result"];
  // One declaration and two calls make three. The declaration comes first, and it is the one that
  // lies in the include.
  ASSERT_EQ(all.size(), 3u) << all;
  EXPECT_EQ(all[0]["uri"], kIncludeUri);
  EXPECT_EQ(all[1]["range"], range(3, 2, 8));
  EXPECT_EQ(all[2]["range"], range(4, 2, 8));
  Json uses = session.request("textDocument/references",
                              {{"textDocument", {{"uri", kMainUri}}}, {"position", {{"line", 3}, {"character", 3}}},
                               {"context", {{"includeDeclaration", false}}}})["result"];
  // With includeDeclaration false the entry in the include falls away and the two calls remain.
  EXPECT_EQ(uses.size(), 2u);
}

TEST(LanguageServer, DocumentSymbolsListTheBlocksWithTheirRanges) {
  Session session;
  // Four kinds of entry are laid out in one document: a config block, a variable, a procedure and
  // a key definition, the last one closed by "end" with its name.
  session.open(kMainUri,
               "config\n"
               "  Insert = On\n"
               "endconfig\n"
               "integer n\n"
               "proc Main()\n"
               "  n = 1\n"
               "end\n"
               "keydef Keys\n"
               "  <F2> Main()\n"
               "end Keys\n");
  Json symbols = session.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kMainUri}}}})["result"];
  ASSERT_EQ(symbols.size(), 4u) << symbols;
  // `range` spans the whole block, while `selection` is the name inside it, as the protocol asks.
  // The kinds are the protocol's: 13 variable, 12 function, 20 key, 19 object.
  struct Expected {
    std::string name;
    int kind;
    Json range, selection;
  } expected[] = {
      {"n", 13, range(3, 8, 9), range(3, 8, 9)},
      {"Main", 12, {{"start", {{"line", 4}, {"character", 5}}}, {"end", {{"line", 6}, {"character", 3}}}}, range(4, 5, 9)},
      {"Keys", 20, {{"start", {{"line", 7}, {"character", 7}}}, {"end", {{"line", 9}, {"character", 8}}}}, range(7, 7, 11)},
      {"config", 19, {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 2}, {"character", 9}}}}, range(0, 0, 6)},
  };
  // The comparison goes by index, so the order counts too: config is expected last although it
  // stands first in the source.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(symbols[i]["name"], expected[i].name);
    EXPECT_EQ(symbols[i]["kind"], expected[i].kind) << expected[i].name;
    EXPECT_EQ(symbols[i]["range"], expected[i].range) << expected[i].name;
    EXPECT_EQ(symbols[i]["selectionRange"], expected[i].selection) << expected[i].name;
  }
}

TEST(LanguageServer, WorkspaceSymbolsCoverTheOpenDocumentsAndTheirIncludes) {
  Session session;
  session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n");
  // The lower case part of a name must find "Shared", so the search ignores case. The calls in the
  // main document add no entries, since a single result is expected.
  Json found = session.request("workspace/symbol", {{"query", "shar"}})["result"];
  ASSERT_EQ(found.size(), 1u) << found;
  EXPECT_EQ(found[0]["name"], "Shared");
  EXPECT_EQ(found[0]["location"]["uri"], kIncludeUri);
}

// Several changes before the pause: only the newest text is compiled.
TEST(LanguageServer, ChangesWaitForThePauseAndTheNewestTextWins) {
  Session session;
  session.open(kMainUri, "proc Main()\nend\n");
  // The message goes to the server directly because the session's own send would run the compile
  // at once, and this test is about the time before it.
  session.server.receive(Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                               {"params", {{"textDocument", {{"uri", kMainUri}, {"version", 2}}},
                                           {"contentChanges", Json::array({{{"text", "proc Main()\n  x = 1\nend\n"}}})}}}})
                              .dump());
  session.server.receive(Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                               {"params", {{"textDocument", {{"uri", kMainUri}, {"version", 3}}},
                                           {"contentChanges", Json::array({{{"text", "proc Main()\n  y = 1\nend\n"}}})}}}})
                              .dump());
  EXPECT_TRUE(session.server.hasPendingWork());
  EXPECT_TRUE(session.server.takeOutput().empty());  // nothing is compiled before the pause
  session.server.runPendingWork();
  std::vector<std::string> out = session.server.takeOutput();
  // Two changes but one message: the first text was replaced before a compile saw it. The check
  // for 'y' confirms that the survivor is the newer one.
  ASSERT_EQ(out.size(), 1u);
  Json diagnostics = Json::parse(out[0])["params"]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0]["message"].get<std::string>().find("'y'"), std::string::npos) << diagnostics;
}

TEST(LanguageServer, ProtocolFaultsGetTheirErrorCodes) {
  Session session;
  // The bodies go from the outside in: not JSON, JSON but no object, an unknown method, parameters
  // of the wrong type, and well-formed parameters that name a document nobody opened.
  struct Case {
    std::string body;
    int code;
  } cases[] = {
      {"{not json", kParseError},
      {"[1,2]", kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":7,"method":"no/such/method"})", kMethodNotFound},
      {R"({"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":{"textDocument":5}})", kInvalidParams},
      {R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/closed.s"},"position":{"line":0,"character":0}}})",
       kInvalidParams},
  };
  for (const Case& c : cases) {
    std::vector<Json> sent = session.sendText(c.body);
    // Exactly one message is expected, so a fault may bring neither silence nor a second answer.
    ASSERT_EQ(sent.size(), 1u) << c.body;
    EXPECT_EQ(sent[0]["error"]["code"], c.code) << c.body;
  }
  // Notifications are never answered, not even unknown ones.
  EXPECT_TRUE(session.sendText(R"({"jsonrpc":"2.0","method":"$/unknown"})").empty());
}

TEST(LanguageServer, RequestsBeforeInitializeAreRefusedAndExitWithoutShutdownFails) {
  // A bare server is used because a Session would already have sent initialize.
  MemoryPlatform disk;
  LanguageServer server(disk);
  server.receive(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})");
  std::vector<std::string> out = server.takeOutput();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Json::parse(out[0])["error"]["code"], kServerNotInitialized);
  server.receive(R"({"jsonrpc":"2.0","method":"exit"})");
  // exit is obeyed even before initialize. No shutdown came first, so the exit code is 1.
  EXPECT_TRUE(server.exitRequested());
  EXPECT_EQ(server.exitCode(), 1);

  Session session;
  // The null parameters do no harm, since shutdown does not look at them. Its answer must carry a
  // null result, and the exit that follows then gives code 0.
  EXPECT_TRUE(session.request("shutdown", nullptr)["result"].is_null());
  session.notify("exit", nullptr);
  EXPECT_EQ(session.server.exitCode(), 0);
}

TEST(LanguageServer, HugeAndBinaryDocumentsNeverBreakTheServer) {
  Session session;
  // One byte over the limit is the smallest text that has to be refused.
  std::vector<Json> sent = session.open(kMainUri, std::string(kMaxDocumentBytes + 1, 'a'));
  Json diagnostics = published(sent, kMainUri);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["message"], "The document is too large to compile");
  // The refused text is stored as an empty one, so a hover finds no name and answers null, not an
  // error.
  EXPECT_TRUE(session.request("textDocument/hover", Session::at(kMainUri, 0, 0))["result"].is_null());

  std::string binary;
  // The values run 0, 37, 74, 111, 20 and so on. As 37 is odd, all 128 codes occur, control
  // characters and NUL included, 32 times each. The mask keeps them below 0x80, so the text is
  // valid UTF-8; the test's own dump() would throw otherwise.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0x7F);
  sent = session.change(kMainUri, 2, binary);
  // What the messages say does not matter here. The compile must come to an end and publish a
  // list, and the next request must still be answered.
  EXPECT_TRUE(published(sent, kMainUri).is_array());
  EXPECT_TRUE(session.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kMainUri}}}})["result"].is_array());
}

// The compile of a document writes nothing to the disk, however its
// source asks for outputs.
TEST(LanguageServer, CompilesLeaveTheDiskAsItWas) {
  Session session;
  // The names are taken after the handshake and compared after one compile that succeeds and one
  // that fails, so a leftover from either path would show.
  std::vector<std::string> before = session.disk.fileNames();
  session.open(kMainUri, "#include \"inc.si\"\ninteger n\nproc Main()\n  Shared(n)\nend\n");
  session.change(kMainUri, 2, "proc Main()\n  Shard(n)\nend\n");
  EXPECT_EQ(session.disk.fileNames(), before);
  EXPECT_TRUE(session.disk.console().empty());
}

// orcls.json in the workspace root and the editor's initializationOptions
// give the compile its include folders, defines and language mode.
TEST(LanguageServer, WorkspaceOptionsReachTheCompile) {
  // The options travel with initialize, which a Session sends without any, so this test talks to a
  // server of its own.
  MemoryPlatform disk;
  disk.addFile("/w/orcls.json", R"({"includeFolders": ["lib"], "defines": ["FROMFILE"]})");
  disk.addFile("/w/lib/shared.si", "proc Shared()\nend\n");
  LanguageServer server(disk);
  // LEVEL comes from the editor and FROMFILE from orcls.json. The compile needs both, which shows
  // that the editor's list is added to the file's and does not replace it.
  server.receive(Json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                       {"params", {{"rootUri", "file:///w"}, {"initializationOptions", {{"defines", {"LEVEL=2"}}}}}}})
                     .dump());
  std::string source =
      "#include \"shared.si\"\n"
      "#if LEVEL == 2\n"
      "proc Main()\n"
      "  Shared()\n"
      "#ifdef FROMFILE\n"
      "  Shard()\n"
      "#endif\n"
      "end\n"
      "#endif\n";
  server.receive(Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                       {"params", {{"textDocument", {{"uri", kMainUri}, {"languageId", "ormal"}, {"version", 1},
                                                     {"text", source}}}}}})
                     .dump());
  server.runPendingWork();
  server.receive(Json({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/definition"},
                       {"params", Session::at(kMainUri, 3, 3)}}).dump());
  std::vector<std::string> out = server.takeOutput();
  // The three are the answer to initialize, the diagnostics of the compile and the answer to the
  // definition request, in that order.
  ASSERT_EQ(out.size(), 3u);
  // The misspelt call stands inside both conditions: both defines arrived.
  Json diagnostics = Json::parse(out[1])["params"]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
  EXPECT_EQ(diagnostics[0]["range"], range(5, 2, 7));
  // The include was found in the folder that orcls.json names.
  EXPECT_EQ(Json::parse(out[2])["result"]["uri"], "file:///w/lib/shared.si");
}

// New settings from the editor recompile the open documents with them.
TEST(LanguageServer, ChangedSettingsRecompileTheDocuments) {
  Session session;
  // Without LATE the whole body is skipped, so the misspelt call inside goes unnoticed at first
  // and the list is empty.
  std::vector<Json> sent = session.open(kMainUri, "#ifdef LATE\nproc Main()\n  Shard()\nend\n#endif\n");
  EXPECT_EQ(published(sent, kMainUri), Json::array());
  // The document itself is not touched; the error can appear only if the new define led to another
  // compile. The options stand under the "orcls" key of the settings.
  sent = session.notify("workspace/didChangeConfiguration", {{"settings", {{"orcls", {{"defines", {"LATE"}}}}}}});
  Json diagnostics = published(sent, kMainUri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
  EXPECT_EQ(diagnostics[0]["range"], range(2, 2, 7));
  // A save that carries the text compiles that text.
  sent = session.notify("textDocument/didSave", {{"textDocument", {{"uri", kMainUri}}}, {"text", "proc Main()\nend\n"}});
  EXPECT_EQ(published(sent, kMainUri), Json::array());
}

TEST(LanguageServer, UnicodeColumnsAreCountedInUtf16Units) {
  Session session;
  // "é" is two bytes and one unit; "😀" four bytes and two units.
  std::vector<Json> sent = session.open(kMainUri, "proc Main()\n  Message(\"é😀\") Shard()\nend\n");
  Json diagnostics = published(sent, kMainUri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
  EXPECT_EQ(diagnostics[0]["range"], range(1, 17, 22));
}

}  // namespace
}  // namespace orc
