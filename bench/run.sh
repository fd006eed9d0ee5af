#!/usr/bin/env bash
# The benchmark, run by hand: bash bench/run.sh [BUILD_DIR] [--quick] [--server]
# Measures the release build's orc32 on generated sources (20 KB, 60 KB and
# the largest whose code fits the buffer), on a one-line source and on a
# one-line source with a fatal error: instructions (callgrind, when
# valgrind is installed), wall time per compile over repeated runs and
# peak RSS; then a batch of 1,000 20 KB sources in one folder, compiled one
# after the other, against bench_copy, a static program that reads and writes
# the same files, run the same way, in five pairs that alternate the two so
# that a change of the machine's load falls on both (the median ratio is the
# figure); then the same sources as one orc32 batch run (@ list) with one job
# and with --jobs set to the cores, and the speed-up; last the scale curves of
# bench/scale.sh. --quick shrinks every count so that the tests can check that the
# benchmark runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
quick=0 server=0
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    --server) server=1 ;;
    *) build="$(cd "$argument" && pwd)" ;;
  esac
done
orc32="$build/orc32"
# --server: the language server's figures instead (bench/server_bench.cpp).
if ((server)); then
  [[ -x "$build/orcls" && -x "$build/bench/bench_server" ]] || { echo "missing orcls or bench_server in $build" >&2; exit 2; }
  if ((quick)); then exec "$build/bench/bench_server" "$build/orcls" --quick; fi
  exec "$build/bench/bench_server" "$build/orcls"
fi
for tool in orc32 bench/bench_generate bench/bench_runner bench/bench_copy bench/bench_scale; do
  [[ -x "$build/$tool" ]] || { echo "missing $build/$tool: build the release preset first" >&2; exit 2; }
done
gen="$build/bench/bench_generate" run="$build/bench/bench_runner" copy="$build/bench/bench_copy"
repeat=20 files=1000
((quick)) && repeat=1 files=3
work="$(mktemp -d "${TMPDIR:-/tmp}/orc32-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$gen" $((20 * 1024)) > small.s
"$gen" $((60 * 1024)) > medium.s
if ((quick)); then "$gen" $((30 * 1024)) > large.s; else "$gen" $((203 * 1024)) > large.s; fi
echo 'proc Main() end' > one.s
echo 'proc Main() Foo = 1 end' > fatal.s

instructions() {  # instructions of one whole compile, or "-" without valgrind
  if ((quick)) || ! command -v valgrind >/dev/null; then echo "-"; return; fi
  local n
  n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$orc32" "$1" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' || true)
  echo "${n:--}"
}

echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ //')"
printf '%-10s %9s %14s %10s %s\n' source bytes instructions per-byte "wall time and peak RSS ($repeat runs)"
declare -A count
for name in one fatal small medium large; do
  bytes=$(stat -c %s "$name.s")
  count[$name]=$(instructions "$name.s")
  perByte="-"
  if [[ ${count[$name]} != "-" && $name != one && $name != fatal ]]; then
    perByte=$(awk -v n="${count[$name]}" -v o="${count[one]}" -v b="$bytes" 'BEGIN { printf "%.1f", (n - o) / b }')
  fi
  echo "$name.s" > list
  printf '%-10s %9s %14s %10s %s\n' "$name.s" "$bytes" "${count[$name]}" "$perByte" \
    "$("$run" "$repeat" list -- "$orc32" {} || true)"
done
if [[ ${count[one]} != "-" ]]; then
  echo "first fatal message adds $((count[fatal] - count[one])) instructions over the one-line compile"
fi

mkdir batch && cd batch
for ((i = 0; i < files; ++i)); do "$gen" $((20 * 1024)) $((i + 1)) > "f$i.s"; echo "f$i.s"; done > ../batch.list
seconds() { sed -n 's/.*total \([0-9.]*\) s.*/\1/p' <<<"$1"; }
pairs=5
((quick)) && pairs=1
echo "batch of $files 20 KB sources in one folder, one child at a time, $pairs pairs alternating orc32 and bench_copy:"
ratios=""
for ((pair = 1; pair <= pairs; ++pair)); do
  compiled=$("$run" 1 ../batch.list -- "$orc32" {})
  copied=$("$run" 1 ../batch.list -- "$copy" {})
  ratio=$(awk -v a="$(seconds "$compiled")" -v b="$(seconds "$copied")" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  ratios+="$ratio "
  echo "  pair $pair: orc32 $compiled"
  echo "          bench_copy $copied  ratio $ratio"
done
echo "  median ratio $(tr ' ' '\n' <<<"$ratios" | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"

# The whole list as one batch run: bench_runner starts orc32 once, on "@list".
cores=$(nproc)
echo "@../batch.list" > ../whole.list
oneJob=$("$run" 1 ../whole.list -- "$orc32" -q {})
allJobs=$("$run" 1 ../whole.list -- "$orc32" -q --jobs="$cores" {})
echo "the same $files sources as one batch run (orc32 @list), load average $(cut -d' ' -f1-3 /proc/loadavg):"
printf '  one job:      %8.3f s\n' "$(seconds "$oneJob")"
printf '  --jobs=%-5s  %8.3f s  %.2f times faster\n' "$cores" "$(seconds "$allJobs")" \
  "$(awk -v a="$(seconds "$oneJob")" -v b="$(seconds "$allJobs")" 'BEGIN { print (b > 0 ? a / b : 0) }')"

echo "scale curves (bench/scale.sh):"
cd "$root"
if ((quick)); then bash bench/scale.sh "$build" --quick; else bash bench/scale.sh "$build"; fi
