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
for page in orc32.1.gz orcdump.1.gz orcrun.1.gz orcls.1.gz; do
  grep -qx "$page" <<<"$pages" || fail "manual page $page not installed"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$work/prefix/share/man/man1/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page warned: $warnings"
  gzip -dc "$work/prefix/share/man/man1/$page" | groff -ww -z -man 2>&1 | { ! grep .; } || fail "groff warned on $page"
done
for program in orc32 orcdump orcrun; do
  completion=$work/prefix/share/bash-completion/completions/$program
  [ -f "$completion" ] || fail "bash completion of $program not installed"
  bash -c "source '$completion' && complete -p $program" >/dev/null || fail "bash completion of $program does not load"
done

if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "SKIP: dpkg-shlibdeps (dpkg-dev) not installed, the Debian package is not built"
elif command -v dpkg-deb >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack -G DEB failed"
  deb=$(ls "$work"/package/*.deb)
  listing=$(dpkg-deb -c "$deb")
  for path in ./usr/bin/orc32 ./usr/bin/orcdump ./usr/bin/orcrun ./usr/bin/orcls ./usr/share/man/man1/orc32.1.gz ./usr/share/man/man1/orcls.1.gz \
              ./usr/share/bash-completion/completions/orc32 ./usr/share/doc/orc32/README.md \
              ./usr/share/doc/orc32/copyright ./usr/share/doc/orc32/changelog.gz \
              ./usr/share/cmake/Orc32/Orc32Config.cmake; do
    grep -q " $path\$" <<<"$listing" || fail "package lacks $path"
  done
  # Depends as dpkg-shlibdeps computed them: with versions, libgcc-s1 included.
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libgcc-s1 libstdc++6; do
    [[ ", $depends" == *", $library (>= "* ]] || fail "Depends '$depends' lacks a versioned $library"
  done
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ && $maintainer != *localhost* ]] || fail "Maintainer is '$maintainer'"
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "the package has no long description"
  if command -v lintian >/dev/null; then
    errors=$(lintian --no-tag-display-limit "$deb" 2>&1 | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian reports errors: $errors"
  else
    echo "SKIP: lintian not installed, the package is not checked with it"
  fi
fi
echo "install and package: ok"
