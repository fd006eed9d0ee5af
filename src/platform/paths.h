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
// `path` (absolute) relative to `directory` when it lies inside it, else
// `path` itself.
std::string relativePath(std::string_view path, std::string_view directory);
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
// Lower- and upper-casing of one byte in the editor's character set: ASCII
// letters and the accented letters of the Western code page. Names are
// compared through these on every lookup, so they are table look-ups.
struct CaseTables {
  unsigned char lower[256];
  unsigned char upper[256];
};

constexpr CaseTables makeCaseTables() {
  CaseTables t{};
  for (int i = 0; i < 256; ++i) t.lower[i] = t.upper[i] = static_cast<unsigned char>(i);
  for (int i = 'A'; i <= 'Z'; ++i) t.lower[i] = static_cast<unsigned char>(i + 32);
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t.lower[i] = static_cast<unsigned char>(i + 32);
  t.lower[0x8A] = 0x9A;
  t.lower[0x8C] = 0x9C;
  t.lower[0x8E] = 0x9E;
  t.lower[0x9F] = 0xFF;
  for (int i = 0; i < 256; ++i)
    if (t.lower[i] != i) t.upper[t.lower[i]] = static_cast<unsigned char>(i);
  return t;
}

inline constexpr CaseTables kCaseTables = makeCaseTables();

inline unsigned char lowerAnsi(unsigned char ch) { return kCaseTables.lower[ch]; }
inline unsigned char upperAnsi(unsigned char ch) { return kCaseTables.upper[ch]; }

}  // namespace orc
