# bash completion for orc32: its options, and macro or interface sources.
_orc32() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  case "$cur" in
    -*)
      COMPREPLY=($(compgen -W "-b -s -m -d -v -! -? -q -i -a --show_defines --version --help --diagnostics-format=gcc --diagnostics-format=json --jobs=" -- "$cur"))
      return
      ;;
    @*)
      COMPREPLY=($(compgen -P @ -f -- "${cur#@}"))
      return
      ;;
  esac
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -X '!*.@(s|si|ui|S|SI|UI)' -- "$cur") $(compgen -d -S / -- "$cur"))
}
complete -o filenames -o bashdefault -F _orc32 orc32
