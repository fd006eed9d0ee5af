#include "lex/key_names.h"

#include <array>

#include "lex/lex_state.h"
#include "diag/format.h"
#include "diag/messages.h"
#include "lex/lexer.h"
#include "lex/numbers.h"
#include "platform/paths.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

// Prefix bits of a named key: which prefix word it accepts. Shifted into the
// high byte they are the key code's grey and keypad bits.
constexpr uint8_t kAllowGrey = 0x80;
constexpr uint8_t kAllowKeyPad = 0x20;

struct NamedKey {
  int number;
  std::string_view name;  // empty: an unused number
  uint8_t prefixes;
};

constexpr std::string_view kModifierNames[] = {
    "",
#define KEY_MODIFIER(index, name) name,
#define KEY_FIRST(number, name, prefixes)
#define KEY_SECOND(number, name, prefixes)
#include "lex/key_names.def"
#undef KEY_MODIFIER
#undef KEY_FIRST
#undef KEY_SECOND
};

constexpr NamedKey kFirstTable[] = {
#define KEY_MODIFIER(index, name)
#define KEY_FIRST(number, name, prefixes) {number, name, prefixes},
#define KEY_SECOND(number, name, prefixes)
#include "lex/key_names.def"
#undef KEY_MODIFIER
#undef KEY_FIRST
#undef KEY_SECOND
};

constexpr NamedKey kSecondTable[] = {
#define KEY_MODIFIER(index, name)
#define KEY_FIRST(number, name, prefixes)
#define KEY_SECOND(number, name, prefixes) {number, name, prefixes},
#include "lex/key_names.def"
#undef KEY_MODIFIER
#undef KEY_FIRST
#undef KEY_SECOND
};

constexpr int kFirstBase = 1;
constexpr int kSecondBase = 91;
constexpr int kShiftNumber = 16;
constexpr int kAltNumber = 18;
constexpr int kSpacebarNumber = 32;

// A key's number is its position in its table plus the table's base.
template <size_t N>
constexpr bool numberedFrom(const NamedKey (&table)[N], int base) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].number != base + static_cast<int>(i)) return false;
  return true;
}
static_assert(std::size(kModifierNames) == 8, "modifier indexes run from 0 to 7");
static_assert(std::size(kFirstTable) == 47 && numberedFrom(kFirstTable, kFirstBase));
static_assert(std::size(kSecondTable) == 55 && numberedFrom(kSecondTable, kSecondBase));
static_assert(kFirstTable[kSpacebarNumber - kFirstBase].name == "Spacebar");
static_assert(kFirstTable[kShiftNumber - kFirstBase].name == "Shift");
static_assert(kFirstTable[kAltNumber - kFirstBase].name == "Alt");
static_assert(kFirstTable[(kKeyHelpLine & 0xFF) - kFirstBase].name == "HelpLine");

// The US keyboard's pairs of unshifted and shifted characters.
constexpr std::string_view kShiftedPairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+\\|[{]};:'\",<.>/?";
static_assert(kShiftedPairs.size() % 2 == 0);

constexpr bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

constexpr uint16_t byteCode(char ch) { return static_cast<unsigned char>(ch); }

// The word at or after `from`; `start` receives where it begins (the text's
// length when there is no further word).
std::string_view wordAt(std::string_view text, size_t from, size_t& start) {
  while (from < text.size() && isBlank(text[from])) ++from;
  size_t end = from;
  while (end < text.size() && !isBlank(text[end])) ++end;
  start = from;
  return text.substr(from, end - from);
}

// The modifier index 1..7 of a modifier word; 0 for any other word.
int modifierIndex(std::string_view word) {
  for (size_t i = 1; i < std::size(kModifierNames); ++i)
    if (equalsNoCase(word, kModifierNames[i])) return static_cast<int>(i);
  return 0;
}

// The entry called `name` in the first table, else in the second; null when
// neither has it. An unused number's empty name matches nothing.
const NamedKey* findNamedKey(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const NamedKey& entry : kFirstTable)
    if (equalsNoCase(entry.name, name)) return &entry;
  for (const NamedKey& entry : kSecondTable)
    if (equalsNoCase(entry.name, name)) return &entry;
  return nullptr;
}

// The table entry of named key `number`; null outside both tables.
const NamedKey* namedKeyEntry(int number) {
  int first = number - kFirstBase;
  if (first >= 0 && first < static_cast<int>(std::size(kFirstTable))) return &kFirstTable[first];
  int second = number - kSecondBase;
  if (second >= 0 && second < static_cast<int>(std::size(kSecondTable))) return &kSecondTable[second];
  return nullptr;
}

