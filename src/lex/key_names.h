#pragma once
// Key literals: the text between '<' and '>' becomes a 16-bit key code, and a
// key code becomes a name again, for messages and for the key texts that
// menus and key tables show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orc {

struct LexState;

// A key code: the low byte is the character of a character key, or the
// number of a named key; the bits above it say which modifiers are held and
// what kind of key it is.
inline constexpr uint16_t kKeyShift = 0x0100;
inline constexpr uint16_t kKeyCtrl = 0x0200;
inline constexpr uint16_t kKeyAlt = 0x0400;
inline constexpr uint16_t kKeyModifiers = 0x0700;  // / 0x100: the modifier index 1..7
inline constexpr uint16_t kKeyNamed = 0x1000;
inline constexpr uint16_t kKeyPad = 0x2000;
inline constexpr uint16_t kKeyGrey = 0x8000;
inline constexpr uint16_t kNoKey = 0xFFFF;
// The named key whose assignment binds a status-line text instead of code.
inline constexpr uint16_t kKeyHelpLine = kKeyNamed | 14;

// Status bits of parseKeyName.
inline constexpr int kKeyInvalid = 0x100;        // the text is no key name
inline constexpr int kKeyNumber = 0x200;         // the key was given as a number
inline constexpr int kKeyReport = 0x400;         // report the text as unknown
inline constexpr int kKeyModifierFirst = 0x800;  // a modifier word came before the key word

struct KeyParse {
  uint16_t code = 0;
  int status = 0;        // kKey... bits
  size_t keyOffset = 0;  // where the key word starts in the text
};

// The first and second key of a key assignment; second is 0 for one key.
struct KeyList {
  uint16_t first = 0;
  uint16_t second = 0;
};

// Converts the text of a key literal ("Ctrl A", "GreyEnter", "0x0261").
// Words are separated by blanks or tabs: an optional modifier word, then the
// key word. An invalid text has kKeyInvalid, and kKeyReport unless it is empty.
KeyParse parseKeyName(std::string_view text);

// parseKeyName with its fall-backs: an invalid text that names a constant
// gives the constant's value; any other invalid text is reported (213) and
// fails. A key given by a number that has a name gets note 5 with that name.
// Messages are placed at the current token. Reads no token: the caller reads
// past the key literal, whether it was valid or not.
bool keyLiteralCode(LexState& c, std::string_view text, uint16_t& code);

// keyList -> keyLiteral [keyLiteral]   (on one line)
// Entered with the key literal that starts a key assignment current; leaves
// the first token after the keys current. Fails after an unknown key, or
// with 216 when a third key follows on the line.
bool readKeyList(LexState& c, KeyList& keys);

// Writes the name of `code` into `out` ("Ctrl A", "GreyEnter", "KeyPad5").
// Fails for a key without a name; `out` then holds "0x" and the code in
// hexadecimal.
bool keyName(uint16_t code, std::string& out);

// The text that a menu or key table shows for a key, or for the two-key
// sequence key1 key2 (key2 0 for one key). A modifier is written as one byte
// holding its index 1..7, which the editor expands into the modifier's name
// and a blank; the result is the length of the text as the editor shows it.
// A key without a name gives the empty text and 0.
int keyDisplayText(std::string& out, uint16_t key1, uint16_t key2);

}  // namespace orc
