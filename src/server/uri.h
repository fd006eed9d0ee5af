#pragma once
// file: URIs and the paths they name.
#include <string>
#include <string_view>

namespace orc {

// The absolute path of a file: URI (percent escapes decoded); empty for any
// other scheme or a path that is not absolute.
std::string pathOfUri(std::string_view uri);
// The file: URI of an absolute path, with the bytes URIs do not allow
// percent-escaped.
std::string uriOfPath(std::string_view path);

}  // namespace orc
