// Many compiled files taken apart: the sources of the golden tests and the
// examples, random sources that mix every kind of item the code holds, and
// mutations of both, compiled plainly and with -m -v. Every file the
// compiler writes must be listed whole by the inspector, and the debugger
// records of the -v compile are the truth to hold its listings to: no
// global variable is listed as instructions, no instruction runs across a
// procedure's end, and with the records each procedure starts a body.
// With -a the same sources give binding files that the C compiler takes
// and whose bytes are those of the compiled file.
// ORC_DUMP_SAMPLE sets the number of random sources (and of mutations of
// each source) for longer runs by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "readers/dump.h"
#include "readers/macro_reader.h"
#include "support/binary_run.h"
#include "support/macro_sources.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultRandomSources = 150;
constexpr int kItemsPerSource = 14;

int sampleSize() {
  const char* value = std::getenv("ORC_DUMP_SAMPLE");
  return value != nullptr ? std::max(1, std::atoi(value)) : kDefaultRandomSources;
}

// The sources to compile, by a name that tells where each came from.
std::map<std::string, std::string> sampleSources() {
  std::map<std::string, std::string> sources;
  for (const char* folder : {"tests/golden", "examples"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORC_SOURCE_DIR) / folder)) {
      std::string extension = entry.path().extension().string();
      if (extension != ".s" && extension != ".si" && extension != ".ui") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      sources[entry.path().lexically_relative(ORC_SOURCE_DIR).string()] = text.str();
    }
  }
  std::vector<std::string> originals;
  for (const auto& [name, text] : sources) originals.push_back(text);
  int count = sampleSize();
  for (int seed = 1; seed <= count; ++seed) {
    std::string source = randomMacroSource(static_cast<uint32_t>(seed), kItemsPerSource);
    sources["random " + std::to_string(seed)] = source;
    sources["random " + std::to_string(seed) + " mutated"] = mutatedSource(source, static_cast<uint32_t>(seed));
    const std::string& original = originals[static_cast<size_t>(seed) % originals.size()];
    sources["suite source mutated " + std::to_string(seed)] = mutatedSource(original, static_cast<uint32_t>(seed));
  }
  return sources;
}

// What the debugger records tell of the code: each procedure's first and
// last byte and each global variable's bytes.
struct DebugTruth {
  std::vector<std::pair<uint32_t, uint32_t>> procedures;
  std::vector<std::pair<uint32_t, uint32_t>> globals;  // first byte, size
};

uint32_t hexField(const std::string& record, size_t at, size_t width) {
  std::string field = record.substr(std::min(at, record.size()), width);
  return static_cast<uint32_t>(std::strtoul(field.c_str(), nullptr, 16));
}

DebugTruth debugTruth(const std::string& file, size_t codeEnd) {
  std::vector<std::string> records;
  for (size_t at = codeEnd + 50; at < file.size(); at += 1 + static_cast<uint8_t>(file[at]))
    records.push_back(file.substr(at + 1, static_cast<uint8_t>(file[at])));
  DebugTruth truth;
  if (records.empty()) return truth;
  uint32_t procedures = hexField(records[0], 0, 4), locals = hexField(records[0], 4, 4);
  uint32_t globals = hexField(records[0], 8, 4), files = hexField(records[0], 16, 4);
  for (uint32_t i = 0; i < procedures && 1 + files + i < records.size(); ++i) {
    const std::string& r = records[1 + files + i];
    truth.procedures.emplace_back(hexField(r, 6, 4), hexField(r, 10, 4));
  }
  size_t firstGlobal = 1 + files + procedures + locals;
  for (uint32_t i = 0; i < globals && firstGlobal + i < records.size(); ++i) {
    const std::string& r = records[firstGlobal + i];
    uint32_t type = hexField(r, 10, 4), size = hexField(r, 14, 4);
    truth.globals.emplace_back(hexField(r, 2, 8), type == 0x28 ? size + 2 : 4);
  }
  return truth;
}

