#include "platform/paths.h"

#include <vector>

namespace orc {

size_t fileNamePos(std::string_view path) {
  size_t pos = path.size();
  while (pos > 0 && !isSeparator(path[pos - 1])) --pos;
  return pos;
}

size_t extensionPos(std::string_view path) {
  size_t start = fileNamePos(path);
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string_view::npos;
  return dot;
}

std::string_view fileNamePart(std::string_view path) { return path.substr(fileNamePos(path)); }

namespace {

// True when `path` is already what makeFullPath makes of it: it starts with
// '/', uses no '\\', and has no empty, "." or ".." part; it ends in '/'
// only when `trailing` (the name named a directory by its last separator).
bool isFullPath(std::string_view path, bool trailing) {
  if (path.empty() || path[0] != '/') return false;
  if (path.size() == 1) return true;
  size_t start = 1;
  for (;;) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) return end == path.size() && trailing;
    if (part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

}  // namespace

// Splits at both separators, drops "." and empty parts and folds "..".
std::string makeFullPath(std::string_view name, std::string_view currentDirectory) {
  std::string joined;
  if (name.empty() || !isSeparator(name[0])) {
    joined.reserve(currentDirectory.size() + 1 + name.size());
    joined.assign(currentDirectory);
    joined += '/';
  }
  joined.append(name);
  // Most names need no folding: the joined text is the result.
  if (isFullPath(joined, !name.empty() && isSeparator(name.back()))) return joined;
  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    size_t cut = 0;
    while (cut < rest.size() && !isSeparator(rest[cut])) ++cut;
    std::string_view part = rest.substr(0, cut);
    rest.remove_prefix(cut < rest.size() ? cut + 1 : cut);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (std::string_view part : parts) {
    full += '/';
    full.append(part);
  }
  if (full.empty()) full.push_back('/');
  // A trailing separator names the directory itself; keep it visible.
  if (!name.empty() && isSeparator(name.back()) && full.back() != '/') full += '/';
  return full;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAnsi(static_cast<unsigned char>(a[i])) != lowerAnsi(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Iterative matcher with one back-tracking point per '*'.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || lowerAnsi(static_cast<unsigned char>(pattern[p])) ==
                                         lowerAnsi(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string relativePath(std::string_view path, std::string_view directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  if (directory.size() > 1 && path.size() > directory.size() + 1 && path.substr(0, directory.size()) == directory &&
      path[directory.size()] == '/')
    return std::string(path.substr(directory.size() + 1));
  return std::string(path);
}

}  // namespace orc
