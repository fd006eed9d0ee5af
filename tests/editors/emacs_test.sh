#!/usr/bin/env bash
# The Emacs mode in batch mode: it byte-compiles cleanly; faces, modes by file content, compile and
# its message types, indentation, the eglot registration.
# Usage: emacs_test.sh SOURCE_DIR ORC32_BINARY
set -euo pipefail
root=$1
orc32=$(realpath "$2")
if ! command -v emacs >/dev/null; then
  echo "SKIPPED: emacs is not installed (apt-get install emacs-nox)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$orc32" "$work/bin/orc32"
# The mode byte-compiles without a warning.
mkdir "$work/lisp"
cp "$root"/editors/emacs/*.el "$work/lisp/"
if ! emacs -Q --batch -L "$work/lisp" --eval '(setq byte-compile-error-on-warn t)' \
    -f batch-byte-compile "$work"/lisp/ormal-words.el "$work"/lisp/ormal-mode.el </dev/null; then
  echo "FAILED: ormal-mode.el does not byte-compile cleanly"
  exit 1
fi
HOME=$work PATH="$work/bin:$PATH" ORC_SOURCE_DIR=$root \
  emacs -Q --batch -L "$root/editors/emacs" -l "$root/tests/editors/emacs_test.el" </dev/null 2>&1 |
  grep -v '^\(Loading\|Compiling\)'
