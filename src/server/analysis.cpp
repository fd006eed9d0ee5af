#include "server/analysis.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <new>

#include "codegen/fixups.h"
#include "compiler.h"
#include "lex/lexer.h"
#include "lex/numbers.h"
#include "output/publics.h"
#include "program/top_level.h"
#include "platform/paths.h"
#include "sections/key_tables.h"
#include "sections/menus.h"
#include "symbols/name_hash.h"

namespace orc {
namespace {

// -dName[=Value], as the command line declares it.
void defineConstant(Compiler& c, const std::string& text) {
  size_t equals = text.find('=');
  std::string name = text.substr(0, std::min(equals, text.size()));
  if (name.empty()) return;
  if (name.size() > 65) name.resize(65);
  int32_t value = 1;
  if (equals != std::string::npos) value = parseNumber(std::string_view(text).substr(equals + 1), 0).value;
  declareCommandLineConstant(c, name, value);
}

// What a run declares before its options, and the options themselves.
void startCompile(Compiler& c, const CompileSettings& settings) {
  c.options.noPrompt = true;
  c.options.quiet = true;
  c.options.forceSiMode = settings.forceSiMode;
  c.options.includeDirs = settings.includeFolders;
  declarePredefinedSymbols(c);
  predeclareProcedures(c);
  buildKeywordTable(c);
  for (const std::string& define : settings.defines) defineConstant(c, define);
  c.code.bytes.resize(kCodeBufferSize);
  c.code.codeCapacity = kCodeBufferSize;
}

// The passes after the last token whose messages the user sees: unused
// names, undefined procedures and labels, key tables and menus.
void runEndPasses(Compiler& c) {
  if (c.code.codeLength > 0 || c.keys.keysCompiled) addMainPublic(c);
  collectPublics(c);
  finishPublics(c);
  buildKeyTables(c);
  closeScope(c, true);
  resolveFixups(c, true);
  finishMenus(c);
}

void compileDocument(Compiler& c, const std::string& path, const CompileSettings& settings) {
  try {
    startCompile(c, settings);
    c.names.sourceName = path;
    c.files.mainSourceSlot = openSource(c, path, 0, 0, 0);
    if (c.files.mainSourceSlot < 0) return;
    compileSource(c);
    runEndPasses(c);
  } catch (const RunEnded&) {
    // a fatal message: what was recorded up to it stands
  } catch (const std::bad_alloc&) {
    reportNumbered(c, messageRecord(Msg::OutOfMemory).number, 0, 0, 0, messageRecord(Msg::OutOfMemory).text);
  }
}

// Groups the tokens by file with a counting pass: each file's tokens stay in
// reading order, which is position order.
void indexTokens(Analysis& analysis) {
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  size_t files = analysis.files.size();
  analysis.fileStart.assign(files + 1, 0);
  for (const RecordedToken& token : tokens)
    if (token.file >= 0 && static_cast<size_t>(token.file) < files) ++analysis.fileStart[static_cast<size_t>(token.file) + 1];
  for (size_t f = 0; f < files; ++f) analysis.fileStart[f + 1] += analysis.fileStart[f];
  std::vector<int> next(analysis.fileStart.begin(), analysis.fileStart.end() - 1);
  analysis.tokenOrder.assign(static_cast<size_t>(analysis.fileStart[files]), 0);
  for (size_t i = 0; i < tokens.size(); ++i) {
    int file = tokens[i].file;
    if (file < 0 || static_cast<size_t>(file) >= files) continue;
    analysis.tokenOrder[static_cast<size_t>(next[static_cast<size_t>(file)]++)] = static_cast<int>(i);
  }
}

// The first token of `file` at or after (line, column), as a position in
// tokenOrder; the group's end when there is none.
size_t lowerToken(const Analysis& analysis, int file, int line, int column) {
  size_t first = static_cast<size_t>(analysis.fileStart[static_cast<size_t>(file)]);
  size_t last = static_cast<size_t>(analysis.fileStart[static_cast<size_t>(file) + 1]);
  const std::vector<RecordedToken>& tokens = analysis.record.tokens;
  while (first < last) {
    size_t middle = first + (last - first) / 2;
    const RecordedToken& token = tokens[static_cast<size_t>(analysis.tokenOrder[middle])];
    if (token.line < line || (token.line == line && token.column < column)) first = middle + 1;
    else last = middle;
  }
  return first;
}

bool validFile(const Analysis& analysis, int file) {
  return file >= 0 && static_cast<size_t>(file) + 1 < analysis.fileStart.size();
}

// A name's key for matching tokens with symbols: its case-blind hash, as the
// lexer computes it, and its length.
uint64_t nameKey(uint32_t hash, size_t length) { return static_cast<uint64_t>(hash) << 16 | (length & 0xFFFF); }

// The symbols by name key: the first global of each name, and each local
// under its scope's end with the token that declares it.
struct SymbolNames {
  std::unordered_map<uint64_t, int> globals;
  std::map<std::pair<int, uint64_t>, std::pair<int, size_t>> locals;
};

}  // namespace

// Links each token to the symbol it declares or names: a declaration by its
// position; any other name by its name and place, as the compiler finds it:
// the local of the scope the token stands in, declared before it, else the
// global of that name.
void linkTokens(Analysis& analysis) {
  std::vector<RecordedToken>& tokens = analysis.record.tokens;
  const std::vector<int>& scopeEnds = analysis.record.scopeEnds;
  SymbolNames names;
  for (size_t i = 0; i < analysis.record.symbols.size(); ++i) {
    const RecordedSymbol& symbol = analysis.record.symbols[i];
    const RecordedToken* declaring = tokenStartingAt(analysis, symbol.file, symbol.line, symbol.column);
    size_t at = declaring != nullptr ? static_cast<size_t>(declaring - tokens.data()) : tokens.size();
    if (at < tokens.size()) {
      tokens[at].symbol = static_cast<int>(i);
      tokens[at].declares = true;
    }
    uint64_t key = nameKey(nameHash(symbol.name), symbol.name.size());
    if (symbol.isGlobal) names.globals.emplace(key, static_cast<int>(i));
    else names.locals.emplace(std::pair{symbol.scopeEnd, key}, std::pair{static_cast<int>(i), at});
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    RecordedToken& token = tokens[i];
    if (token.hash == 0 || token.symbol >= 0) continue;
    uint64_t key = nameKey(token.hash, static_cast<size_t>(token.endColumn - token.column));
    auto scope = std::upper_bound(scopeEnds.begin(), scopeEnds.end(), static_cast<int>(i));
    if (scope != scopeEnds.end()) {
      auto local = names.locals.find({*scope, key});
      if (local != names.locals.end() && local->second.second <= i) {
        token.symbol = local->second.first;
        continue;
      }
    }
    if (auto global = names.globals.find(key); global != names.globals.end()) token.symbol = global->second;
  }
}

const RecordedToken* tokenStartingAt(const Analysis& analysis, int file, int line, int column) {
  if (!validFile(analysis, file)) return nullptr;
  size_t at = lowerToken(analysis, file, line, column);
  if (at >= static_cast<size_t>(analysis.fileStart[static_cast<size_t>(file) + 1])) return nullptr;
  const RecordedToken& token = analysis.record.tokens[static_cast<size_t>(analysis.tokenOrder[at])];
  return token.line == line && token.column == column ? &token : nullptr;
}

const RecordedToken* tokenCovering(const Analysis& analysis, int file, int line, int column) {
  if (!validFile(analysis, file)) return nullptr;
  size_t at = lowerToken(analysis, file, line, column + 1);
  size_t first = static_cast<size_t>(analysis.fileStart[static_cast<size_t>(file)]);
  if (at == first) return nullptr;
  const RecordedToken& token = analysis.record.tokens[static_cast<size_t>(analysis.tokenOrder[at - 1])];
  return token.line == line && column <= token.endColumn ? &token : nullptr;
}

std::vector<int> fileIndicesOf(const Analysis& analysis, const std::string& path) {
  std::vector<int> indices;
  for (size_t i = 0; i < analysis.files.size(); ++i)
    if (analysis.files[i] == path) indices.push_back(static_cast<int>(i));
  return indices;
}

std::string folderOf(const std::string& path) {
  size_t cut = fileNamePos(path);
  return cut <= 1 ? std::string("/") : path.substr(0, cut - 1);
}

Analysis analyzeDocument(Platform& disk, const DocumentTexts& documents, const std::string& path,
                         const CompileSettings& settings) {
  Analysis analysis;
  analysis.path = path;
  auto text = documents.find(path);
  if (text != documents.end()) analysis.record.tokens.reserve(text->second.size() / 4);  // about a token in 4 bytes
  DocumentPlatform platform(disk, documents, folderOf(path));
  auto c = std::make_unique<Compiler>(platform);
  startRecording(*c, analysis.record);
  compileDocument(*c, path, settings);
  captureRecordedSymbols(*c);
  closeAllFiles(*c);
  c->diag.recording = nullptr;
  for (const std::string& name : c->diag.sourceNames) analysis.files.push_back(platform.resolve(name));
  analysis.siMode = settings.forceSiMode || hasSiExtension(path);
  indexTokens(analysis);
  linkTokens(analysis);
  return analysis;
}

}  // namespace orc
