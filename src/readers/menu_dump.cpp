/*
 * Decodes one menu record from a macro's code into readable lines and gathers the code positions
 * it refers to. listMenuRecord reads the head and the key arrays, then passes the same
 * RecordReader to listItem for each item, so an optional field has to be consumed exactly when its
 * flag is set or everything behind it shifts. An overrun makes the reader yield zeros and empty
 * texts from then on, and is reported once, at the end, in the listing's error.
 */
#include "readers/menu_dump.h"

#include <cstdio>

#include "format/config_image.h"
#include "format/key_table_layout.h"
#include "format/menu_layout.h"

namespace orc {
namespace {

// A reader that refuses to run past the code.
struct RecordReader {
  std::span<const uint8_t> code;
  size_t at = 0;
  bool failed = false;

  // Failure is sticky: after one refused read even a request for 0 bytes is refused, and `at`
  // stops moving. The subtraction may wrap when `at` lies past the end, which the second
  // comparison catches.
  bool has(size_t count) {
    if (!failed && code.size() - at >= count && at <= code.size()) return true;
    failed = true;
    return false;
  }
  uint32_t u8() { return has(1) ? code[at++] : 0; }
  // Sign-extends, so the word 0xFFFF comes back as -1. Callers that want a code position cast the
  // result back to 16 bits.
  int32_t i16() {
    if (!has(2)) return 0;
    at += 2;
    return static_cast<int16_t>(fieldU16(code, at - 2));
  }
  uint32_t u32() {
    if (!has(4)) return 0;
    at += 4;
    return static_cast<uint32_t>(fieldI32(code, at - 4));
  }
  std::string text() {
    // The length byte is consumed even if the characters behind it are cut off.
    size_t length = u8();
    if (!has(length)) return {};
    at += length;
    return std::string(code.begin() + static_cast<std::ptrdiff_t>(at - length),
                       code.begin() + static_cast<std::ptrdiff_t>(at));
  }
};

std::string hexValue(uint32_t value, int digits) {
  char text[16];
  // The digits are a minimum, not a limit; a 32-bit value takes 8 at most, which fits the buffer
  // with its prefix.
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up are escaped with two digits: 0x1B becomes \x1B and 0xE9
  // becomes \xE9.
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\') {
      out += static_cast<char>(ch);
    } else if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else {
      out += "\\x" + hexValue(ch, 2).substr(2);
    }
  }
  return out + "\"";
}

// A key name appended by the finishing pass, up to its zero byte.
std::string keyNameAt(std::span<const uint8_t> code, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= code.size()) return "outside the code";
  std::string name;
  // A name without a zero byte ends with the code.
  for (size_t i = static_cast<size_t>(position); i < code.size() && code[i] != 0; ++i)
    name += static_cast<char>(code[i]);
  return quotedText(name);
}

// A binding value: a built-in command, or code to run.
std::string commandText(MenuListing& m, int32_t value, const std::string& label, std::string (*builtin)(int32_t)) {
  // Undoes the sign extension of i16 before comparing. A value of kCodeBindingBase + 0x20 is
  // listed as code 0x0020, and the body is recorded under the item's label.
  uint32_t position = static_cast<uint16_t>(value);
  if (position < static_cast<uint32_t>(kCodeBindingBase)) return "built-in " + builtin(static_cast<int32_t>(position));
  m.bodies.push_back({position - kCodeBindingBase, label});
  return "code " + hexValue(position - kCodeBindingBase, 4);
}