// The code of a one-character key word under `modifiers`. With Ctrl or Alt the
// character is lower-cased; Shift alone turns a letter or a character of the
// US pairs into its shifted form, which then needs no Shift bit.
uint16_t characterCode(char ch, uint16_t modifiers) {
  if ((modifiers & (kKeyCtrl | kKeyAlt)) != 0) return modifiers | byteCode(lowerAscii(ch));
  if (modifiers == kKeyShift) {
    if (isAsciiLetter(ch)) return byteCode(upperAscii(ch));
    for (size_t i = 0; i < kShiftedPairs.size(); i += 2)
      if (kShiftedPairs[i] == ch) return byteCode(kShiftedPairs[i + 1]);
  }
  return modifiers | byteCode(ch);
}

// Removes a leading `prefix` word part (case-blind) from `word`.
bool takePrefix(std::string_view& word, std::string_view prefix) {
  if (word.size() < prefix.size() || !equalsNoCase(word.substr(0, prefix.size()), prefix)) return false;
  word.remove_prefix(prefix.size());
  return true;
}

// longKeyWord -> [Grey | KeyPad] tableName
// A written prefix must be one the entry accepts and adds its bit. An entry
// named by one character is that character key; Spacebar is the blank.
bool namedKeyCode(std::string_view word, uint16_t modifiers, uint16_t& code) {
  uint8_t prefix = takePrefix(word, "Grey") ? kAllowGrey : takePrefix(word, "KeyPad") ? kAllowKeyPad : 0;
  const NamedKey* entry = findNamedKey(word);
  if (entry == nullptr || (prefix != 0 && (entry->prefixes & prefix) == 0)) return false;
  if (entry->number == kSpacebarNumber) {
    code = characterCode(' ', modifiers);
    return true;
  }
  uint16_t high = modifiers | (prefix != 0 ? static_cast<uint16_t>(entry->prefixes << 8) : 0);
  if (entry->name.size() == 1) {
    code = high | byteCode(entry->name[0]);
  } else {
    code = high | kKeyNamed | static_cast<uint16_t>(entry->number);
  }
  return true;
}

// numberKey -> digit {character}   (at least two characters)
bool numberKeyCode(std::string_view word, KeyParse& result) {
  ParsedNumber number = parseNumber(word, 0);
  result.code = static_cast<uint16_t>(number.value);
  result.status |= kKeyNumber;
  return number.used == word.size();
}

// modifiedKey -> [modifier] keyWord
// A modifier word alone is its own key word: <Alt> is the named key Alt with
// the Alt bit. `word` and `start` move to the key word.
bool modifiedKeyCode(std::string_view text, std::string_view& word, size_t& start, KeyParse& result) {
  uint16_t modifiers = static_cast<uint16_t>(modifierIndex(word) << 8);
  size_t next = 0;
  std::string_view keyWord = wordAt(text, start + word.size(), next);
  if (modifiers != 0 && !keyWord.empty()) {
    word = keyWord;
    start = next;
    result.status |= kKeyModifierFirst;
  }
  result.keyOffset = start;
  if (word.size() == 1) {
    result.code = characterCode(word[0], modifiers);
    return true;
  }
  return namedKeyCode(word, modifiers, result.code);
}

// True for the codes of <Alt> and <Shift>, whose modifier bit is part of the
// key's own name.
constexpr bool isOwnModifierKey(uint16_t code) {
  return code == (kKeyAlt | kKeyNamed | kAltNumber) || code == (kKeyShift | kKeyNamed | kShiftNumber);
}

// The prefix word of a grey or keypad key: Grey for a character key or a
// named key that accepts it, else KeyPad with the keypad bit.
std::string_view prefixName(uint16_t code, const NamedKey* entry) {
  bool character = (code & kKeyNamed) == 0;
  if ((code & kKeyGrey) != 0 && (character || (entry != nullptr && (entry->prefixes & kAllowGrey) != 0)))
    return "Grey";
  if ((code & kKeyPad) != 0) return "KeyPad";
  return {};
}

// The table entry that names `code`: the blank is Spacebar, a named key has
// its number's entry; null for every other key.
const NamedKey* entryForCode(uint16_t code) {
  if ((code & kKeyNamed) != 0) return namedKeyEntry(code & 0xFF);
  if ((code & 0xFF) == ' ') return namedKeyEntry(kSpacebarNumber);
  return nullptr;
}

// One key's display text appended to `out`: the modifier index byte, then
// the name without modifiers, a one-character name in upper case. Returns the
// length as the editor shows it; 0, with `out` unchanged, for a nameless key.
int appendDisplayText(std::string& out, uint16_t key) {
  uint16_t modifiers = isOwnModifierKey(key) ? 0 : key & kKeyModifiers;
  std::string name;
  if (!keyName(static_cast<uint16_t>(key & ~modifiers), name)) return 0;
  if (name.size() == 1) name[0] = upperAscii(name[0]);
  int length = static_cast<int>(name.size());
  if (modifiers != 0) {
    std::string_view modifier = kModifierNames[modifiers >> 8];
    out += static_cast<char>(modifiers >> 8);
    length += static_cast<int>(modifier.size()) + 1;
  }
  out += name;
  return length;
}

