#!/usr/bin/env bash
# orc32's dependency files read by make (-include) and ninja (deps = gcc)
# directly, with a source and an include whose names hold a blank and a
# dollar: a change to the include rebuilds the macro, a second run rebuilds
# nothing, and a deleted include does not stop the build once the source no
# longer includes it.  Usage: depfile_tools_test.sh ORC32_BINARY
set -euo pipefail
orc32=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

setup() {
  rm -rf "$work/p" && mkdir -p "$work/p/my inc" && cd "$work/p"
  printf '#include "common $1.si"\nproc Main()\n  Message(Str(Answer))\nend\n' >main.s
  printf '#define Answer 42\n' >"my inc/common \$1.si"
}
stamp() { stat -c %.9Y main.mac; }

# make, with the dependency file read through -include.
setup
cat >Makefile <<MAKE
main.mac: main.s
	'$orc32' -q '--include-dir=my inc' --depfile main.s
-include main.d
MAKE
make -s >/dev/null || fail "make: the first build failed"
first=$(stamp)
make -s >/dev/null
[ "$(stamp)" = "$first" ] || fail "make rebuilt an up-to-date macro"
sleep 1; touch "my inc/common \$1.si"
make -s >/dev/null || fail "make: the build after touching the include failed"
[ "$(stamp)" != "$first" ] || fail "make did not rebuild after the include changed"
printf 'proc Main()\nend\n' >main.s
rm "my inc/common \$1.si"
make -s >/dev/null || fail "make stopped at the deleted include"

if command -v ninja >/dev/null; then
  setup
  cat >build.ninja <<NINJA
rule orc
  command = '$orc32' -q '--include-dir=my inc' --depfile \$in
  depfile = main.d
  deps = gcc
build main.mac: orc main.s
NINJA
  ninja >/dev/null || fail "ninja: the first build failed"
  first=$(stamp)
  [ "$(ninja -t deps main.mac | grep -c 'common \$1.si')" = 1 ] || fail "ninja did not record the include"
  ninja | grep -q "no work to do" || fail "ninja rebuilt an up-to-date macro"
  sleep 1; touch "my inc/common \$1.si"
  ninja >/dev/null || fail "ninja: the build after touching the include failed"
  [ "$(stamp)" != "$first" ] || fail "ninja did not rebuild after the include changed"
else
  echo "SKIP: ninja not installed, deps = gcc not tested"
fi
echo "dependency files with make and ninja: ok"
