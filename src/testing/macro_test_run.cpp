#include "testing/macro_test_run.h"

#include <algorithm>
#include <chrono>

#include "driver/compiler_entry.h"
#include "io/bounded_file.h"
#include "platform/platform.h"
#include "runner/macro_run.h"
#include "testing/compile_platform.h"
#include "testing/macro_test_file.h"

namespace orc {
namespace {

constexpr size_t kLargestFile = 16u << 20;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string besideTest(const std::string& file, const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : folderOf(file) + name;
}

bool endsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The name of the test's macro: as the test names it, or for a source
// given inline without a name, the test file's with ".s" for ".test".
std::string macroPath(const MacroTest& test, const std::string& file) {
  if (!test.macro.empty()) return besideTest(file, test.macro);
  std::string path = endsWith(file, ".test") ? file.substr(0, file.size() - 5) : file;
  return path + ".s";
}

// The compiled bytes of the test's macro: a .mac read as it is, a source
// compiled in memory (an inline source is read from there too): the
// compile writes nothing on the disk. False with the reason in `failure`.
bool compiledMacro(Platform& system, const MacroTest& test, const std::string& file, std::vector<uint8_t>& bytes,
                   std::string& failure) {
  std::string path = macroPath(test, file);
  if (endsWith(path, ".mac") && !test.hasSource) {
    BoundedRead read = readBoundedFile(system, path, kLargestFile, bytes);
    if (read != BoundedRead::read) failure = "cannot read '" + path + "': " + boundedReadProblem(read, kLargestFile) + "\n";
    return read == BoundedRead::read;
  }
  CompilePlatform memory(system);
  if (test.hasSource) memory.addFile(path, test.source);
  std::string output = path + ".orcrun-test.mac";
  std::vector<std::string> arguments{"orc32", "-q"};
  arguments.insert(arguments.end(), test.options.begin(), test.options.end());
  arguments.push_back("--output=" + output);
  arguments.push_back(path);
  int code = runCompiler(memory, arguments);
  const std::string* compiled = memory.fileAt(output);
  if (code != 2 && compiled != nullptr && compiled->size() <= kLargestFile) {
    bytes.assign(compiled->begin(), compiled->end());
    return true;
  }
  failure = "the compile of " + path + " failed (exit " + std::to_string(code) + "):\n" + memory.console;
  return false;
}

// The run's options from the test: the buffers before, the script, the
// keys or entry and the limits.
RunOptions runOptionsOf(const MacroTest& test, const std::string& file, Platform& system) {
  RunOptions options;
  options.entry = test.entry;
  options.keys = test.keys;
  if (test.maxSteps != 0) options.maxSteps = test.maxSteps;
  options.timeLimitMs = test.timeLimitMs;
  options.textName = "text.txt";
  for (const MarkedBuffer& buffer : test.before) {
    if (&buffer == &test.before.front() && buffer.name.empty()) {
      options.text = buffer.text;
      if (buffer.hasCursor) options.cursor = buffer.cursor;
      options.block = buffer.block;
      continue;
    }
    BufferText more;
    more.name = buffer.name;
    more.text = buffer.text;
    if (buffer.hasCursor) more.cursor = buffer.cursor;
    more.block = buffer.block;
    options.moreBuffers.push_back(more);
  }
  for (const std::string& answer : test.answers) options.script.push_back(scriptLine(answer));
  if (!test.sandbox.empty()) {
    options.sandbox = besideTest(file, test.sandbox);
    options.platform = &system;
  }
  return options;
}

// The differences of the buffers the test expects after the run.
void compareBuffers(const MacroTest& test, const RunOutcome& outcome, std::string& failure) {
  for (const MarkedBuffer& expected : test.after) {
    auto found = std::find_if(outcome.buffers.begin(), outcome.buffers.end(), [&](const TextBuffer& b) {
      return expected.name.empty() ? b.id == 1 : b.name == expected.name;
    });
    std::string label = expected.name.empty() ? "the buffer" : "buffer " + expected.name;
    if (found == outcome.buffers.end()) {
      failure += label + " is missing after the run\n";
      continue;
    }
    TextBuffer wanted;
    loadText(wanted, expected.text);
    wanted.cursor = expected.cursor;
    wanted.block = expected.block;
    std::string want = writeMarkedBuffer(wanted, expected.hasCursor);
    std::string got = writeMarkedBuffer(*found, expected.hasCursor);
    if (want != got) failure += label + " after the run differs:\n" + lineDiff(want, got);
  }
}

// The differences of the sandbox's files the test expects after the run.
void compareSaved(const MacroTest& test, const std::string& file, CompilePlatform& sandbox, std::string& failure) {
  for (const MacroTest::SavedFile& saved : test.saved) {
    std::string path = besideTest(file, test.sandbox) + "/" + saved.name;
    std::vector<uint8_t> bytes;
    if (test.sandbox.empty() || readBoundedFile(sandbox, path, kLargestFile, bytes) != BoundedRead::read) {
      failure += "the file " + saved.name + " is not in the sandbox after the run\n";
      continue;
    }
    std::string text(bytes.begin(), bytes.end());
    if (text != saved.text) failure += "the file " + saved.name + " after the run differs:\n" + lineDiff(saved.text, text);
  }
}

std::string compareOutcome(const MacroTest& test, const RunOutcome& outcome) {
  std::string failure;
  if (outcome.exitCode != test.exitCode)
    failure += "exit " + std::to_string(outcome.exitCode) + ", expected " + std::to_string(test.exitCode) + "\n";
  if (outcome.exitCode != kRunFinished && (test.exitCode == kRunFinished || (test.checkError && outcome.error != test.error)))
    failure += "the run stopped: " + outcome.error + (test.checkError ? "\n  expected: " + test.error : "") + "\n";
  if (test.checkError && outcome.exitCode == kRunFinished) failure += "the run finished; expected: " + test.error + "\n";
  if (test.checkOutput && outcome.output != test.output) failure += "the output differs:\n" + lineDiff(test.output, outcome.output);
  compareBuffers(test, outcome, failure);
  if (outcome.scriptLeft > 0 && outcome.exitCode == kRunFinished)
    failure += std::to_string(outcome.scriptLeft) + " scripted answers were not used\n";
  return failure;
}

// The length of the UTF-8 sequence at the start of `text` of a character
// XML may hold; 0 for a byte that starts none (a byte of another code
// page, a cut sequence, an overlong form, a surrogate, U+FFFE and U+FFFF).
size_t xmlCharacterLength(std::string_view text) {
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  unsigned first = byte(0);
  size_t length = first < 0x80 ? 1 : first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
  if (length == 0) return 0;
  uint32_t code = length == 1 ? first : first & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  bool allowed = code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE &&
                 code != 0xFFFF && (code >= 0x20 || code == '\n' || code == '\t');
  return allowed ? length : 0;
}

// Text made fit for XML: the markup characters escaped, and each byte
// that is no character XML may hold written as \xNN.
std::string xmlEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char c = text[at];
    size_t length = xmlCharacterLength(text.substr(at));
    if (length == 0) {
      unsigned char b = static_cast<unsigned char>(c);
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
      at += 1;
    } else if (c == '<') out += "&lt;", at += 1;
    else if (c == '>') out += "&gt;", at += 1;
    else if (c == '&') out += "&amp;", at += 1;
    else if (c == '"') out += "&quot;", at += 1;
    else out.append(text.substr(at, length)), at += length;
  }
  return out;
}

}  // namespace

