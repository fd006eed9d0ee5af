// wordlists: prints one of the editors' generated word-list files to
// standard output: `wordlists vim`, `wordlists emacs` or `wordlists vscode`.
#include <cstdio>
#include <string_view>

#include "wordlists/word_lists.h"

int main(int argc, char** argv) {
  std::string_view editor = argc == 2 ? argv[1] : "";
  std::string text;
  if (editor == "vim") text = orc::wordlists::vimWords();
  else if (editor == "emacs") text = orc::wordlists::emacsWords();
  else if (editor == "vscode") text = orc::wordlists::textMateWords();
  else {
    std::fputs("usage: wordlists vim|emacs|vscode\n", stderr);
    return 2;
  }
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
