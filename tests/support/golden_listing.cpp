#include "support/golden_listing.h"

namespace orc {

std::string goldenListing(const MemoryPlatform& platform, const std::string& base) {
  std::string listing;
  if (platform.hasFile(base + ".mac")) {
    std::string bytes = platform.fileContents(base + ".mac");
    listing += "--- " + base.substr(base.rfind('/') + 1) + ".mac: " + std::to_string(bytes.size()) + " bytes\n";
  }
  if (platform.hasFile(base + ".map")) {
    listing += "--- map\n" + platform.fileContents(base + ".map");
  }
  return listing;
}

}  // namespace orc
