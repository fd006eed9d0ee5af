#!/usr/bin/env bash
# The bash completion of orc32, orcdump and orcrun, called as bash calls it
# (COMP_LINE, COMP_POINT, the words split at blanks and "="), in a folder of
# sample files, without extglob.  Usage: completion_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -u extglob
# shellcheck source=/dev/null
source "$source_dir/tools/completion/orc32.bash"
cd "$work"
mkdir -p examples build "with blank"
touch ex.s notes.txt examples/a.s examples/B.SI examples/c.ui examples/d.txt examples/e.mac x.mac text.txt "with blank/w.s"

failures=0
# check EXPECTED COMMAND-LINE: the sorted completions, one blank between.
check() {
  local expected=$1 line=$2 program=${2%% *}
  COMP_LINE=$line
  COMP_POINT=${#line}
  # Split as bash does: at blanks, with "=" a word of its own.
  read -r -a COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  [[ $line == *'=' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "_$program" || true
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' completed to '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check "ex.s examples" "orc32 ex"
check "examples/B.SI examples/a.s examples/c.ui" "orc32 examples/"
check "with blank" "orc32 wi"
check "--jobs=" "orc32 --jo"
check "gcc json text" "orc32 --diagnostics-format="
check "always" "orc32 --diagnostics-color=al"
check "build" "orc32 --output-dir=bu"
check "examples" "orc32 --include-dir=exa"
check "--depfile --depfile= --diagnostics-color= --diagnostics-format=" "orc32 --d"
check "@build @examples @notes.txt @text.txt @with blank" "orc32 @"
check "build examples with blank x.mac" "orcdump "
check "examples/e.mac" "orcdump examples/"
check "--help --version" "orcdump --"
check "--entry --help --key --max-steps --print-buffer --text --trace --version" "orcrun x.mac --"
check "build ex.s examples notes.txt text.txt with blank" "orcrun x.mac --text "
check "" "orcrun x.mac --entry "
[ "$failures" -eq 0 ] || exit 1
echo "completion: ok"
