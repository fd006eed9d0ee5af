#pragma once
// The message lines of what a run printed: notes, warnings and errors, in
// order, without the banner, progress lines or source echoes between them.
#include <sstream>
#include <string>
#include <vector>

namespace orc {

// Each message line of `console`; withNotes false leaves the notes out.
inline std::vector<std::string> messageLines(const std::string& console, bool withNotes = true) {
  std::vector<std::string> lines;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);)
    if ((withNotes && line.rfind("Note", 0) == 0) || line.rfind("Warning", 0) == 0 || line.rfind("Error", 0) == 0)
      lines.push_back(line);
  return lines;
}

// The message lines of `console` as one text, each ending in a line feed.
inline std::string messageText(const std::string& console) {
  std::string text;
  for (const std::string& line : messageLines(console)) text += line + "\n";
  return text;
}

}  // namespace orc