MacroTestResult runMacroTest(Platform& system, const MacroTest& test, const std::string& file) {
  auto started = std::chrono::steady_clock::now();
  MacroTestResult result;
  result.file = file;
  result.name = test.name;
  std::vector<uint8_t> bytes;
  if (compiledMacro(system, test, file, bytes, result.failure)) {
    CompilePlatform sandbox(system);  // the sandbox's files are read from the disk; what the run writes stays here
    RunOutcome outcome = runMacro(bytes, runOptionsOf(test, file, sandbox));
    result.failure = compareOutcome(test, outcome);
    compareSaved(test, file, sandbox, result.failure);
  }
  result.passed = result.failure.empty();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

namespace {

// The differing lines of two texts, aligned.
std::string alignedDiff(const std::string& expected, const std::string& actual) {
  std::vector<std::string> a = splitLines(expected), b = splitLines(actual);
  if (a.size() * b.size() > 4'000'000) {  // too large to align: the first line that differs
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "  line " + std::to_string(i + 1) + ":\n- " + (i < a.size() ? a[i] : "") + "\n+ " + (i < b.size() ? b[i] : "") + "\n";
  }
  // The longest common subsequence, from the ends.
  std::vector<std::vector<uint32_t>> common(a.size() + 1, std::vector<uint32_t>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> lines;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) lines.push_back("  " + a[i++]), ++j;
    else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) lines.push_back("- " + a[i++]);
    else lines.push_back("+ " + b[j++]);
  }
  // Only the changed lines and two lines of context around them.
  std::string text;
  for (size_t k = 0; k < lines.size(); ++k) {
    bool near = false;
    for (size_t d = k >= 2 ? k - 2 : 0; d <= std::min(k + 2, lines.size() - 1); ++d) near |= lines[d][0] != ' ';
    if (near) text += lines[k] + "\n";
  }
  return text;
}

}  // namespace

std::string lineDiff(const std::string& expected, const std::string& actual) {
  std::string lines = alignedDiff(expected, actual);
  if (!lines.empty() || expected == actual) return lines;
  // The same lines: what differs is whether the last one ends.
  bool ends = !expected.empty() && expected.back() == '\n';
  return std::string("  the last line ") + (ends ? "should end with a line end; it has none" : "should have no line end; it has one") + "\n";
}

