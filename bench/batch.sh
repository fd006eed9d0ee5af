#!/usr/bin/env bash
# The batch figures, run by hand: bash bench/batch.sh [BUILD_DIR] [--folder DIR] [--files N] [--pairs N] [--jobs N]
# Writes N (1,000) generated 20 KB sources into a new folder under DIR
# (TMPDIR, or /tmp), then in rounds that alternate the programs, so that a
# change of the machine's load falls on each:
# - one process per file, one after the other: orc32, bench_copy (read and
#   write) and bench_copy --sync (read, write into a work file, flush it,
#   rename it over the target, flush the folder, as orc32 writes an output);
#   each round's ratios of orc32 to both, and their medians;
# - the same files as one orc32 batch (@list) with one job and with --jobs
#   (the cores by default), and the median speed-up.
# The load average is printed with every round: on a shared machine it says
# how many cores were free.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release" parent="${TMPDIR:-/tmp}" files=1000 pairs=5 jobs=$(nproc)
while (($#)); do
  case "$1" in
    --folder) parent="$2"; shift ;;
    --files) files="$2"; shift ;;
    --pairs) pairs="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    *) build="$(cd "$1" && pwd)" ;;
  esac
  shift
done
orc32="$build/orc32" gen="$build/bench/bench_generate" run="$build/bench/bench_runner" copy="$build/bench/bench_copy"
for tool in "$orc32" "$gen" "$run" "$copy"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build the release preset first" >&2; exit 2; }
done
work="$(mktemp -d "$parent/orc32-batch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir batch
for ((i = 0; i < files; ++i)); do "$gen" $((20 * 1024)) $((i + 1)) > "batch/f$i.s"; echo "f$i.s"; done > batch.list
echo "@../batch.list" > whole.list
cd batch

seconds() { sed -n 's/.*total \([0-9.]*\) s.*/\1/p' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
median() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ //')"
echo "folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }'))"
echo "$files 20 KB sources, one process per file, $pairs rounds of orc32, bench_copy, bench_copy --sync:"
plain="" synced=""
for ((round = 1; round <= pairs; ++round)); do
  echo "  round $round, load $(load)"
  compiled=$(seconds "$("$run" 1 ../batch.list -- "$orc32" -q {})")
  copied=$(seconds "$("$run" 1 ../batch.list -- "$copy" {})")
  copiedSynced=$(seconds "$("$run" 1 ../batch.list -- "$copy" --sync {})")
  plain+="$(ratio "$compiled" "$copied") " synced+="$(ratio "$compiled" "$copiedSynced") "
  printf '    orc32 %8.3f s  bench_copy %8.3f s (ratio %s)  bench_copy --sync %8.3f s (ratio %s)\n' \
    "$compiled" "$copied" "$(ratio "$compiled" "$copied")" "$copiedSynced" "$(ratio "$compiled" "$copiedSynced")"
done
echo "  median ratio to bench_copy $(median "$plain"), to bench_copy --sync $(median "$synced")"

echo "the same sources as one batch run (orc32 @list), $pairs pairs of one job and --jobs=$jobs:"
speedups=""
for ((pair = 1; pair <= pairs; ++pair)); do
  before="$(load)"
  one=$(seconds "$("$run" 1 ../whole.list -- "$orc32" -q {})")
  all=$(seconds "$("$run" 1 ../whole.list -- "$orc32" -q --jobs="$jobs" {})")
  speedups+="$(ratio "$one" "$all") "
  printf '  pair %d, load %s: one job %8.3f s, --jobs=%s %8.3f s, %s times faster\n' \
    "$pair" "$before" "$one" "$jobs" "$all" "$(ratio "$one" "$all")"
done
echo "  median speed-up $(median "$speedups")"
