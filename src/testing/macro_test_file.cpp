/*
 * Turns the text of a test file into MacroTest records, and buffers with markers into text, cursor
 * and block and back. parseMacroTests goes line by line: a setting is applied at once, while a
 * section's lines are collected until the next header or the end of the text and then stored as a
 * whole. Each "===" copies the defaults read so far, so a test starts from them and replaces what
 * it gives itself. Problems travel back as text, empty for success, and the first one ends the
 * reading.
 */
#include "testing/macro_test_file.h"

#include <algorithm>
#include <charconv>

namespace orc {
namespace {

// The result is a view into the caller's text, which has to outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The whole text has to be the number: "12x" stops before the end, while an empty text, a sign or
// a value too large for 64 bits gives an error.
bool parseNumber(std::string_view text, uint64_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> list;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    // find gives npos for the last word, and min turns that into the end of the text.
    size_t end = std::min(text.find(' ', at), text.size());
    list.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return list;
}

// A section's header with its words one space apart.
std::string joinedWords(std::string_view text) {
  std::string joined;
  // Makes headers comparable: "before  a.txt" with two spaces and "before a.txt" with one count as
  // the same section.
  for (const std::string& word : words(text)) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// A "key: value" setting of a test; false for an unknown key or value.
bool applySetting(MacroTest& test, std::string_view key, std::string_view value) {
  // A number that does not parse or lies outside its range fails the condition of its branch and
  // ends in the last else, so "exit: 256" is refused just as an unknown key is.
  uint64_t number = 0;
  if (key == "macro") {
    test.macro = value;  // a test naming its own macro runs it, not a source the defaults give inline
    test.hasSource = false;
    test.source.clear();
  }
  else if (key == "options") test.options = words(value);
  else if (key == "entry") test.entry = value;
  else if (key == "keys") test.keys = value;
  else if (key == "sandbox") test.sandbox = value;
  else if (key == "exit" && parseNumber(value, number) && number < 256) test.exitCode = static_cast<int>(number);
  else if (key == "max-steps" && parseNumber(value, number) && number > 0) test.maxSteps = number;
  else if (key == "time-limit" && parseNumber(value, number) && number > 0) test.timeLimitMs = number;
  else return false;
  return true;
}

// The lines of a section, without the empty lines that end it.
std::vector<std::string> sectionLines(std::vector<std::string> lines) {
  while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
  return lines;
}

// The text of an output or a saved file: {} is an empty line, {-} at the
// end says the last line has no line end.
std::string outputText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (line == "{}" ? std::string() : line) + "\n";
  // Works on the joined text: a last line "said{-}" has become "said{-}" plus LF, and cutting
  // those 4 characters leaves "said".
  if (text.size() >= 4 && text.compare(text.size() - 4, 4, "{-}\n") == 0) text.resize(text.size() - 4);
  return text;
}

// A test's own buffer takes the place of the defaults' buffer of that name.
void storeBuffer(std::vector<MarkedBuffer>& buffers, MarkedBuffer buffer) {
  // The buffer is replaced whole, so the cursor and block of the defaults' buffer do not survive
  // in the test's own.
  auto same = std::find_if(buffers.begin(), buffers.end(), [&](const MarkedBuffer& b) { return b.name == buffer.name; });
  if (same != buffers.end()) *same = std::move(buffer);
  else buffers.push_back(std::move(buffer));
}

// Stores a finished section into the test.
std::string storeSection(MacroTest& test, const std::string& header, std::vector<std::string> lines) {
  std::vector<std::string> head = words(header);
  std::string kind = head.empty() ? "" : head[0];
  std::string name = head.size() > 1 ? head[1] : "";
  // The empty lines at the end go before any "{}" is turned into an empty line; in the other order
  // a "{}" at the end would be lost.
  lines = sectionLines(std::move(lines));
  if (kind == "answers") {
    for (std::string& line : lines)
      if (line == "{}") line.clear();  // an empty answer, kept at the end of the section too
    test.answers = lines;
  } else if (kind == "source") {
    test.hasSource = true;
    test.source.clear();
    for (const std::string& line : lines) test.source += line + "\n";
  } else if (kind == "before" || kind == "after") {
    MarkedBuffer buffer;
    buffer.name = name;
    std::string problem = parseMarkedBuffer(lines, buffer);
    // Returning before storeBuffer leaves the test's buffers as they were when the markers are
    // wrong.
    if (!problem.empty()) return problem;
    storeBuffer(kind == "before" ? test.before : test.after, std::move(buffer));
  } else if (kind == "saved") {
    if (name.empty()) return "'--- saved' needs the name of a file of the sandbox";
    MacroTest::SavedFile file{name, outputText(lines)};
    auto same = std::find_if(test.saved.begin(), test.saved.end(), [&](const MacroTest::SavedFile& f) { return f.name == name; });
    if (same != test.saved.end()) *same = std::move(file);
    else test.saved.push_back(std::move(file));
  } else if (kind == "output" || kind == "error") {
    std::string text;
    for (const std::string& line : lines) text += (line == "{}" ? std::string() : line) + "\n";
    if (kind == "error") {
      // The flag is kept apart from the text so that an empty section still differs from one that
      // was not given.
      test.checkError = true;
      while (!text.empty() && text.back() == '\n') text.pop_back();
      // The message is kept without its line ends and outer blanks, unlike an output, where line
      // ends count.
      test.error = std::string(trimmed(text));
    } else {
      test.checkOutput = true;
      test.output = outputText(lines);
    }
  } else {
    return "unknown section '--- " + header + "'";
  }
  return "";
}

}  // namespace

std::string parseMarkedBuffer(const std::vector<std::string>& lines, MarkedBuffer& buffer) {
  int32_t lineNumber = 0;
  TextPlace blockStart{0, 0};
  bool blockEnded = false;
  for (const std::string& written : lines) {
    ++lineNumber;
    std::string line;
    for (size_t at = 0; at < written.size();) {
      // On a match the lambda also moves `at` behind the marker, so each branch below goes on from
      // there. A "{" that begins no marker is copied as plain text by the last branch.
      auto marker = [&](std::string_view m) { return written.compare(at, m.size(), m) == 0 ? (at += m.size(), true) : false; };
      // Counted in the text without markers: in "ab{|}c" two characters are already copied, so the
      // cursor gets column 3.
      int32_t column = static_cast<int32_t>(line.size()) + 1;
      if (marker("{|>")) {
        size_t close = written.find('}', at);
        uint64_t value = 0;
        // The column may lie beyond the line's text, up to one past the length limit; the text is
        // not padded to reach it.
        if (close == std::string::npos || !parseNumber(std::string_view(written).substr(at, close - at), value) ||
            value < 1 || value > static_cast<uint64_t>(kLineLengthLimit) + 1)
          return "a cursor {|>N} needs a column";
        buffer.hasCursor = true;
        buffer.cursor = TextPlace{lineNumber, static_cast<int32_t>(value)};
        at = close + 1;
      } else if (marker("{|}")) {
        buffer.hasCursor = true;
        buffer.cursor = TextPlace{lineNumber, column};
      } else if (marker("{[[}")) {
        blockStart = TextPlace{lineNumber, 1};
        // Setting the kind at the start marker lets the final check notice a block that has no
        // end.
        buffer.block.kind = BlockKind::lines;
      } else if (marker("{]]}")) {
        buffer.block = Block{BlockKind::lines, blockStart, TextPlace{lineNumber, 1}};
        blockEnded = true;
      } else if (marker("{[}")) {
        blockStart = TextPlace{lineNumber, column};
        buffer.block.kind = BlockKind::characters;
      } else if (marker("{]}")) {
        // The end column belongs to the block, hence the minus 1: in "{[}ab{]}" the end marker
        // stands at column 3 and the block covers columns 1 to 2.
        buffer.block = Block{BlockKind::characters, blockStart, TextPlace{lineNumber, column - 1}};
        blockEnded = true;
      } else if (marker("{{}")) {
        line += '{';
      } else if (marker("{}")) {
      } else {
        line += written[at++];
      }
    }
    buffer.text += line + "\n";
  }
  if (buffer.block.kind != BlockKind::none && (blockStart.line == 0 || !blockEnded))
    return "a block needs both its start and its end marker";
  return "";
}

std::string writeMarkedBuffer(const TextBuffer& b, bool withCursor) {
  std::string text;
  bool characters = b.block.kind == BlockKind::characters;
  TextPlace start = b.block.anchor, stop = b.block.end;
  // The anchor may lie behind the end, so the two copies are put in text order; the buffer itself
  // is not changed.
  if (stop.line < start.line || (stop.line == start.line && stop.column < start.column)) std::swap(start, stop);
  for (int32_t line = 1; line <= lineTotal(b); ++line) {
    const std::string& content = lineOf(b, line);
    std::string written;
    if (b.block.kind == BlockKind::lines && line == start.line) written += "{[[}";
    // Runs one column past the last character, so that a cursor at the end of the line still gets
    // its marker.
    for (int32_t column = 1; column <= static_cast<int32_t>(content.size()) + 1; ++column) {
      if (withCursor && b.cursor.line == line && b.cursor.column == column) written += "{|}";
      if (characters && start.line == line && start.column == column) written += "{[}";
      // A "{" is written as "{{}" so that reading the result back does not take it for a marker.
      // The start marker goes before its character and the end marker after it, because both
      // columns belong to the block.
      if (column <= static_cast<int32_t>(content.size())) written += content[static_cast<size_t>(column - 1)] == '{' ? "{{}" : std::string(1, content[static_cast<size_t>(column - 1)]);
      if (characters && stop.line == line && stop.column == column) written += "{]}";
    }
    // Columns up to one past the text were handled in the loop; a cursor at column 9 of "x" is
    // written as "x{|>9}".
    if (withCursor && b.cursor.line == line && b.cursor.column > static_cast<int32_t>(content.size()) + 1)
      written += "{|>" + std::to_string(b.cursor.column) + "}";
    if (b.block.kind == BlockKind::lines && line == stop.line) written += "{]]}";
    // An empty last line would be dropped as the blank end of a section; "{}" keeps it. Empty
    // lines further up need no mark.
    if (written.empty() && line == lineTotal(b)) written = "{}";
    text += written + "\n";
  }
  return text;
}

namespace {

// What makes one of the file's tests unrunnable (it names no macro, or
// gives both keys and an entry), or "".
std::string incompleteTest(const std::vector<MacroTest>& tests) {
  // Runs after the whole file is read, because a test may still replace or empty what the defaults
  // gave it.
  for (const MacroTest& test : tests) {
    std::string where = "line " + std::to_string(test.line) + ": ";
    if (test.macro.empty() && !test.hasSource) return where + "the test names no macro";
    if (!test.keys.empty() && !test.entry.empty())
      return where + "the test gives both keys and an entry (an empty 'keys:' or 'entry:' takes back the defaults')";
  }
  return "";
}

}  // namespace

// New tests are appended, and an empty list at the end is taken to mean a file without "===", so
// the caller should pass an empty vector.
std::string parseMacroTests(std::string_view text, std::string_view fileName, std::vector<MacroTest>& tests) {
  MacroTest defaults;
  defaults.name = fileName;
  // An index rather than a pointer, since push_back may move the tests.
  size_t currentIndex = SIZE_MAX;  // the test being read; SIZE_MAX: the defaults
  auto current = [&]() -> MacroTest& { return currentIndex == SIZE_MAX ? defaults : tests[currentIndex]; };
  std::string header;
  bool inSection = false;
  std::vector<std::string> section;
  std::vector<std::string> headers;  // the sections of the test being read
  size_t lineNumber = 0, start = 0, headerLine = 0;
  auto lineError = [&](const std::string& what) { return "line " + std::to_string(lineNumber) + ": " + what; };
  auto endSection = [&]() {
    std::string problem = inSection ? storeSection(current(), header, std::move(section)) : "";
    // A problem found at the end of a section is reported at its header's line, not at the line
    // where reading has arrived.
    if (!problem.empty()) problem = "line " + std::to_string(headerLine) + ": " + problem;
    section.clear();
    inSection = false;
    return problem;
  };
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber;
    start = end + 1;
    bool header3 = line.rfind("---", 0) == 0, test3 = line.rfind("===", 0) == 0;
    if (header3 || test3) {
      // The section has to be stored before a new test is pushed: current() would otherwise
      // already mean the new test, and the copied defaults would lack their last section.
      std::string problem = endSection();
      if (!problem.empty()) return problem;
    }
    if (test3) {
      // A test may repeat a section of the defaults; only a repetition within the same test, or
      // within the defaults, is refused.
      headers.clear();
      tests.push_back(defaults);
      currentIndex = tests.size() - 1;
      current().name = std::string(trimmed(std::string_view(line).substr(3)));
      current().line = lineNumber;
    } else if (header3) {
      header = std::string(trimmed(std::string_view(line).substr(3)));
      headerLine = lineNumber;
      std::string same = joinedWords(header);
      if (std::find(headers.begin(), headers.end(), same) != headers.end()) return lineError("a second '--- " + same + "'");
      headers.push_back(same);
      inSection = true;
    } else if (inSection) {
      // Inside a section nothing is a comment or a setting, so lines starting with "#" are kept as
      // text.
      section.push_back(line);
    } else if (!trimmed(line).empty() && trimmed(line)[0] != '#') {
      // The first colon splits the line, so a value may hold further colons.
      size_t colon = line.find(':');
      if (colon == std::string::npos || !applySetting(current(), trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))))
        return lineError("not a setting: " + line);
    }
    // A text that ends in LF gives one more, empty line here, which counts as blank or is trimmed
    // from the section's end.
    if (end == text.size()) break;
  }
  std::string problem = endSection();
  if (!problem.empty()) return problem;
  // Without any "===" the defaults themselves are the single test, named after the file.
  if (tests.empty()) {
    defaults.line = 1;
    tests.push_back(defaults);
  }
  return incompleteTest(tests);
}

}  // namespace orc
