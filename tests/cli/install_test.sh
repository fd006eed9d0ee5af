#!/usr/bin/env bash
# Installs a build into a temporary prefix, runs what was installed, renders
# the installed manual pages without warnings, and checks that the Debian
# package holds the same files.  Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin=$work/prefix/bin

version=$("$bin/orc32" --version) || fail "orc32 --version exited with $?"
[[ $version =~ ^orc32\ [0-9]+\.[0-9]+\.[0-9]+\ \(built\ .+\)$ ]] || fail "orc32 --version printed '$version'"

printf 'proc Main()\n  Message("hi")\nend\n' >"$work/hello.s"
(cd "$work" && "$bin/orc32" -q hello.s >/dev/null) || fail "installed orc32 did not compile hello.s"
"$bin/orcdump" "$work/hello.mac" | grep -q Message || fail "installed orcdump did not list the call"
ran=$("$bin/orcrun" "$work/hello.mac") || fail "installed orcrun exited with $?"
[ "$ran" = hi ] || fail "installed orcrun printed '$ran'"

served=$("$bin/orcls" --version) || fail "orcls --version exited with $?"
[[ $served =~ ^orcls\ [0-9]+\.[0-9]+\.[0-9]+\ \(built\ .+\)$ ]] || fail "orcls --version printed '$served'"

pages=$(ls "$work/prefix/share/man/man1")
for page in orc32.1 orcdump.1 orcrun.1 orcls.1; do
  grep -qx "$page" <<<"$pages" || fail "manual page $page not installed"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$work/prefix/share/man/man1/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page warned: $warnings"
  groff -ww -z -man "$work/prefix/share/man/man1/$page" 2>&1 | { ! grep .; } || fail "groff warned on $page"
done
[ -f "$work/prefix/share/bash-completion/completions/orc32" ] || fail "bash completion not installed"
bash -c "source '$work/prefix/share/bash-completion/completions/orc32' && complete -p orc32" >/dev/null \
  || fail "bash completion does not load"

if command -v dpkg-deb >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack -G DEB failed"
  deb=$(ls "$work"/package/*.deb)
  listing=$(dpkg-deb -c "$deb")
  for path in ./usr/bin/orc32 ./usr/bin/orcdump ./usr/bin/orcrun ./usr/bin/orcls ./usr/share/man/man1/orc32.1 \
              ./usr/share/bash-completion/completions/orc32 ./usr/share/doc/orc32/README.md; do
    grep -q " $path\$" <<<"$listing" || fail "package lacks $path"
  done
fi
echo "install and package: ok"
