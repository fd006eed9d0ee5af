/*
 * Joins whichever outputs of a compile exist under one base path into a single text, each behind a
 * "---" heading, so that a change in one of them shows as a text difference; a missing output adds
 * nothing, not even its heading.
 */
#include "support/golden_listing.h"

#include <span>

#include "readers/dump.h"

namespace orc {

std::string goldenListing(const MemoryPlatform& platform, const std::string& base) {
  std::string listing;
  if (platform.hasFile(base + ".mac")) {
    std::string bytes = platform.fileContents(base + ".mac");
    listing += "--- " + base.substr(base.rfind('/') + 1) + ".mac: " + std::to_string(bytes.size()) + " bytes\n";
    DumpResult dump = dumpCompiledMacro(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    listing += dump.listing;
    // The error follows the listing, so whatever was dumped before it stays visible.
    if (!dump.error.empty()) listing += "dump error: " + dump.error + "\n";
  }
  if (platform.hasFile(base + ".map")) {
    listing += "--- map\n" + platform.fileContents(base + ".map");
  }
  // The binding files, as they stand (their lines end in CR LF).
  for (const char* extension : {".c", ".h"}) {
    if (platform.hasFile(base + extension))
      listing += std::string("--- ") + (extension + 1) + "\n" + platform.fileContents(base + extension);
  }
  return listing;
}

}  // namespace orc