// Ctrl and nothing else, with a letter.
constexpr bool isCtrlLetter(uint16_t key) {
  return (key & 0xFF00) == kKeyCtrl && isAsciiLetter(static_cast<char>(key & 0xFF));
}

// Message 213 for an unknown key, at the current token: after a modifier word
// it names the key word and the whole text.
void reportUnknownKey(LexState& c, std::string_view text, const KeyParse& parsed) {
  if ((parsed.status & kKeyModifierFirst) != 0) {
    size_t start = 0;
    std::string_view keyWord = wordAt(text, parsed.keyOffset, start);
    reportAtToken(c, Msg::UnknownKeyInText, {keyWord, text});
  } else {
    reportAtToken(c, Msg::UnknownKey, {text});
  }
}

// A constant (a `constant`, `#define` or -d name) whose value, in 16 bits,
// is written as a key: <MyKey>.
bool constantKeyCode(LexState& c, std::string_view text, uint16_t& code) {
  const Symbol* symbol = findSymbol(c, text);
  if (symbol == nullptr || symbol->kind != kKindVariable || (symbol->flags & kFlagBuiltIn) == 0) return false;
  code = static_cast<uint16_t>(symbol->aux);
  return true;
}

// Note 5 for a key given by its number when the key has a name.
void noteKeyName(LexState& c, std::string_view text, uint16_t code) {
  std::string name;
  if (!keyName(code, name)) return;
  reportAtToken(c, Msg::KeyNameKnown, {text, name});
}

}  // namespace

// keyLiteralText -> numberKey | modifiedKey   (nothing may follow the key word)
KeyParse parseKeyName(std::string_view text) {
  KeyParse result;
  size_t start = 0;
  std::string_view word = wordAt(text, 0, start);
  if (word.empty()) {
    result.status = kKeyInvalid;
    return result;
  }
  result.keyOffset = start;
  bool valid = word[0] >= '0' && word[0] <= '9' && word.size() > 1
                   ? numberKeyCode(word, result)
                   : modifiedKeyCode(text, word, start, result);
  size_t after = 0;
  if (!wordAt(text, start + word.size(), after).empty()) valid = false;
  if (!valid) result.status |= kKeyInvalid | kKeyReport;
  return result;
}

bool keyLiteralCode(LexState& c, std::string_view text, uint16_t& code) {
  KeyParse parsed = parseKeyName(text);
  if ((parsed.status & kKeyInvalid) != 0) {
    if (constantKeyCode(c, text, code)) return true;
    if ((parsed.status & kKeyReport) != 0) reportUnknownKey(c, text, parsed);
    return false;
  }
  code = parsed.code;
  if ((parsed.status & kKeyNumber) != 0) noteKeyName(c, text, code);
  return true;
}

// keyList -> keyLiteral [keyLiteral]   (on the line of the first)
// Every key literal of the line is read, and the token after them: a third
// key is reported once and it and any further ones are read past unconverted.
bool readKeyList(LexState& c, KeyList& keys) {
  keys = {};
  int line = c.token.line;
  bool valid = true;
  for (int count = 0;; ++count) {
    if (count == 2) {
      reportAtToken(c, Msg::TooManyKeys);
      valid = false;
    }
    readKeyLiteral(c);
    if (count < 2 && !keyLiteralCode(c, c.token.view(), count == 0 ? keys.first : keys.second)) valid = false;
    // A key literal after another on its line arrives as '<' or '<='.
    if (nextToken(c) != TK_LT && c.token.code != TK_LE) return valid;
    if (c.token.line != line) return valid;
  }
}

bool keyName(uint16_t code, std::string& out) {
  out.clear();
  if (isOwnModifierKey(code)) code &= ~kKeyModifiers;
  if ((code & kKeyModifiers) != 0) {
    out += kModifierNames[(code & kKeyModifiers) >> 8];
    out += ' ';
  }
  const NamedKey* entry = entryForCode(code);
  out += prefixName(code, entry);
  char low = static_cast<char>(code & 0xFF);
  if (entry != nullptr) {
    if (!entry->name.empty()) {
      out += entry->name;
      return true;
    }
  } else if ((code & 0xFF) > 31) {
    out += isAsciiLetter(low) && !out.empty() ? upperAscii(low) : low;
    return true;
  } else if ((code & 0xFF) == 0 && (code & kKeyNamed) != 0) {
    out += "Break";
    return true;
  }
  out = formatMessage("0x%lx", {static_cast<uint32_t>(code)});
  return false;
}

int keyDisplayText(std::string& out, uint16_t key1, uint16_t key2) {
  out.clear();
  int length = appendDisplayText(out, key1);
  if (length == 0 || key2 == 0) return length;
  out += ' ';
  int second = 0;
  if (isCtrlLetter(key1) && isCtrlLetter(key2)) {
    out += lowerAscii(static_cast<char>(key2 & 0xFF));
    second = 1;
  } else {
    second = appendDisplayText(out, key2);
  }
  if (second == 0) {
    out.clear();
    return 0;
  }
  return length + 1 + second;
}

}  // namespace orc
