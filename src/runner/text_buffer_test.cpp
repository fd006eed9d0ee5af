// The text buffer against a simple model: random sequences of the editing
// commands, and after every step the lines, the cursor, the block and the
// saved positions must be what the model says. The model keeps its lines
// in a plain vector, each line with an identity, and pins the block and the
// positions to line identities, so that "the block follows its lines" is
// how the model works rather than a rule it restates.
// ORC_PROPERTY_SEQUENCES sets the number of sequences for longer runs.
#include "runner/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace orc {
namespace {

constexpr int kDefaultSequences = 1000;
// The model has no limits of its own, so sequences must stay short of the buffer's: a 65th
// position saved with none popped would drop the oldest there but not here.
constexpr int kStepsPerSequence = 80;

// Names a line by identity, so edits to other lines need no renumbering.
struct ModelPlace {
  int id = 0;
  int32_t column = 1;
};

// A plain counterpart of TextBuffer. The cursor is kept by line number, block ends and saved
// positions by line identity, and numberOf turns an identity into a number when the states are
// compared. nextId starts at 2 because the first line has 1, and it grows with each new line, so
// no identity is used twice.
struct Model {
  std::vector<std::pair<int, std::string>> lines{{1, ""}};  // identities from 1: 0 is "none"
  int nextId = 2;
  int32_t line = 1, column = 1;  // the cursor
  BlockKind kind = BlockKind::none;
  ModelPlace anchor, end;
  std::vector<ModelPlace> positions;

  int32_t numberOf(int id) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].first == id) return static_cast<int32_t>(i + 1);
    // No line has number 0, so a place left on a removed line would show up as a mismatch.
    return 0;
  }
  int idAt(int32_t number) const { return lines[static_cast<size_t>(number - 1)].first; }
  std::string& text() { return lines[static_cast<size_t>(line - 1)].second; }
  // The places pinned to a line, in a fixed order.
  std::vector<ModelPlace*> places(bool withBlock) {
    // The pointers lead into `positions` and the model itself, so they hold only until a position
    // is added or removed.
    std::vector<ModelPlace*> all;
    if (withBlock && kind != BlockKind::none) all = {&anchor, &end};
    for (ModelPlace& p : positions) all.push_back(&p);
    return all;
  }
  // Same tie rule as blockStart: equal places make the anchor the start.
  bool startIsAnchor() const {
    int32_t a = numberOf(anchor.id), e = numberOf(end.id);
    return a < e || (a == e && anchor.column <= end.column);
  }
};

// No place needs moving, since the lines below keep their identities. `at` may be one past the
// last line.
void modelNewLine(Model& model, int32_t at, const std::string& text) {
  model.lines.insert(model.lines.begin() + (at - 1), {model.nextId++, text});
  model.line = at;
  model.column = 1;
}

// Re-pins the places that stood on the vanished line, and does so before the erase, while its
// neighbours and the line numbers can still be looked up. When one line is left it is emptied
// instead and keeps its identity.
void modelDeleteLine(Model& model) {
  if (model.lines.size() == 1) {
    if (model.lines[0].second.empty()) return;
    model.lines[0].second.clear();
    model.kind = BlockKind::none;
    for (ModelPlace& p : model.positions) p = ModelPlace{model.lines[0].first, 1};
    model.column = 1;
    return;
  }
  size_t index = static_cast<size_t>(model.line - 1);
  int gone = model.lines[index].first;
  int next = index + 1 < model.lines.size() ? model.lines[index + 1].first : 0;
  int previous = index > 0 ? model.lines[index - 1].first : 0;
  if (model.kind != BlockKind::none) {
    ModelPlace& start = model.startIsAnchor() ? model.anchor : model.end;
    ModelPlace& stop = &start == &model.anchor ? model.end : model.anchor;
    if (start.id == gone && stop.id == gone) {
      model.kind = BlockKind::none;
    } else if (start.id == gone) {
      start = ModelPlace{next, 1};
    } else if (stop.id == gone) {
      // The start lies on an earlier line in this branch, so index is at least 1 and a previous
      // line exists.
      int32_t length = static_cast<int32_t>(model.lines[index - 1].second.size());
      stop = ModelPlace{previous, std::max(1, length)};
    }
  }
  for (ModelPlace& p : model.positions)
    if (p.id == gone) p.id = next != 0 ? next : previous;
  model.lines.erase(model.lines.begin() + static_cast<std::ptrdiff_t>(index));
  model.line = std::min<int32_t>(model.line, static_cast<int32_t>(model.lines.size()));
}

// Characters changed at `column` of the cursor line: `cut` removed, then
// `added` inserted; the character-block ends and positions behind move.
void modelShift(Model& model, int32_t column, int32_t cut, int32_t added) {
  int id = model.idAt(model.line);
  for (ModelPlace* p : model.places(model.kind == BlockKind::characters)) {
    if (p->id != id) continue;
    // The cut comes before the insertion, as in replaceChars. A cut of 2 at column 3 takes a place
    // at 4 to max(3, 2) = 3.
    if (cut > 0 && p->column > column) p->column = std::max(column, p->column - cut);
    if (added > 0 && p->column >= column) p->column += added;
  }
}

