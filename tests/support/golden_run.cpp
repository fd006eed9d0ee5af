/*
 * Turns the marked lines of a golden source into runs of its compiled macro and gathers the
 * results as text. goldenRuns scans the source, parseRunArguments fills fresh options for each
 * marked line, and runCompiled hands the stored bytes to the runner. That path compiles nothing,
 * so the compiled file must already be on the platform; compiledInMemory serves tests that hold
 * only a source.
 */
#include "support/golden_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_compiler.h"

namespace orc {
namespace {

// The next word of `in`; a key literal "<Ctrl A>" is one word.
bool nextWord(std::istringstream& in, std::string& word) {
  if (!(in >> word)) return false;
  // A word just read is not empty, so front and back are valid. "<Ctrl A>" arrives as "<Ctrl" and
  // "A>" and is joined with one space, however many stood between them.
  while (word.front() == '<' && word.back() != '>') {
    std::string more;
    if (!(in >> more)) return false;
    word += " " + more;
  }
  return true;
}

}  // namespace

bool parseRunArguments(const std::string& arguments, const std::filesystem::path& folder, RunOptions& options,
                       std::string& trace) {
  std::istringstream in(arguments);
  for (std::string word; nextWord(in, word);) {
    std::string value;
    if (word == "--print-buffer") {
      options.printBuffer = true;
    } else if (word == "--trace") {
      // The callback holds a reference to the caller's string, which must therefore outlive the
      // run made with these options.
      options.trace = [&trace](std::string_view line) { trace += line; };
    } else if (word == "--entry" && nextWord(in, value)) {
      options.entry = value;
    } else if (word == "--key" && nextWord(in, value)) {
      options.keys = value;
    } else if (word == "--max-steps" && nextWord(in, value)) {
      options.maxSteps = std::stoull(value);
    } else if (word == "--text" && nextWord(in, value)) {
      std::ifstream file(folder / value, std::ios::binary);
      if (!file) return false;
      options.text.assign(std::istreambuf_iterator<char>(file), {});
    } else {
      // An option whose value is missing fails its own condition and ends up here too, refused
      // like an unknown one.
      return false;
    }
  }
  return true;
}

std::string compiledInMemory(const std::string& source) {
  MemoryPlatform platform;
  platform.addFile("/work/case.s", source);
  RunResult result = runOrc(platform, {"-q", "case.s"});
  EXPECT_EQ(result.exitCode, 0) << result.console;
  return platform.hasFile("/work/case.mac") ? platform.fileContents("/work/case.mac") : std::string();
}

RunOutcome runCompiled(const std::string& bytes, const RunOptions& options) {
  return runMacro(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), options);
}

std::string goldenRuns(const MemoryPlatform& platform, const std::string& base, const std::string& source,
                       const std::filesystem::path& folder) {
  const std::string marker = "// orcrun:";
  std::string runs;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    // A search from position 0 backwards can match only at the start of the line, so an indented
    // marker asks for no run.
    if (line.rfind(marker, 0) != 0) continue;
    std::string arguments = line.substr(marker.size());
    while (!arguments.empty() && (arguments.back() == '\r' || arguments.back() == ' ')) arguments.pop_back();
    runs += "--- orcrun" + arguments + "\n";
    RunOptions options;
    std::string trace;
    if (!parseRunArguments(arguments, folder, options, trace)) {
      runs += "unknown arguments\n";
      continue;
    }
    if (!platform.hasFile(base + ".mac")) {
      runs += "no compiled macro file\n";
      continue;
    }
    RunOutcome outcome = runCompiled(platform.fileContents(base + ".mac"), options);
    runs += trace + outcome.output;
    // Closes an unfinished last line, so that the exit line stands on its own.
    if (!outcome.output.empty() && outcome.output.back() != '\n') runs += "\n";
    runs += "exit " + std::to_string(outcome.exitCode) + "\n";
    if (outcome.exitCode != kRunFinished) runs += runErrorLine(base.substr(base.rfind('/') + 1) + ".mac", outcome);
  }
  return runs;
}

}  // namespace orc
