#!/usr/bin/env bash
# The rooms of the compiler, bottom to top; each may use only itself and the
# rooms below it. Checked three ways:
#   calls    - every undefined symbol of a room's object files is defined by
#              the same room or a lower one (nm over the objects);
#   includes - a room's sources include headers of the same or lower rooms
#              (compiler.h, the aggregate, excepted);
#   state    - a room's sources read only the Compiler members that belong
#              to the same or lower rooms (`c.member`, as compiler.h groups
#              them under "// room" comments).
# One edge up is declared: the top-level loop (parse/top_level) dispatches
# each top-level item, the interface sections (sections/) among them, which
# in turn compile their bodies with parse's statement lists.
# Usage: check_layers.sh <source dir> <object file>...
set -euo pipefail
rooms=(platform diag io symbols lex codegen parse sections output runner server driver)
src=$1/src
shift

rank() {
  local i
  for i in "${!rooms[@]}"; do [[ ${rooms[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}
declare -A rankOf
for r in "${rooms[@]}"; do rankOf[$r]=$(rank "$r"); done

roomOfPath() {  # .../src/<room>/file -> room
  local p=${1#*/src/}
  echo "${p%%/*}"
}

failures=0
fail() { echo "layering: $*"; failures=$((failures + 1)); }

# The declared edge: "<file without extension>:<room it may use>".
declaredEdges=(parse/top_level:sections)
declared() {  # declared <path below src/ or object path> <room>
  local stem=${1#*/src/}
  stem=${stem%%.*}
  local edge
  for edge in "${declaredEdges[@]}"; do [[ $edge == "$stem:$2" ]] && return 0; done
  return 1
}

# calls
declare -A definedIn
for object in "$@"; do
  room=$(roomOfPath "$object")
  [[ -n ${rankOf[$room]+x} ]] || { fail "object outside the rooms: $object"; continue; }
  while read -r symbol; do
    definedIn[$symbol]=$room
  done < <(nm --defined-only "$object" | awk '$2 ~ /^[TDBR]$/ {print $3}')
done
for object in "$@"; do
  room=$(roomOfPath "$object")
  while read -r symbol; do
    owner=${definedIn[$symbol]-}
    [[ -z $owner ]] && continue
    if (( ${rankOf[$owner]} > ${rankOf[$room]} )) && ! declared "$object" "$owner"; then
      fail "$room calls up into $owner: $(echo "$symbol" | c++filt) (from ${object##*/src/})"
    fi
  done < <(nm --undefined-only "$object" | awk '{print $2}')
done

# includes
while IFS= read -r file; do
  room=$(roomOfPath "$file")
  while IFS= read -r included; do
    target=${included%%/*}
    [[ $included == */* && -n ${rankOf[$target]+x} ]] || continue
    if (( ${rankOf[$target]} > ${rankOf[$room]} )) && ! declared "$file" "$target"; then
      fail "${file#$src/} includes $included of a higher room"
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -mindepth 2 -name '*.cpp' -o -mindepth 2 -name '*.h' | grep -v '_test\.cpp$\|_test_support\.h$')

# state
declare -A memberRoom
currentRoom=
roomComment='^[[:space:]]*//[[:space:]]*([a-z]+)[[:space:]]*$'
memberLine='^[[:space:]]+[A-Za-z:<>]+[[:space:]&]+([a-zA-Z]+);$'
while IFS= read -r line; do
  if [[ $line =~ $roomComment ]]; then
    currentRoom=${BASH_REMATCH[1]}
  elif [[ $line =~ $memberLine && -n $currentRoom ]]; then
    memberRoom[${BASH_REMATCH[1]}]=$currentRoom
  fi
done < <(sed -n '/^struct Compiler {/,/^};/p' "$src/compiler.h")
(( ${#memberRoom[@]} > 0 )) || fail "no room comments found in compiler.h"
while IFS= read -r file; do
  room=$(roomOfPath "$file")
  while IFS= read -r member; do
    owner=${memberRoom[$member]-}
    [[ -z $owner ]] && continue
    if (( ${rankOf[$owner]} > ${rankOf[$room]} )); then
      fail "${file#$src/} reads c.$member of $owner"
    fi
  done < <(grep -o '\bc\.[a-zA-Z]*' "$file" | sed 's/^c\.//' | sort -u)
done < <(find "$src" -mindepth 2 -name '*.cpp' -o -mindepth 2 -name '*.h' | grep -v '_test\.cpp$\|_test_support\.h$')

if (( failures > 0 )); then
  echo "layering: $failures call(s), include(s) or read(s) up a layer"
  exit 1
fi
echo "layering: every room uses only itself and the rooms below it"
