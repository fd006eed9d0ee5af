# bash completion for orc32, orcdump and orcrun: their options, option
# values, and the files each reads (macro or interface sources, compiled
# macro files). Needs no shell option (extglob) and no helper library.

# The word being completed as the user typed it, "=" included: bash splits
# "--jobs=4" at the "=", so it is read from the line itself.
_orc32_current_word() {
  local line=${COMP_LINE:0:COMP_POINT}
  printf '%s' "${line##*[[:space:]]}"
}

# Appends the names of files under "$1" whose extension (in any letter
# case) is one of the rest, and of folders, which complete further (bash
# adds their "/" itself: "complete -o filenames").
_orc32_add_files() {
  local prefix=$1 name lower ext
  shift
  local IFS=$'\n'
  for name in $(compgen -f -- "$prefix"); do
    if [[ -d $name ]]; then
      COMPREPLY+=("$name")
      continue
    fi
    lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')
    for ext in "$@"; do
      if [[ $lower == *."$ext" ]]; then
        COMPREPLY+=("$name")
        break
      fi
    done
  done
}

# Folders only.
_orc32_add_folders() {
  local IFS=$'\n' name
  for name in $(compgen -d -- "$1"); do COMPREPLY+=("$name"); done
}

# Offers `words` for the option word `cur`, as words and not file names (a
# file name's "=" would be quoted); an option that takes a value ("--jobs=")
# gets no space after it. COMPREPLY holds only the part after the last "=",
# which is what bash replaces.
_orc32_add_options() {
  local cur=$1 words=$2 match
  local IFS=$' \n'
  compopt +o filenames 2>/dev/null || true
  for match in $(compgen -W "$words" -- "$cur"); do
    if [[ $cur == *=* ]]; then COMPREPLY+=("${match##*=}"); else COMPREPLY+=("$match"); fi
  done
  if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then compopt -o nospace 2>/dev/null || true; fi
}

_orc32() {
  COMPREPLY=()
  local cur
  cur=$(_orc32_current_word)
  case "$cur" in
    --diagnostics-format=*) _orc32_add_options "$cur" "--diagnostics-format=gcc --diagnostics-format=json --diagnostics-format=text" ;;
    --diagnostics-color=*) _orc32_add_options "$cur" "--diagnostics-color=auto --diagnostics-color=always --diagnostics-color=never" ;;
    --warning-exit-code=*) _orc32_add_options "$cur" "--warning-exit-code=0 --warning-exit-code=1" ;;
    --output-dir=* | --include-dir=*) _orc32_add_folders "${cur#*=}" ;;
    --output=* | --depfile=*) _orc32_add_files "${cur#*=}" mac c d ;;
    --jobs=*) _orc32_add_options "$cur" "--jobs=$(nproc 2>/dev/null || echo 2)" ;;
    -*)
      _orc32_add_options "$cur" "-b -s -m -d -v -! -? -q -i -a -c -x --show_defines --version --help
        --output= --output-dir= --include-dir= --depfile --depfile= --werror --warning-exit-code=
        --diagnostics-format= --diagnostics-color= --jobs="
      ;;
    @*)
      _orc32_add_files "${cur#@}" lst txt
      COMPREPLY=("${COMPREPLY[@]/#/@}")
      ;;
    *) _orc32_add_files "$cur" s si ui ;;
  esac
}

_orcdump() {
  COMPREPLY=()
  local cur
  cur=$(_orc32_current_word)
  case "$cur" in
    -*) _orc32_add_options "$cur" "--help --version" ;;
    *) _orc32_add_files "$cur" mac ;;
  esac
}

_orcrun() {
  COMPREPLY=()
  local cur previous
  cur=$(_orc32_current_word)
  previous=${COMP_WORDS[COMP_CWORD-1]}
  case "$previous" in
    --text) _orc32_add_files "$cur" txt s si ui; return ;;
    --entry | --key | --max-steps) return ;;
  esac
  case "$cur" in
    -*) _orc32_add_options "$cur" "--entry --key --trace --max-steps --text --print-buffer --help --version" ;;
    *) _orc32_add_files "$cur" mac ;;
  esac
}

complete -o filenames -F _orc32 orc32
complete -o filenames -F _orcdump orcdump
complete -o filenames -F _orcrun orcrun