void listItem(MenuListing& m, RecordReader& r, size_t index, uint8_t flagsB, std::string (*builtin)(int32_t)) {
  std::string label = "menu " + m.name + " item " + std::to_string(index);
  uint32_t flags = r.u32();
  std::string line = "    " + std::to_string(index) + "  flags " + hexValue(flags, 8);
  if ((flags & kItemFlagsComputed) != 0) {
    // The cast restores positions in the upper half: the word 0x9000 is read as -28672 and becomes
    // 0x9000 again.
    uint32_t body = static_cast<uint16_t>(r.i16());
    m.bodies.push_back({body, label + " flags"});
    line += " computed at " + hexValue(body, 4);
  }
  uint32_t hotkey = r.u8();
  std::string text = r.text();
  line += "  " + quotedText(text);
  if (hotkey != 0) line += " hotkey at " + std::to_string(hotkey);
  if ((flags & kItemHasHelp) != 0) line += "  help " + quotedText(r.text());
  if ((flags & kItemHasValue) != 0) {
    uint32_t body = static_cast<uint16_t>(r.i16());
    // The width is a signed byte: 0xF6 gives -10.
    int32_t width = static_cast<int8_t>(r.u8());
    m.bodies.push_back({body, label + " value"});
    line += std::string("  ") + ((flags & kItemValueIsInteger) != 0 ? "integer" : "string") + " value at " +
            hexValue(body, 4) + " width " + std::to_string(width);
  }
  if ((flags & kItemHasCommand) != 0) {
    line += "  " + commandText(m, r.i16(), label, builtin);
    // Whether a key word follows the command depends on the menu's flags B, not on the item's own
    // flags. It is present even for an item without a key, then holding -1.
    if ((flagsB & kMenuShowsKeys) != 0) {
      int32_t key = r.i16();
      if (key != -1) m.keyNames.push_back(static_cast<uint32_t>(key));
      line += key == -1 ? "  no key" : "  key " + keyNameAt(r.code, key);
    }
  }
  m.text += line + "\n";
}

}  // namespace

MenuListing listMenuRecord(std::span<const uint8_t> code, size_t at, std::string (*builtin)(int32_t)) {
  MenuListing m;
  RecordReader r{code, at};
  if (r.u8() != kMenuMarker) {
    m.error = "no menu record at " + hexValue(static_cast<uint32_t>(at), 4);
    return m;
  }
  // Declarators are evaluated from left to right, so this order is the byte order in the record.
  uint32_t flagsA = r.u8(), flagsB = r.u8(), count = r.u8(), width = r.u8(), history = r.u8();
  int32_t x = r.i16(), y = r.i16();
  m.name = r.text();
  std::string title = r.text();
  m.text += "  menu " + m.name + " at " + hexValue(static_cast<uint32_t>(at), 4) + "\n";
  m.text += "    flags A " + hexValue(flagsA, 2) + "  flags B " + hexValue(flagsB, 2) + "  count " +
            std::to_string(count) + "  width " + std::to_string(width) + "  history " + std::to_string(history) +
            "  x " + std::to_string(x) + "  y " + std::to_string(y) + "\n";
  m.text += "    title " + quotedText(title) + "\n";
  bool isMenuBar = (flagsA & kMenuIsBar) != 0;
  std::string hotkeys;
  // A menu bar carries a second array of `count` keys, which must be read even though it is only
  // listed.
  for (size_t array = 0; array < (isMenuBar ? 2u : 1u); ++array) {
    std::string keys;
    for (size_t i = 0; i < count; ++i) keys += static_cast<char>(r.u8());
    m.text += std::string(array == 0 ? "    hotkeys " : "    upper   ") + quotedText(keys) + "\n";
  }
  if ((flagsA & kMenuHistoryComputed) != 0) {
    uint32_t body = static_cast<uint16_t>(r.i16());
    m.bodies.push_back({body, "menu " + m.name + " history"});
    m.text += "    history computed at " + hexValue(body, 4) + "\n";
  }
  // Items are numbered from 1. The loop ends after the item that overran, whose line is still
  // listed with zeros for what could not be read.
  for (size_t i = 1; i <= count && !r.failed; ++i) listItem(m, r, i, static_cast<uint8_t>(flagsB), builtin);
  if (r.failed) m.error = "the menu record at " + hexValue(static_cast<uint32_t>(at), 4) + " runs past the code";
  m.end = r.at;
  return m;
}

}  // namespace orc
