// The simulated searches: Find, RepeatFind and Replace (and their forms
// without prompts), GetFoundText and MarkFoundText. Option letters are
// search.h's; the questions Replace asks are answered from the script.
#include <algorithm>
#include <cctype>

#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc::simulated {
namespace {

// The place a search starts: the cursor, or the start (the end, backward)
// of the buffer or the block under G.
TextPlace searchStart(const TextBuffer& b, const SearchOptions& o) {
  if (!o.global) return b.cursor;
  if (!o.backward) return TextPlace{o.local && blockFirstLine(b) != 0 ? blockFirstLine(b) : 1, 1};
  int32_t line = o.local && blockLastLine(b) != 0 ? blockLastLine(b) : lineTotal(b);
  return TextPlace{line, static_cast<int32_t>(lineOf(b, line).size()) + 2};
}

// The options, or a stop as not simulated for a letter that is not.
bool readOptions(Machine& m, std::string_view letters, SearchOptions& o) {
  o = parseSearchOptions(letters);
  if (o.unsupported == 0) return true;
  m.status = RunStatus::notSimulated;
  m.fault = std::string("the search option '") + o.unsupported + "' is not simulated";
  return false;
}

bool search(Machine& m, const SearchOptions& o, TextPlace from, SearchHit& hit) {
  uint64_t scanned = 0;
  bool found = findText(currentBuffer(m), m.search.needle, o, from, hit, scanned);
  chargeCharacters(m, static_cast<size_t>(scanned));
  if (found) {  // a failed search leaves what the last one found
    m.search.found = true;
    m.search.hit = hit;
    m.search.foundText = lineOf(currentBuffer(m), hit.at.line).substr(static_cast<size_t>(hit.at.column - 1),
                                                                     static_cast<size_t>(hit.length));
  }
  return found;
}

LastSearch newSearch(const Machine& m, bool replace, std::string needle, std::string replacement, std::string options) {
  LastSearch search = m.search;
  search.any = true;
  search.replace = replace;
  search.needle = std::move(needle);
  search.replacement = std::move(replacement);
  search.options = std::move(options);
  return search;
}

// Find: the cursor to the first match; 0 (the cursor stays) for none.
void runFind(Machine& m, std::string needle, std::string options) {
  m.search = newSearch(m, false, std::move(needle), {}, std::move(options));
  SearchOptions o;
  if (!readOptions(m, m.search.options, o)) return;
  SearchHit hit;
  m.acc = search(m, o, searchStart(currentBuffer(m), o), hit);
  if (m.acc != 0) currentBuffer(m).cursor = hit.at;
}

// What to do with one match Replace found: the next scripted answer,
// read by its first letter: Yes, No, Only (this one, then stop), Rest (all
// that follow without asking), Quit (an <Escape> key too).
char replaceAnswer(Machine& m) {
  const ScriptItem* item = nextScripted(m, "Replace");
  if (item == nullptr) return 'q';
  if (item->isKey) return scriptKeyIs(*item, "Escape") ? 'q' : 'y';
  char first = item->text.empty() ? 'y' : static_cast<char>(std::tolower(static_cast<unsigned char>(item->text[0])));
  return std::string_view("ynorq").find(first) == std::string_view::npos ? 'n' : first;
}

// Replace: each match from the start place on, asked about unless N; the
// cursor ends at the last replacement. The result is 1 when any was made.
void runReplace(Machine& m, std::string needle, std::string replacement, std::string options) {
  m.search = newSearch(m, true, std::move(needle), std::move(replacement), std::move(options));
  SearchOptions o;
  if (!readOptions(m, m.search.options, o)) return;
  TextBuffer& b = currentBuffer(m);
  TextPlace from = searchStart(b, o);
  int32_t made = 0;
  bool ask = !o.noPrompt;
  SearchHit hit;
  while (withinStepLimit(m) && (o.limit == 0 || made < o.limit) && search(m, o, from, hit)) {
    char answer = ask ? replaceAnswer(m) : 'y';
    if (answer == 'q' || !running(m)) break;
    if (answer == 'r') ask = false;
    from = TextPlace{hit.at.line, hit.at.column + (o.backward ? 0 : 1)};
    o.skipCurrent = false;
    if (answer == 'n') continue;
    b.cursor = hit.at;
    chargeCharacters(m, currentLine(b).size());
    if (!editDone(m, replaceChars(b, hit.at.column, hit.length, m.search.replacement))) return;
    ++made;
    if (!o.backward) from.column = hit.at.column + static_cast<int32_t>(m.search.replacement.size());
    if (answer == 'o') break;
  }
  m.acc = made > 0;
}

}  // namespace

void find(Machine& m, BuiltinCall&) {
  const ScriptItem* needle = nextScripted(m, "Find");
  const ScriptItem* options = needle == nullptr ? nullptr : nextScripted(m, "Find");
  if (options != nullptr) runFind(m, needle->text, options->text);
}
void findWith(Machine& m, BuiltinCall& c) { runFind(m, textArgument(m, c, 0), textArgument(m, c, 1)); }

void repeatFind(Machine& m, BuiltinCall& c) {
  if (!m.search.any) {
    m.acc = 0;
    return;
  }
  LastSearch last = m.search;
  std::string options = (c.count > 0 && c.record->args->view()[0].type == kTypeString ? textArgument(m, c, 0)
                                                                                        : last.options) + "+";
  options.erase(std::remove_if(options.begin(), options.end(), [](char ch) { return ch == 'g' || ch == 'G'; }),
                options.end());
  if (last.replace) runReplace(m, last.needle, last.replacement, options);
  else runFind(m, last.needle, options);
  m.search.options = last.options;
}

void replace(Machine& m, BuiltinCall&) {
  const ScriptItem* needle = nextScripted(m, "Replace");
  const ScriptItem* replacement = needle == nullptr ? nullptr : nextScripted(m, "Replace");
  const ScriptItem* options = replacement == nullptr ? nullptr : nextScripted(m, "Replace");
  if (options != nullptr) runReplace(m, needle->text, replacement->text, options->text);
}
void replaceWith(Machine& m, BuiltinCall& c) {
  runReplace(m, textArgument(m, c, 0), textArgument(m, c, 1), textArgument(m, c, 2));
}

void getFoundText(Machine& m, BuiltinCall& c) { giveString(m, c, m.search.found ? m.search.foundText : ""); }

void markFoundText(Machine& m, BuiltinCall&) {
  TextBuffer& b = currentBuffer(m);
  m.acc = m.search.found && m.search.hit.at.line <= lineTotal(b);
  if (m.acc == 0) return;
  TextPlace at = m.search.hit.at;
  b.block = Block{BlockKind::characters, at, TextPlace{at.line, at.column + m.search.hit.length - 1}};
}

}  // namespace orc::simulated
