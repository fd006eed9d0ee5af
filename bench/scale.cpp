// bench_scale DIMENSION COUNT: writes the scale source of COUNT units of
// DIMENSION to scale.s in the current folder (and the file it includes to
// part.s) and prints the source bytes the compile reads (see scale_sources.h).
// bench_scale --list prints each dimension with its largest count.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scale_sources.h"

namespace {

bool writeFile(const char* name, const std::string& text) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (std::string_view dimension : orc::bench::kScaleDimensions)
      std::printf("%.*s %zu\n", static_cast<int>(dimension.size()), dimension.data(),
                  orc::bench::scaleLimit(dimension).count);
    return 0;
  }
  if (argc != 3) {
    std::fputs("usage: bench_scale DIMENSION COUNT | bench_scale --list\n", stderr);
    return 2;
  }
  orc::bench::ScaleSource source = orc::bench::generateScaleSource(argv[1], std::strtoul(argv[2], nullptr, 10));
  if (source.main.empty()) {
    std::fprintf(stderr, "bench_scale: unknown dimension %s\n", argv[1]);
    return 2;
  }
  if (!writeFile("scale.s", source.main) || (!source.part.empty() && !writeFile("part.s", source.part))) return 1;
  std::printf("%zu\n", source.bytesRead);
  return 0;
}
