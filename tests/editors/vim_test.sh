#!/usr/bin/env bash
# The Vim support run in a headless Vim: syntax groups, file type detection,
# :make into the quickfix list, and re-indenting a well-indented source.
# Usage: vim_test.sh SOURCE_DIR ORC32_BINARY
set -euo pipefail
root=$1
orc32=$(realpath "$2")
if ! command -v vim >/dev/null; then
  echo "SKIPPED: vim is not installed (apt-get install vim)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$orc32" "$work/bin/orc32"
vim_run() {
  HOME=$work PATH="$work/bin:$PATH" vim -Nu NONE -i NONE -es --cmd "set rtp^=$root/editors/vim" "$@" </dev/null
}

export ORC_SOURCE_DIR=$root ORC_TEST_RESULTS=$work/results
vim_run -S "$root/tests/editors/vim_test.vim" || true
if [ ! -s "$work/results" ]; then
  echo "FAILED: the Vim test script did not finish"
  exit 1
fi
cat "$work/results"
status=0
tail -n 1 "$work/results" | grep -q ', 0 failures$' || status=1

# Indenting: the fixture, flattened to the left margin, comes back as it was.
fixture=$root/tests/editors/fixtures/indented.s
sed 's/^[ \t]*//' "$fixture" >"$work/flat.s"
vim_run -c 'filetype plugin indent on' -c 'set shiftwidth=4 expandtab' -c "edit $work/flat.s" \
  -c 'normal! gg=G' -c 'write' -c 'qall!'
if ! diff -u "$fixture" "$work/flat.s"; then
  echo "FAILED: Vim indents the fixture differently (diff above)"
  status=1
fi
exit $status
