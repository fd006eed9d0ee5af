#pragma once
// A stand-in for the editor's executable, made by the tests: a few KB of
// filler around a configuration area with the signature and a version.
#include <cstdint>
#include <string>

#include "format/config_image.h"

namespace orc {

inline constexpr size_t kFakeEditorAreaAt = 2001;  // odd, so no field is aligned by chance

inline std::string fakeEditorExecutable(uint16_t version = kInternalVersion) {
  ConfigArea area = kDefaultConfigArea;
  setFieldU16(area, kVersionOffset, version);
  std::string bytes = "MZ";
  for (size_t i = bytes.size(); i < kFakeEditorAreaAt; ++i) bytes += static_cast<char>(i * 7 % 251);
  bytes[1000] = static_cast<char>(0xFF);  // a lone signature byte before the area
  bytes.append(reinterpret_cast<const char*>(area.data()), area.size());
  bytes.append(1500, '\x90');
  return bytes;
}

}  // namespace orc
