#pragma once
// Menu records taken apart for the inspector: the head's fields, the title
// and one line per item (flags, hotkey, text, help, value display, command
// and key name), with the code positions of the bodies the record points
// at, so that the code listing can name them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orc {

struct MenuListing {
  std::string name;
  std::string text;     // the listing lines
  size_t end = 0;       // the record's end (before key names appended later)
  std::vector<std::pair<uint32_t, std::string>> bodies;  // position, label
  std::vector<uint32_t> keyNames;  // positions of the key-name texts
  std::string error;    // empty when the record holds together
};

// Lists the menu record at `at` of `code`; `builtin` names a command code.
MenuListing listMenuRecord(std::span<const uint8_t> code, size_t at, std::string (*builtin)(int32_t));

}  // namespace orc
