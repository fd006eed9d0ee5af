#pragma once
// The word lists of the editor support files (Vim, Emacs, VS Code), written
// from the compiler's own tables so that an editor colours exactly the words
// the compiler knows. `wordlists vim|emacs|vscode` prints one file; a test
// checks that the files committed under editors/ are its current output.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lex/lexer.h"
#include "parse/preprocessor.h"
#include "symbols/builtin_tables.h"
#include "symbols/predefined.h"

namespace orc::wordlists {

using Words = std::vector<std::string>;

// The prefix a named key accepts, as key_names.def writes it.
enum KeyPrefix { kNoPrefix, kAllowGrey, kAllowKeyPad };

struct KeyWord {
  std::string_view name;
  int prefixes;
};

inline constexpr std::string_view kKeyModifiers[] = {
#define KEY_MODIFIER(index, name) name,
#define KEY_FIRST(number, name, prefixes)
#define KEY_SECOND(number, name, prefixes)
#include "lex/key_names.def"
#undef KEY_MODIFIER
#undef KEY_FIRST
#undef KEY_SECOND
};

inline constexpr KeyWord kKeyWords[] = {
#define KEY_MODIFIER(index, name)
#define KEY_FIRST(number, name, prefixes) {name, prefixes},
#define KEY_SECOND(number, name, prefixes) {name, prefixes},
#include "lex/key_names.def"
#undef KEY_MODIFIER
#undef KEY_FIRST
#undef KEY_SECOND
};

inline bool sameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

inline bool containsNoCase(const Words& words, std::string_view word) {
  return std::any_of(words.begin(), words.end(), [word](const std::string& w) { return sameNoCase(w, word); });
}

// The 66 keywords, in table order.
inline Words keywordWords() {
  Words words;
  for (const Keyword& keyword : kKeywords) words.emplace_back(keyword.spelling);
  return words;
}

// The built-in commands a macro calls by name: the second record of a pair
// ("Name+", isAutoLoaded2) is no name of its own, and a keyword spelled like
// a command (Str, ChrSet, KeyName) stays a keyword.
inline Words commandWords() {
  Words keywords = keywordWords();
  Words words;
  for (const BuiltinCommand& command : builtinCommands()) {
    std::string_view name = command.name;
    if (name.back() == '+' || name == "isAutoLoaded2" || containsNoCase(keywords, name)) continue;
    words.emplace_back(name);
  }
  return words;
}

// The configuration variables; one spelled like a command is listed there.
inline Words settingWords() {
  Words commands = commandWords();
  Words words;
  for (const ConfigVariable& variable : configVariables())
    if (!containsNoCase(commands, variable.name)) words.emplace_back(variable.name);
  return words;
}

// The constants every compile starts with that are written as plain names
// (True, MaxInt, WIN32, ...); the `_NAME_` ones are matched by their form.
inline Words constantWords() {
  Words words;
  for (const PredefinedSymbol& symbol : kPredefinedSymbols)
    if (symbol.name.front() != '_') words.emplace_back(symbol.name);
  return words;
}

inline Words directiveWords() { return Words(std::begin(kDirectiveNames), std::end(kDirectiveNames)); }

inline Words modifierWords() { return Words(std::begin(kKeyModifiers), std::end(kKeyModifiers)); }

// The named keys of more than one character (a one-character entry is a
// character key, reached only with its prefix), with `prefix` allowed.
inline Words keyNameWords(int prefix) {
  Words words;
  for (const KeyWord& key : kKeyWords)
    if (!key.name.empty() && (prefix == kNoPrefix ? key.name.size() > 1 : key.prefixes == prefix))
      words.emplace_back(key.name);
  return words;
}

// Longest first, so that an alternation tries `CtrlAltShift` before `Ctrl`.
inline Words longestFirst(Words words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return words;
}

// `words` joined by `separator`, each passed through `quote`.
template <typename Quote>
std::string joined(const Words& words, std::string_view separator, Quote quote) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += separator;
    text += quote(word);
  }
  return text;
}

// A regular-expression alternation of the words, with `special` characters
// escaped by a backslash.
inline std::string alternation(const Words& words, std::string_view separator, std::string_view special) {
  return joined(longestFirst(words), separator, [special](const std::string& word) {
    std::string out;
    for (char ch : word) {
      if (special.find(ch) != std::string_view::npos) out += '\\';
      out += ch;
    }
    return out;
  });
}

// How a regular-expression language writes the pieces of a key literal's
// pattern.
struct RegexDialect {
  std::string_view group;     // opens a group that captures nothing
  std::string_view close;     // closes it
  std::string_view bar;       // separates alternatives
  std::string_view blanks;    // one or more blanks or tabs
  std::string_view optional;  // after a group: it may be left out
  std::string_view special;   // the characters a backslash escapes
  std::string_view digitWord; // a key given as a number
  std::string_view otherChar; // a character key
};

// The pattern of a key literal from the key names: `<`, an optional
// modifier word and blanks, then a named key (with the prefix it accepts), a
// number or one character, then `>`.
inline std::string keyLiteralPattern(const RegexDialect& d) {
  std::string bar(d.bar);
  std::string g(d.group);
  std::string c(d.close);
  std::string modifier = g + alternation(modifierWords(), bar, d.special) + c + std::string(d.blanks);
  std::string grey = "Grey" + g + alternation(keyNameWords(kAllowGrey), bar, d.special) + c;
  std::string keyPad = "KeyPad" + g + alternation(keyNameWords(kAllowKeyPad), bar, d.special) + c;
  std::string named = alternation(keyNameWords(kNoPrefix), bar, d.special);
  return "<" + g + modifier + c + std::string(d.optional) + g + grey + bar + keyPad + bar + named + bar +
         std::string(d.digitWord) + bar + std::string(d.otherChar) + c + ">";
}

