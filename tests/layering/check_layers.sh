#!/usr/bin/env bash
# The rooms of the compiler, bottom to top; each may use only itself and the
# rooms below it. Checked three ways:
#   calls    - every undefined symbol of a room's object files is defined by
#              the same room or a lower one (nm over the objects);
#   includes - a room's sources include headers of the same or lower rooms;
#              compiler.h, the aggregate, only from codegen up;
#   state    - a room's sources read only the state members that belong
#              to the same or lower rooms (`c.member`, as compiler.h and the
#              lower rooms' state records group them under "// room"
#              comments).
# No edge up is declared: a lower room is never handed a hook to call a
# higher one either.
# Usage: check_layers.sh <source dir> <object file>...
set -euo pipefail
# server: the language server's room (src/server), between runner and driver.
rooms=(platform diag io symbols format lex codegen expr parse sections program output readers runner server driver testing)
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


# calls
# One nm over all objects; each line names its object ("path.o:...").
for object in "$@"; do
  room=$(roomOfPath "$object")
  [[ -n ${rankOf[$room]+x} ]] || fail "object outside the rooms: $object"
done
while read -r room owner symbol object; do
  fail "$room calls up into $owner: $(echo "$symbol" | c++filt) (from $object)"
done < <({ nm -A --defined-only "$@" | awk '$2 ~ /^[TDBR]$/ {print "defined", $1, $3}'
           nm -A --undefined-only "$@" | awk '{print "used", $1, $3}'; } |
         awk -v order="${rooms[*]}" '
           BEGIN { n = split(order, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
           {
             object = $2; sub(/:[^:]*$/, "", object); sub(/.*\/src\//, "", object)
             room = object; sub(/\/.*/, "", room)
             if (!(room in rank)) next
             if ($1 == "defined") { definedIn[$3] = room; next }
             owner = definedIn[$3]
             if (owner != "" && rank[owner] > rank[room]) print room, owner, $3, object
           }')

# includes
# The aggregate (compiler.h) is where a compile is put together: the rooms
# from codegen up take it, the lower ones take their own state records.
aggregateRoom=codegen
mapfile -t sources < <(find "$src" -mindepth 2 -name '*.cpp' -o -mindepth 2 -name '*.h' |
                       grep -v '_test\.cpp$\|_test_support\.h$' | sort)
includeLine='^([^:]+):#include "([^"]*)"'
while IFS= read -r line; do
  [[ $line =~ $includeLine ]] || continue
  file=${BASH_REMATCH[1]} included=${BASH_REMATCH[2]}
  room=${file#$src/}
  room=${room%%/*}
  [[ -n ${rankOf[$room]+x} ]] || { fail "${file#$src/} lies outside the rooms"; continue; }
  if [[ $included == compiler.h ]] && (( ${rankOf[$room]} < ${rankOf[$aggregateRoom]} )); then
    fail "${file#$src/} includes compiler.h: $room takes its own state, not the aggregate"
    continue
  fi
  target=${included%%/*}
  [[ $included == */* && -n ${rankOf[$target]+x} ]] || continue
  if (( ${rankOf[$target]} > ${rankOf[$room]} )); then
    fail "${file#$src/} includes $included of a higher room"
  fi
done < <(grep -H '^#include "' "${sources[@]}")

# state
# A compile's state is the aggregate Compiler (compiler.h) and the state
# records of the lower rooms it builds on ("struct Compiler : LexState",
# and so on down); each declares its members under "// room" comments.
declare -A memberRoom
stateLines() {  # the member lines of Compiler and of every record below it
  local name=Compiler header=$src/compiler.h text
  while [[ -n $name ]]; do
    text=$(sed -n "/^struct $name\( : [A-Za-z]*\)\? {/,/^};/p" "$header")
    [[ -n $text ]] || { fail "state record $name not found in ${header#$src/}"; return; }
    echo "$text"
    name=$(sed -n "s/^struct $name : \([A-Za-z]*\) {.*/\1/p" <<<"$text")
    [[ -n $name ]] || break
    header=$(grep -rl --include='*.h' "^struct $name\( : [A-Za-z]*\)\? {" "$src" | head -n 1)
    [[ -n $header ]] || { fail "state record $name not found"; return; }
  done
}
currentRoom=
roomComment='^[[:space:]]*//[[:space:]]*([a-z]+)[[:space:]]*$'
memberLine='^[[:space:]]+[A-Za-z:<>]+[[:space:]&]+([a-zA-Z]+);$'
while IFS= read -r line; do
  if [[ $line =~ ^struct ]]; then
    currentRoom=
  elif [[ $line =~ $roomComment ]]; then
    currentRoom=${BASH_REMATCH[1]}
  elif [[ $line =~ $memberLine && -n $currentRoom ]]; then
    memberRoom[${BASH_REMATCH[1]}]=$currentRoom
  fi
done < <(stateLines)
(( ${#memberRoom[@]} > 0 )) || fail "no room comments found in compiler.h"
while IFS=: read -r file member; do
  member=${member#c.}
  owner=${memberRoom[$member]-}
  [[ -z $owner ]] && continue
  room=${file#$src/}
  room=${room%%/*}
  [[ -n ${rankOf[$room]+x} ]] || continue  # reported with the includes
  if (( ${rankOf[$owner]} > ${rankOf[$room]} )); then
    fail "${file#$src/} reads c.$member of $owner"
  fi
done < <(grep -oH '\bc\.[a-zA-Z]*' "${sources[@]}" | sort -u)

if (( failures > 0 )); then
  echo "layering: $failures call(s), include(s) or read(s) up a layer"
  exit 1
fi
echo "layering: every room uses only itself and the rooms below it"
