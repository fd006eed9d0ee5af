// bench_copy NAME.s: reads the source and writes its bytes to NAME.mac, the
// least a compile of it can do; linked as the compiler is, it is the floor
// the batch benchmark compares the compiler with.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string out = argv[1];
  size_t dot = out.rfind('.');
  if (dot != std::string::npos) out.erase(dot);
  out += ".mac";
  int in = ::open(argv[1], O_RDONLY);
  int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || to < 0) return 1;
  static char buffer[16384];
  for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;)
    if (::write(to, buffer, static_cast<size_t>(got)) != got) return 1;
  return ::close(to) == 0 && ::close(in) == 0 ? 0 : 1;
}
