#pragma once
// Path arithmetic on names written for either kind of separator. Sources
// written elsewhere say "inc\keys.s"; '/' and '\' are both separators here.
#include <string>
#include <string_view>

namespace orc {

inline bool isSeparator(char ch) { return ch == '/' || ch == '\\'; }

// Position just past the last separator (0 when there is none).
size_t fileNamePos(std::string_view path);
// Position of the extension's '.' in the file-name part, or npos.
size_t extensionPos(std::string_view path);
// The file-name part with its extension.
std::string_view fileNamePart(std::string_view path);
// Turns `name` into an absolute, normalised path with '/' separators,
// relative names taken from `currentDirectory`.
std::string makeFullPath(std::string_view name, std::string_view currentDirectory);
// Case-blind comparison in the character set of the sources (ANSI letters).
bool equalsNoCase(std::string_view a, std::string_view b);
// Case-blind match of `name` against a pattern with '*' and '?'.
bool wildcardMatch(std::string_view pattern, std::string_view name);
inline bool hasWildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}
// Case mapping of ASCII letters only: the editor's own tables, key words and
// hashed names know no accented letters.
constexpr bool isAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
constexpr char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
constexpr char upperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
// Lower-casing of one byte in the editor's character set: ASCII letters and
// the accented letters of the Western code page.
unsigned char lowerAnsi(unsigned char ch);
unsigned char upperAnsi(unsigned char ch);

}  // namespace orc