// The code rows of a listing: offset -> true for an instruction, false for
// data; each row ends where the next begins. `overrun` names a data row
// whose bytes run past the start of the row after it.
std::map<uint32_t, bool> codeRows(const std::string& listing, std::vector<uint32_t>& labelled, std::string& overrun) {
  std::map<uint32_t, bool> rows;
  std::istringstream in(listing.substr(std::min(listing.find("\ncode  "), listing.size())));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  bool labelPending = false;
  size_t dataEnd = 0;  // where the data row before ends, 0 after any other line
  while (std::getline(in, line) && !line.empty()) {
    if (line.back() == ':' && line[0] != ' ') {
      labelPending = true;
      continue;
    }
    bool repeat = line.compare(0, 6, "  ....") == 0;
    if (line.size() < 28 || line.compare(0, 2, "  ") != 0 || repeat) {
      dataEnd = 0;
      continue;
    }
    uint32_t at = static_cast<uint32_t>(std::strtoul(line.substr(2, 4).c_str(), nullptr, 16));
    if (dataEnd > at && overrun.empty()) overrun = "the data row before " + std::to_string(at) + " runs into it";
    rows[at] = line.compare(27, 3, "db ") != 0;
    dataEnd = rows[at] ? 0 : at + static_cast<size_t>(std::count(line.begin() + 27, line.end(), 'x'));
    if (labelPending) labelled.push_back(at);
    labelPending = false;
  }
  return rows;
}

// The listing against the records; an empty text when it holds to them.
std::string checkAgainstTruth(const std::string& listing, const DebugTruth& truth, size_t codeSize, bool withRecords) {
  std::vector<uint32_t> labelled;
  std::string overrun;
  std::map<uint32_t, bool> rows = codeRows(listing, labelled, overrun);
  if (!overrun.empty()) return overrun;
  for (auto row = rows.begin(); row != rows.end(); ++row) {
    if (!row->second) continue;
    auto next = std::next(row);
    uint32_t end = next == rows.end() ? static_cast<uint32_t>(codeSize) : next->first;
    for (const auto& [start, last] : truth.procedures)
      if (row->first <= last && end > last + 1)
        return "the instruction at " + std::to_string(row->first) + " runs across the end of a procedure";
    for (const auto& [address, size] : truth.globals)
      if (row->first < address + size && end > address)
        return "global data at " + std::to_string(address) + " is listed as an instruction";
  }
  if (!withRecords) return {};
  for (const auto& [start, last] : truth.procedures) {
    auto row = rows.find(start);
    if (row == rows.end() || !row->second) return "no instruction starts the procedure at " + std::to_string(start);
    if (std::find(labelled.begin(), labelled.end(), start) == labelled.end())
      return "the procedure at " + std::to_string(start) + " has no name line";
  }
  return {};
}

struct Compiled {
  int exitCode = 0;
  bool written = false;
  std::string bytes;
};

Compiled compile(const std::string& source, std::vector<std::string> options) {
  MemoryPlatform platform;
  platform.addFile("t.s", source);
  options.insert(options.begin(), "-q");
  options.push_back("t.s");
  Compiled result;
  result.exitCode = runOrc(platform, options).exitCode;
  result.written = platform.hasFile("t.mac");
  if (result.written) result.bytes = platform.fileContents("t.mac");
  return result;
}

size_t codeEnd(const std::string& file) {
  auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8); };
  size_t head = static_cast<uint8_t>(file[9]) == 1 ? 4003 : 50;
  return head + u16(44) + u16(26) + u16(32) * (head == 50 ? 1 : 0) + u16(38);
}

DumpResult dumpOf(const std::string& bytes) {
  return dumpCompiledMacro(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The code and then the key tables of a compiled file: what the binding
// files of the same source hold, in their order.
std::string compiledSections(const std::string& bytes) {
  MacroFile file;
  std::span<const uint8_t> all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!readMacroFile(all, file).empty()) return "unreadable";
  return std::string(file.code.begin(), file.code.end()) + std::string(file.keyTables.begin(), file.keyTables.end());
}

// Every byte a binding ".c" file initialises, in order.
std::string bindingBytes(const std::string& c) {
  std::string bytes;
  for (size_t at = c.find("0x"); at != std::string::npos; at = c.find("0x", at + 2))
    bytes += static_cast<char>(std::stoi(c.substr(at + 2, 2), nullptr, 16));
  return bytes;
}

// The number of bytes of each member's initialiser.
std::vector<size_t> memberLengths(const std::string& c) {
  std::vector<size_t> lengths;
  std::istringstream in(c.substr(c.find("bind_stuff = {") + 14));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("{", 0) == 0) lengths.push_back(0);
    else if (!lengths.empty() && line.rfind("  0x", 0) == 0)
      lengths.back() += static_cast<size_t>(std::count(line.begin(), line.end(), 'x'));
  }
  return lengths;
}

