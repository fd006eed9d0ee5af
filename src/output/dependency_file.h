#pragma once
// The dependency file of --depfile: one make rule naming the compiled file
// as target and, as prerequisites, the source and every file it included
// (a `binary` block, which would read a file, fails every compile), then an
// empty rule for each included file, so that make and ninja go on building when one of them is deleted
// (a long list goes on over lines ending in a backslash):
//
//   out/hello.mac: hello.s inc/keys.si inc/common.si
//   inc/keys.si:
//   inc/common.si:
//
// Paths inside the current folder are written relative to it, others whole.
// A blank is written "\ " (with the backslashes before it doubled), '$' as
// "$$" and '#' as "\#", as make and ninja read them.
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;

// `path` as one word of a make rule.
std::string makeWord(std::string_view path);
// The whole text of the dependency file.
std::string dependencyText(std::string_view target, const std::vector<std::string>& prerequisites);
// Completes depfileName: the name given, or the compiled file's with ".d".
void completeDependencyName(Compiler& c);
// Writes the dependency file of a compile that succeeded, through a work
// file renamed over the old one (io/work_files.h); nothing after a failed
// compile or a burn-in.
void writeDependencyFile(Compiler& c);

}  // namespace orc