namespace {

size_t countOf(const std::vector<MacroTestResult>& results, bool fileError, bool passed) {
  return static_cast<size_t>(std::count_if(results.begin(), results.end(), [&](const MacroTestResult& r) {
    return r.fileError == fileError && r.passed == passed;
  }));
}

// One test case: passed, failed with what differed, or a test file in
// error.
std::string junitCase(const MacroTestResult& r) {
  std::string xml = "    <testcase classname=\"" + xmlEscaped(r.file) + "\" name=\"" + xmlEscaped(r.name) + "\" time=\"" +
                    std::to_string(r.seconds) + "\"";
  if (r.passed) return xml + "/>\n";
  const char* kind = r.fileError ? "error" : "failure";
  std::string first = r.failure.substr(0, r.failure.find('\n'));
  return xml + ">\n      <" + kind + " message=\"" + xmlEscaped(first) + "\">" + xmlEscaped(r.failure) + "</" + kind +
         ">\n    </testcase>\n";
}

}  // namespace

std::string junitReport(const std::vector<MacroTestResult>& results) {
  std::string counts = "tests=\"" + std::to_string(results.size()) + "\" failures=\"" +
                       std::to_string(countOf(results, false, false)) + "\" errors=\"" +
                       std::to_string(countOf(results, true, false)) + "\"";
  double total = 0;
  for (const MacroTestResult& r : results) total += r.seconds;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites " + counts + ">\n  <testsuite name=\"orcrun\" " +
                    counts + " time=\"" + std::to_string(total) + "\">\n";
  for (const MacroTestResult& r : results) xml += junitCase(r);
  return xml + "  </testsuite>\n</testsuites>\n";
}

namespace {

// The test files a path names: the file itself, or the *.test files of a
// folder and its folders, in name order. A folder that a symbolic link
// names is not entered: a link may lead back up, and the tests would run
// again and again.
void collectTestFiles(Platform& system, const std::string& path, std::vector<std::string>& files) {
  if (!system.isDirectory(path)) {
    files.push_back(path);
    return;
  }
  std::string folder = path.back() == '/' ? path : path + "/";
  std::vector<FindEntry> entries = system.findFiles(folder + "*");
  std::sort(entries.begin(), entries.end(), [](const FindEntry& x, const FindEntry& y) { return x.name < y.name; });
  for (const FindEntry& entry : entries) {
    if (entry.name == "." || entry.name == "..") continue;
    if (entry.isDirectory && !entry.isLink) collectTestFiles(system, folder + entry.name, files);
    else if (entry.isDirectory) continue;
    else if (endsWith(entry.name, ".test")) files.push_back(folder + entry.name);
  }
}

void print(Platform& system, const std::string& text) {
  system.writeConsole(text);
  system.flushConsole();
}

bool writeWhole(Platform& system, const std::string& path, const std::string& text) {
  int handle = system.openFile(path, 'w');
  if (handle < 0) return false;
  long written = system.writeFile(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return system.closeFile(handle) && written == static_cast<long>(text.size());
}

// A test file that could not be read or does not hold together: printed,
// and kept for the JUnit report as an error.
void fileError(Platform& system, const std::string& file, const std::string& problem, std::vector<MacroTestResult>& results) {
  print(system, "ERROR " + file + ": " + problem + "\n");
  MacroTestResult error;
  error.file = file;
  error.name = file.substr(file.find_last_of('/') + 1);
  error.failure = problem;
  error.fileError = true;
  results.push_back(std::move(error));
}

// Reads and runs the tests of one file, printing each result.
bool runFile(Platform& system, const std::string& file, std::vector<MacroTestResult>& results) {
  std::vector<uint8_t> bytes;
  BoundedRead read = readBoundedFile(system, file, kLargestFile, bytes);
  std::vector<MacroTest> tests;
  std::string problem = read == BoundedRead::read
                            ? parseMacroTests(std::string(bytes.begin(), bytes.end()), file.substr(file.find_last_of('/') + 1), tests)
                            : "cannot read it: " + boundedReadProblem(read, kLargestFile);
  if (!problem.empty()) {
    fileError(system, file, problem, results);
    return false;
  }
  for (const MacroTest& test : tests) {
    MacroTestResult result = runMacroTest(system, test, file);
    std::string where = file + ":" + std::to_string(test.line) + ": " + test.name;
    std::string indented;
    for (const std::string& line : splitLines(result.failure)) indented += "    " + line + "\n";
    print(system, (result.passed ? "PASS " : "FAIL ") + where + "\n" + indented);
    results.push_back(std::move(result));
  }
  return true;
}

}  // namespace

int runMacroTestFiles(Platform& system, const std::vector<std::string>& paths, const std::string& junitFile) {
  std::vector<MacroTestResult> results;
  bool readable = !paths.empty();
  for (const std::string& path : paths) {
    std::vector<std::string> files;
    collectTestFiles(system, path, files);
    if (files.empty()) fileError(system, path, "no *.test file in this folder", results);
    readable &= !files.empty();
    for (const std::string& file : files) readable &= runFile(system, file, results);
  }
  bool written = junitFile.empty() || writeWhole(system, junitFile, junitReport(results));
  if (!written) print(system, "ERROR cannot write '" + junitFile + "'\n");
  size_t failed = countOf(results, false, false);
  print(system, std::to_string(countOf(results, false, true)) + " passed, " + std::to_string(failed) + " failed\n");
  if (!readable || !written) return 2;
  return failed == 0 ? 0 : 1;
}

}  // namespace orc
