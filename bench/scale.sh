#!/usr/bin/env bash
# The scale curves, run by hand or by bench/run.sh: bash bench/scale.sh [BUILD_DIR] [--quick]
# For each dimension of bench/scale_sources.h, compiles sources of 10, 100,
# 1,000 and 3,000 units (or up to the dimension's limit) with the release
# build's orc32 under callgrind and prints the instructions each unit adds
# over the same source without any, per unit and per source byte, and that
# rate against the realistic per-byte rate of a generated 203 KB source: a
# flat curve stays near 1. --quick compiles 10 units of each without
# valgrind, so that the tests can check that the script runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
quick=0
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    *) build="$(cd "$argument" && pwd)" ;;
  esac
done
orc32="$build/orc32" scale="$build/bench/bench_scale" gen="$build/bench/bench_generate"
for tool in "$orc32" "$scale" "$gen"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build the release preset first" >&2; exit 2; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/orc32-scale.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

measured=1
((quick)) || command -v valgrind >/dev/null || measured=0
((quick)) && measured=0
instructions() {  # instructions of one whole compile of $1, or "-"; a failed compile ends the script
  "$orc32" "$1" >/dev/null 2>&1 || { echo "orc32 failed on $1 ($(head -c 60 "$1" | tr '\n' ' ')...)" >&2; exit 1; }
  if ((measured == 0)); then echo "-"; return; fi
  local n
  n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$orc32" "$1" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' || true)
  echo "${n:--}"
}

realistic="-"
if ((measured)); then
  echo 'proc Main() end' > one.s
  "$gen" $((203 * 1024)) > large.s
  realistic=$(awk -v n="$(instructions large.s)" -v o="$(instructions one.s)" -v b="$(stat -c %s large.s)" \
    'BEGIN { printf "%.1f", (n - o) / b }')
fi
echo "realistic rate: $realistic instructions per byte (generated 203 KB source)"
printf '%-14s %6s %8s %12s %9s %8s %s\n' dimension count bytes instructions per-unit per-byte "x realistic"
"$scale" --list | while read -r dimension limit; do
  baseBytes=$("$scale" "$dimension" 0)
  base=$(instructions scale.s)
  counts="10"
  if ((quick == 0)); then
    counts=""
    for n in 10 100 1000 3000; do ((n < limit)) && counts+=" $n"; done
    counts+=" $limit"
  fi
  for n in $counts; do
    bytes=$("$scale" "$dimension" "$n")
    count=$(instructions scale.s)
    if [[ $count == "-" || $base == "-" ]]; then
      printf '%-14s %6s %8s %12s %9s %8s %s\n' "$dimension" "$n" "$bytes" - - - -
      continue
    fi
    awk -v d="$dimension" -v n="$n" -v b="$bytes" -v i="$count" -v bi="$base" -v bb="$baseBytes" -v r="$realistic" \
      'BEGIN { u = (i - bi) / n; p = (i - bi) / (b - bb);
               printf "%-14s %6d %8d %12d %9.0f %8.1f %.2f\n", d, n, b, i, u, p, p / r }'
  done
done
