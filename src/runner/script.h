#pragma once
// The script of a run: what the user would type at the editor's prompts
// and keys, in order. A prompt (Ask and its kin, YesNo, the questions of
// Replace) takes the next item as its answer; GetKey takes the next key.
#include <cstdint>
#include <string>

namespace orc {

struct ScriptItem {
  bool isKey = false;
  uint16_t key = 0;   // the key's code, for a key
  std::string text;   // the answer typed, or the key as written ("<Escape>")
};

}  // namespace orc
