#!/usr/bin/env bash
# Builds a small macro project with the installed CMake package, under
# Ninja and Unix Makefiles, from a build folder of its own: every output in
# the build folder, none beside the sources; touching the shared include
# rebuilds exactly its two dependents, touching another source only that
# one; a source with only a warning builds with --warning-exit-code=0 and
# fails with --werror.  Usage: cmake_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null

project=$work/project
mkdir -p "$project/src" "$project/ui" "$project/shared"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(macros NONE)
find_package(Orc32 REQUIRED)
orc32_add_macros(TARGET macros SOURCES ui/setup.ui src/one.s src/two.s INCLUDE_DIRS shared)
orc32_add_macros(TARGET warned SOURCES src/warn.s OUTPUT_DIR warned OPTIONS ${WARN_OPTIONS})
CMAKE
printf '#include "common.si"\nproc Main()\n  Message(Str(Answer))\nend\n' >"$project/src/one.s"
printf '#include "common.si"\nproc Main()\n  Message(Str(Answer + 1))\nend\n' >"$project/src/two.s"
printf '#define Answer 42\n' >"$project/shared/common.si"
printf 'proc Main()\n  Message("setup")\nend\n' >"$project/ui/setup.ui"
printf 'proc Main()\n  integer n = 7 / 0\n  Message(Str(n))\nend\n' >"$project/src/warn.s"
sources_before=$(cd "$project" && find . -type f | sort)

# The modification times of the compiled files, one "name time" a line.
stamps() { (cd "$1" && for f in macros/setup.mac macros/one.mac macros/two.mac; do echo "$f $(stat -c %.9Y "$f")"; done); }
# The compiled files whose time changed between two stamps lists.
changed() { diff <(echo "$1") <(echo "$2") | sed -n 's/^> \([^ ]*\) .*/\1/p' | tr '\n' ' '; }

generators=("Unix Makefiles")
if command -v ninja >/dev/null; then generators+=(Ninja); else echo "SKIP: ninja not installed, Ninja generator not tested"; fi
for generator in "${generators[@]}"; do
  out=$work/build-${generator// /-}
  cmake -S "$project" -B "$out" -G "$generator" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DWARN_OPTIONS=--warning-exit-code=0 >/dev/null || fail "$generator: configure failed"
  cmake --build "$out" >"$work/log" 2>&1 || { cat "$work/log"; fail "$generator: the first build failed"; }
  for f in macros/setup.mac macros/one.mac macros/two.mac macros/one.d warned/warn.mac; do
    [ -f "$out/$f" ] || fail "$generator: $f not in the build folder"
  done
  [ "$(cd "$project" && find . -type f | sort)" = "$sources_before" ] || fail "$generator: files appeared beside the sources"
  "$work/prefix/bin/orcrun" "$out/macros/two.mac" | grep -qx 43 || fail "$generator: two.mac does not run"

  before=$(stamps "$out"); sleep 1; touch "$project/shared/common.si"
  cmake --build "$out" >/dev/null || fail "$generator: the build after touching the include failed"
  after=$(stamps "$out")
  [ "$(changed "$before" "$after")" = "macros/one.mac macros/two.mac " ] \
    || fail "$generator: touching the include rebuilt '$(changed "$before" "$after")'"

  sleep 1; touch "$project/ui/setup.ui"
  cmake --build "$out" >/dev/null || fail "$generator: the build after touching setup.ui failed"
  again=$(stamps "$out")
  [ "$(changed "$after" "$again")" = "macros/setup.mac " ] \
    || fail "$generator: touching setup.ui rebuilt '$(changed "$after" "$again")'"

  # Nothing changed: nothing is rebuilt.
  cmake --build "$out" >/dev/null
  [ "$(changed "$again" "$(stamps "$out")")" = "" ] || fail "$generator: an up-to-date build rebuilt something"

  werror=$work/werror-${generator// /-}
  cmake -S "$project" -B "$werror" -G "$generator" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DWARN_OPTIONS=--werror >/dev/null || fail "$generator: configure with --werror failed"
  if cmake --build "$werror" --target warned >/dev/null 2>&1; then fail "$generator: --werror did not fail the build"; fi
  [ ! -f "$werror/warned/warn.mac" ] || fail "$generator: --werror left warn.mac"
done
# Two sources of one stem would write one file: refused when configuring.
clash=$work/clash
mkdir -p "$clash/a" "$clash/b"
printf 'proc Main()\nend\n' | tee "$clash/a/same.s" >"$clash/b/same.s"
printf 'cmake_minimum_required(VERSION 3.20)\nproject(clash NONE)\nfind_package(Orc32 REQUIRED)\norc32_add_macros(TARGET m SOURCES a/same.s b/same.s)\n' \
  >"$clash/CMakeLists.txt"
if cmake -S "$clash" -B "$clash/build" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/log" 2>&1; then
  fail "two sources of one stem were accepted"
fi
grep -q "two sources would both become" "$work/log" || fail "the clash was not named: $(cat "$work/log")"
echo "cmake package: ok"
