#include "output/dependency_file.h"

#include <algorithm>

#include "compiler.h"
#include "io/work_files.h"
#include "platform/paths.h"

namespace orc {
namespace {

// The prerequisites per line after the first: short lines stay readable.
constexpr size_t kWordsPerLine = 4;

// `path` relative to the current folder when it lies inside it.
std::string relativeToCurrent(Compiler& c, const std::string& path) {
  return relativePath(makeFullPath(path, c.platform.currentDirectory()), c.platform.currentDirectory());
}

// The source and the included files, each once.
std::vector<std::string> prerequisitesOf(Compiler& c) {
  std::vector<std::string> paths;
  auto add = [&](const std::string& path) {
    std::string relative = relativeToCurrent(c, path);
    if (std::find(paths.begin(), paths.end(), relative) == paths.end()) paths.push_back(std::move(relative));
  };
  for (const IncludedFile& file : c.reader.includedFiles) add(file.path);
  return paths;
}

}  // namespace

std::string makeWord(std::string_view path) {
  std::string word;
  size_t backslashes = 0;
  for (char ch : path) {
    if (ch == ' ' || ch == '\t') {
      word.append(backslashes, '\\');  // doubled: the backslashes stay themselves
      word += '\\';
    } else if (ch == '$') {
      word += '$';
    } else if (ch == '#') {
      word += '\\';
    }
    backslashes = ch == '\\' ? backslashes + 1 : 0;
    word += ch;
  }
  return word;
}

std::string dependencyText(std::string_view target, const std::vector<std::string>& prerequisites) {
  std::string text = makeWord(target) + ":";
  for (size_t i = 0; i < prerequisites.size(); ++i) {
    if (i > 0 && i % kWordsPerLine == 0) text += " \\\n";
    text += ' ' + makeWord(prerequisites[i]);
  }
  text += '\n';
  // Every file but the source gets an empty rule of its own.
  for (size_t i = 1; i < prerequisites.size(); ++i) text += makeWord(prerequisites[i]) + ":\n";
  return text;
}

void completeDependencyName(Compiler& c) {
  FileNames& n = c.names;
  if (!n.makeDepfile || c.options.burnIn) return;
  completeFileName(c, n.depfileName, n.outputName, ".d", false, NameUse::write);
}

void writeDependencyFile(Compiler& c) {
  FileNames& n = c.names;
  if (!n.makeDepfile || c.options.burnIn || c.diag.errorCount > 0 || c.diag.exitSeverity >= 2) return;
  std::string text = dependencyText(relativeToCurrent(c, n.outputName), prerequisitesOf(c));
  int slot = beginOutput(c, n.depfileName, Msg::ErrorCreatingFile);
  if (slot < 0) return;
  if (writeFile(c, slot, reinterpret_cast<const uint8_t*>(text.data()), text.size())) commitOutput(c, slot);
  if (c.files.fileTop == slot) --c.files.fileTop;
}

}  // namespace orc
