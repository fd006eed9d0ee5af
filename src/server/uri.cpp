/*
 * Converts between file URIs and paths byte by byte, without checking that the bytes are valid
 * UTF-8. An empty path is the sign of a refused URI.
 */
#include "server/uri.h"

namespace orc {
namespace {

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool keptAsIs(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         std::string_view("/-._~!$&'()*+,;=@:").find(ch) != std::string_view::npos;
}

}  // namespace

std::string pathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return {};
  uri.remove_prefix(kScheme.size());
  size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  uri.remove_prefix(slash);  // an authority ("localhost") names this machine
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // An escape needs two hex digits within the string; otherwise the `%` is kept as an ordinary
    // character, as in `%zz` or a final `%4`.
    int high = i + 2 < uri.size() && uri[i] == '%' ? hexValue(uri[i + 1]) : -1;
    int low = high >= 0 ? hexValue(uri[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // A decoded `%00` would end the path early wherever it is used as a C string.
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

std::string uriOfPath(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : path) {
    if (keptAsIs(ch)) {
      uri += ch;
      continue;
    }
    // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15: `é` becomes `%C3%A9`.
    auto byte = static_cast<unsigned char>(ch);
    uri += '%';
    uri += kHex[byte >> 4];
    uri += kHex[byte & 15];
  }
  return uri;
}

}  // namespace orc