// `words` as lines that begin with `head` and hold at most about 100
// characters.
inline std::string wrappedLines(const Words& words, std::string_view head) {
  std::string text;
  std::string line(head);
  for (const std::string& word : words) {
    if (line.size() + 1 + word.size() > 100 && line.size() > head.size()) {
      text += line + "\n";
      line = std::string(head);
    }
    line += " " + word;
  }
  return text + line + "\n";
}

inline constexpr std::string_view kGeneratedNote =
    "Generated by wordlists from the compiler's tables (src/lex/*.def, src/symbols/*.def);\n"
    "regenerate with `cmake --build --preset debug --target editor_words` instead of editing.";

// The comment lines of the note for a language whose comments start with
// `mark`.
inline std::string noteLines(std::string_view mark) {
  std::string text;
  std::string_view note = kGeneratedNote;
  for (size_t start = 0; start < note.size();) {
    size_t end = note.find('\n', start);
    if (end == std::string_view::npos) end = note.size();
    text += std::string(mark) + " " + std::string(note.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return text;
}

// editors/vim/autoload/ormal/words.vim, which syntax/ormal.vim sources.
inline std::string vimWords() {
  RegexDialect vim{"\\%(", "\\)", "\\|", "\\s\\+", "\\=", "*.~[]\\/", "\\d\\w*", "[^ \\t>]"};
  std::string text = noteLines("\"");
  text += "syn case ignore\n";
  text += wrappedLines(keywordWords(), "syn keyword ormalKeyword");
  text += wrappedLines(commandWords(), "syn keyword ormalCommand");
  text += wrappedLines(settingWords(), "syn keyword ormalSetting");
  text += wrappedLines(constantWords(), "syn keyword ormalConstant");
  text += "syn match ormalDirective \"#" + std::string(vim.group) + alternation(directiveWords(), vim.bar, "") + std::string(vim.close) + "\\>\"\n";
  text += "syn match ormalKey \"" + keyLiteralPattern(vim) + "\"\n";
  return text;
}

// An Emacs Lisp string literal.
inline std::string lispString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

inline std::string lispList(std::string_view name, const Words& words, std::string_view doc) {
  std::string text = "(defconst " + std::string(name) + "\n  '(";
  size_t column = 4;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string item = lispString(words[i]);
    if (i > 0 && column + 1 + item.size() > 100) {
      text += "\n    ";
      column = 4;
    } else if (i > 0) {
      text += " ";
      ++column;
    }
    text += item;
    column += item.size();
  }
  return text + ")\n  " + lispString(doc) + ")\n\n";
}

// editors/emacs/ormal-words.el, which ormal-mode.el requires.
inline std::string emacsWords() {
  std::string text = ";;; ormal-words.el --- the words of Ormal -*- lexical-binding: t -*-\n\n";
  text += noteLines(";;");
  text += "\n;;; Code:\n\n";
  text += lispList("ormal-words-keywords", keywordWords(), "The keywords.");
  text += lispList("ormal-words-commands", commandWords(), "The built-in commands.");
  text += lispList("ormal-words-settings", settingWords(), "The configuration variables.");
  text += lispList("ormal-words-constants", constantWords(), "The predefined constants written as names.");
  text += lispList("ormal-words-directives", directiveWords(), "The directive names, written after `#'.");
  text += lispList("ormal-words-key-modifiers", modifierWords(), "The modifier words of key literals.");
  text += lispList("ormal-words-key-names", keyNameWords(kNoPrefix), "The named keys.");
  text += lispList("ormal-words-grey-keys", keyNameWords(kAllowGrey), "The keys that take the prefix Grey.");
  text += lispList("ormal-words-keypad-keys", keyNameWords(kAllowKeyPad), "The keys that take the prefix KeyPad.");
  text += "(provide 'ormal-words)\n\n;;; ormal-words.el ends here\n";
  return text;
}

// A JSON string literal (the words and patterns are plain ASCII).
inline std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

inline std::string textMateRule(std::string_view key, std::string_view scope, std::string_view pattern, bool last) {
  return "    " + jsonString(key) + ": {\n      \"name\": " + jsonString(scope) + ",\n      \"match\": " +
         jsonString(pattern) + "\n    }" + (last ? "\n" : ",\n");
}

// editors/vscode/syntaxes/ormal-words.tmLanguage.json: a grammar of its own
// scope whose repository rules the Ormal grammar includes.
inline std::string textMateWords() {
  RegexDialect onig{"(?:", ")", "|", "[ \\t]+", "?", "*+.?()[]{}|^$\\/", "\\d\\w*", "[^ \\t>]"};
  auto words = [](const Words& list) { return "(?i)\\b(?:" + alternation(list, "|", "") + ")\\b"; };
  std::string text = "{\n  \"$comment\": " + jsonString(std::string(kGeneratedNote)) + ",\n";
  text += "  \"scopeName\": \"source.ormal.words\",\n  \"patterns\": [],\n  \"repository\": {\n";
  text += textMateRule("keywords", "keyword.control.ormal", words(keywordWords()), false);
  text += textMateRule("commands", "support.function.builtin.ormal", words(commandWords()), false);
  text += textMateRule("settings", "variable.language.setting.ormal", words(settingWords()), false);
  text += textMateRule("constants", "constant.language.ormal", words(constantWords()), false);
  text += textMateRule("directives", "keyword.control.directive.ormal",
                       "(?i)#(?:" + alternation(directiveWords(), "|", "") + ")\\b", false);
  text += textMateRule("keys", "constant.character.key.ormal", "(?i)" + keyLiteralPattern(onig), true);
  return text + "  }\n}\n";
}

}  // namespace orc::wordlists
