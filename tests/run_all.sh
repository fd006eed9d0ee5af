#!/usr/bin/env bash
# Builds and runs every test: in a debug build with internal checks, in the
# optimised release build that users run, and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
for preset in debug release sanitize; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  # The build is warning-free with -Wall -Wextra; a new warning fails the run.
  log=$(mktemp)
  cmake --build --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  if grep -q "warning:" "$log"; then
    echo "=== $preset: the build printed warnings" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  ctest --preset "$preset" -j "$jobs"
done