void modelSplit(Model& model) {
  std::string& text = model.text();
  size_t at = std::min(text.size(), static_cast<size_t>(model.column - 1));
  std::string tail = text.substr(at);
  text.resize(at);
  int id = model.idAt(model.line);
  // With `line` counted from 1, begin() + line is the slot after the cursor line. The insert may
  // invalidate `text`, so the tail is cut off before it.
  model.lines.insert(model.lines.begin() + model.line, {model.nextId, tail});
  for (ModelPlace* p : model.places(model.kind == BlockKind::characters))
    if (p->id == id && p->column > static_cast<int32_t>(at)) *p = ModelPlace{model.nextId, p->column - static_cast<int32_t>(at)};
  ++model.nextId;
}

void modelJoin(Model& model) {
  if (model.line >= static_cast<int32_t>(model.lines.size())) return;
  int keep = model.idAt(model.line), gone = model.idAt(model.line + 1);
  int32_t length = static_cast<int32_t>(model.text().size());
  bool characters = model.kind == BlockKind::characters;
  // Both block ends are fetched for either kind, because a line block must leave the vanished
  // identity too. Its columns stay, while character-block ends and saved positions shift by the
  // length of the upper line.
  for (ModelPlace* p : model.places(true))
    if (p->id == gone) *p = ModelPlace{keep, characters || !(p == &model.anchor || p == &model.end) ? p->column + length : p->column};
  // The vector counts from 0, so index `line` is the next line; it must be appended before it is
  // erased.
  model.text() += model.lines[static_cast<size_t>(model.line)].second;
  model.lines.erase(model.lines.begin() + model.line);
}

// Reorders the texts and leaves the identities in place, so block and positions keep their line
// numbers as they do in the buffer. It covers the ascending, case-sensitive sort that applyRandom
// asks for.
void modelSort(Model& model) {
  if (model.kind == BlockKind::none) return;
  int32_t a = model.numberOf(model.anchor.id), e = model.numberOf(model.end.id);
  std::vector<std::string> texts;
  for (int32_t n = std::min(a, e); n <= std::max(a, e); ++n) texts.push_back(model.lines[static_cast<size_t>(n - 1)].second);
  std::stable_sort(texts.begin(), texts.end(), [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
  });
  for (int32_t n = std::min(a, e), i = 0; n <= std::max(a, e); ++n, ++i)
    model.lines[static_cast<size_t>(n - 1)].second = texts[static_cast<size_t>(i)];
}

// Puts the state into one string, so a single comparison covers text, cursor, block and positions.
// The block's places are printed even without a block, so unmark's reset to 1:1 is compared too.
std::string describe(const TextBuffer& b) {
  auto place = [](const TextPlace& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); };
  std::string text = "cursor " + place(b.cursor);
  text += b.block.kind != BlockKind::none ? " block 1 " : " block 0 ";
  text += place(b.block.anchor) + "-" + place(b.block.end) + " positions";
  for (const TextPlace& p : b.positions) {
    text.push_back(' ');
    text += place(p);
  }
  text.push_back('\n');
  return text + bufferText(b);
}

// The model's state written as describe() writes the buffer's.
std::string describe(const Model& model) {
  // Goes through a real buffer so that both sides share one formatter. loadText comes first
  // because it resets the cursor, block and positions that are set below.
  TextBuffer b;
  std::string text;
  for (const auto& line : model.lines) text += line.second + "\n";
  loadText(b, text);
  b.cursor = TextPlace{model.line, model.column};
  if (model.kind != BlockKind::none)
    b.block = Block{model.kind, TextPlace{model.numberOf(model.anchor.id), model.anchor.column},
                    TextPlace{model.numberOf(model.end.id), model.end.column}};
  for (const ModelPlace& p : model.positions) b.positions.push_back(TextPlace{model.numberOf(p.id), p.column});
  return describe(b);
}

// None of the texts holds a line end, so a model line stays one line when describe reloads it.
std::string randomText(std::mt19937& random) {
  static const char* kTexts[] = {"", "a", "b", "zz", "abc", "  x", "Q", "mid dle"};
  return kTexts[random() % std::size(kTexts)];
}