// The lengths the ".h" file declares, member by member.
std::vector<size_t> declaredLengths(const std::string& h) {
  std::vector<size_t> lengths;
  for (size_t at = h.find('['); at != std::string::npos; at = h.find('[', at + 1))
    lengths.push_back(std::stoul(h.substr(at + 1)));
  return lengths;
}

TEST(DumpSample, EveryWrittenFileIsListedAndHoldsToTheDebuggerRecords) {
  int written = 0;
  for (const auto& [name, source] : sampleSources()) {
    Compiled plain = compile(source, {});
    Compiled debug = compile(source, {"-m", "-v"});
    for (const Compiled* c : {&plain, &debug}) {
      if (!c->written) continue;
      ++written;
      DumpResult dump = dumpOf(c->bytes);
      EXPECT_EQ(dump.error, "") << name;
    }
    // The truth is read from files with the 50-byte header (whose text sizes count the text).
    if (!plain.written || !debug.written || debug.bytes[9] != 0 || debug.bytes.size() < codeEnd(debug.bytes)) continue;
    DebugTruth truth = debugTruth(debug.bytes, codeEnd(debug.bytes));
    size_t codeSize = static_cast<uint8_t>(plain.bytes[38]) | static_cast<uint8_t>(plain.bytes[39]) << 8;
    EXPECT_EQ(checkAgainstTruth(dumpOf(plain.bytes).listing, truth, codeSize, false), "") << name;
    EXPECT_EQ(checkAgainstTruth(dumpOf(debug.bytes).listing, truth, codeSize, true), "") << name;
  }
  EXPECT_GT(written, sampleSize());  // most of the sources compile
}

// The binding files of the sample: with -a every source that compiles
// gives a ".c" file whose members hold exactly the lengths the ".h" file
// declares and whose bytes are the compiled file's code and key tables;
// the C compiler takes them all (one run over every pair, each in its own
// folder beside a common "../local.h").
TEST(DumpSample, BindingFilesCompileAndHoldTheCompiledBytes) {
  if (std::system("command -v cc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler (cc) to compile the binding files";
  TempFolder temp("bindings");
  temp.write("local.h", "/* what the program the macros are linked into declares */\n");
  std::string files;
  int pairs = 0;
  for (const auto& [name, source] : sampleSources()) {
    MemoryPlatform platform;
    platform.addFile("t.s", source);
    if (runOrc(platform, {"-q", "-a", "t.s"}).exitCode == 2 || !platform.hasFile("t.c")) continue;
    Compiled plain = compile(source, {});
    ASSERT_TRUE(plain.written) << name << ": compiles with -a but not without";
    std::string c = platform.fileContents("t.c"), h = platform.fileContents("t.h");
    std::string expected = compiledSections(plain.bytes);
    EXPECT_EQ(bindingBytes(c), expected) << name;
    EXPECT_EQ(declaredLengths(h), memberLengths(c)) << name;
    std::string folder = "pair" + std::to_string(++pairs);
    fs::create_directory(temp.path() / folder);
    temp.write(folder + "/t.c", c);
    temp.write(folder + "/bind.h", h);
    files += " " + folder + "/t.c";
  }
  ASSERT_GT(pairs, 0);
  BinaryRun cc = runBinary(temp, "cc", "-fsyntax-only" + files, ErrorStream::merged);
  EXPECT_EQ(cc.exitCode, 0) << cc.out.substr(0, 2000);
}

}  // namespace
}  // namespace orc