// One random command on both; returns its name for the failure message.
std::string applyRandom(std::mt19937& random, TextBuffer& b, Model& model) {
  int32_t count = static_cast<int32_t>(model.lines.size());
  int32_t line = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(count + 1));  // sometimes past the end
  // Columns up to 6 can lie past the end of these short lines, which exercises blank filling and
  // refused deletions.
  int32_t column = 1 + static_cast<int32_t>(random() % 6);
  std::string text = randomText(random);
  switch (random() % 15) {
    case 0: insertLine(b, text); modelNewLine(model, model.line, text); return "InsertLine(" + text + ")";
    case 1: addLine(b, text); modelNewLine(model, model.line + 1, text); return "AddLine(" + text + ")";
    case 2: case 3: deleteLine(b); modelDeleteLine(model); return "DelLine";
    case 4: {
      insertText(b, text);
      std::string& t = model.text();
      size_t at = static_cast<size_t>(model.column - 1);
      if (t.size() < at) t.resize(at, ' ');
      t.insert(at, text);
      modelShift(model, model.column, 0, static_cast<int32_t>(text.size()));
      model.column += static_cast<int32_t>(text.size());
      return "InsertText(" + text + ")";
    }
    case 5: {
      int32_t n = 1 + static_cast<int32_t>(random() % 3);
      deleteChars(b, n);
      size_t at = static_cast<size_t>(model.column - 1);
      std::string& t = model.text();
      // Mirrors the refusal in deleteChars: past the end of the line neither side changes.
      if (at < t.size()) {
        int32_t cut = static_cast<int32_t>(std::min(t.size() - at, static_cast<size_t>(n)));
        t.erase(at, static_cast<size_t>(cut));
        modelShift(model, model.column, cut, 0);
      }
      return "DelChar x" + std::to_string(n);
    }
    case 6: case 7:
      if (gotoLine(b, line)) model.line = line;
      return "GotoLine(" + std::to_string(line) + ")";
    case 8: gotoColumn(b, column); model.column = column; return "GotoColumn(" + std::to_string(column) + ")";
    case 9: {
      int32_t other = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(count));
      markLines(b, other, b.cursor.line);
      model.kind = BlockKind::lines;
      model.anchor = ModelPlace{model.idAt(other), 1};
      model.end = ModelPlace{model.idAt(model.line), 1};
      return "MarkLine(" + std::to_string(other) + ", cursor)";
    }
    case 10: {
      markCharacter(b);
      ModelPlace here{model.idAt(model.line), model.column};
      // The anchor stays put while a character block is extended; a line block or no block starts
      // a new one here.
      if (model.kind != BlockKind::characters) model.anchor = here;
      model.kind = BlockKind::characters;
      model.end = here;
      return "MarkChar";
    }
    case 11: sortBlockLines(b, false, false); modelSort(model); return "Sort";
    case 12: splitLine(b); modelSplit(model); return "SplitLine";
    case 13: joinLine(b); modelJoin(model); return "JoinLine";
    default:
      if (random() % 2 == 0) {
        pushPosition(b);
        model.positions.push_back(ModelPlace{model.idAt(model.line), model.column});
        return "PushPosition";
      }
      popPosition(b);
      // The identity is still present, because modelDeleteLine and modelJoin re-pin positions
      // before a line goes.
      if (!model.positions.empty()) {
        model.line = model.numberOf(model.positions.back().id);
        model.column = model.positions.back().column;
        model.positions.pop_back();
      }
      return "PopPosition";
  }
}

// Runs buffer and model from the same empty start and compares them after every step, so a failure
// names the first command that parted them. The sequence number is the seed, so a reported
// sequence can be repeated with the same commands.
TEST(TextBufferProperty, RandomEditsMatchTheModel) {
  const char* count = std::getenv("ORC_PROPERTY_SEQUENCES");
  int sequences = count != nullptr ? std::atoi(count) : kDefaultSequences;
  for (int sequence = 0; sequence < sequences; ++sequence) {
    std::mt19937 random(static_cast<uint32_t>(sequence));
    TextBuffer b;
    loadText(b, "");
    Model model;
    std::string history;
    for (int stepIndex = 0; stepIndex < kStepsPerSequence; ++stepIndex) {
      std::string before = describe(b);
      history += applyRandom(random, b, model) + "; ";
      // Counted afresh because textBytes is maintained by differences and describe does not show
      // it.
      size_t bytes = 0;
      for (int32_t n = 1; n <= lineTotal(b); ++n) bytes += lineOf(b, n).size();
      ASSERT_EQ(b.textBytes, bytes) << "sequence " << sequence << ": " << history;
      ASSERT_EQ(describe(b), describe(model)) << "sequence " << sequence << ": " << history << "\nbefore the last:\n"
                                              << before;
      if (b.block.kind != BlockKind::none) {
        ASSERT_GE(blockFirstLine(b), 1) << history;
        ASSERT_LE(blockLastLine(b), lineTotal(b)) << history;
      }
    }
  }
}

// The tree keeps its lines in order through many inserts and deletes at
// scattered places, as a vector would.
TEST(LineStore, ScatteredInsertsAndDeletesKeepTheOrder) {
  LineStore store;
  std::vector<std::string> expected;
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) {
    size_t at = random() % (expected.size() + 1);
    // About two steps in three insert, so the store grows to roughly 1,700 lines over the 5000
    // steps. An insert may go behind the last line, but an erase needs an existing index, hence
    // the clamp in the other branch.
    if (expected.empty() || random() % 3 != 0) {
      insertLineAt(store, at, std::to_string(i));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), std::to_string(i));
    } else {
      at = std::min(at, expected.size() - 1);
      eraseLineAt(store, at);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  ASSERT_EQ(lineCount(store), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(lineAt(store, i), expected[i]) << i;
}

}  // namespace
}  // namespace orc
