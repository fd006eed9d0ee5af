" File type detection: `.s` files are macro sources or assembler.

" Makes the buffer an Ormal one. Vim has already given these names a file
" type of its own (asm, xml, ...), whose plugins may have left the marks
" that would keep Ormal's from loading.
function! ormal#SetFileType() abort
  if &filetype !=# 'ormal'
    unlet! b:did_ftplugin b:did_indent
    set filetype=ormal
  endif
endfunction

" Lines that only an Ormal source begins with.
let s:ormal_lines = [
      \ '^\c\s*\%(\%(public\|protected\|forward\)\s\+\)\=\%(\%(integer\|string\)\s\+\)\=proc\s\+\h',
      \ '^\c\s*\%(integer\|string\|constant\|register\|keydef\|cmdmap\|menubar\|menu\|helpdef\|datadef\)\s\+\h',
      \ '^\c\s*\%(forward\|public\|protected\)\s\+\h',
      \ '^\c\s*config\s*\%(//.*\)\=$',
      \ '^\c\s*dll\s\+\[\="',
      \ '^\c\s*#\%(include\|ifexist\|ifnexist\)\s*\[\="',
      \ '^\c\s*#\%(ifdef\|ifndef\)\s\+\%(ORC_INVOKED\|WIN32\|WIN32GUI\|_UI_MACRO_\)\>',
      \ '^\c\s*#\%(message\|warning\)\s',
      \ '^\$\%(\s\|$\)',
      \ '^<\%(\S[^>]*\)\=>',
      \ ]

" Lines that only an assembler source begins with: directives, registers
" (outside quotes), `#`, `;` and `@` comments, `#include <...>`.
let s:asm_lines = [
      \ '^\s*\.\a',
      \ '^[^"'']*%\a',
      \ '^\s*\%(#\|;\|@\)\%(\s\|$\)',
      \ '^\s*#\s*include\s*<',
      \ '^\s*\h\w*:\s*\.\a',
      \ ]

" Whether the current buffer reads as Ormal: among the first 40 lines that
" are not blank and not comments, the first that only one language would
" begin with decides; none at all leaves the file to the assembler.
function! ormal#LooksLikeOrmal() abort
  let in_comment = 0
  let seen = 0
  for line in getline(1, 200)
    if in_comment
      let in_comment = line !~ '\*/'
      continue
    endif
    if line =~ '^\s*$' || line =~ '^\s*//'
      continue
    endif
    if line =~ '^\s*/\*'
      let in_comment = line !~ '\*/'
      continue
    endif
    for pattern in s:asm_lines
      if line =~ pattern
        return 0
      endif
    endfor
    for pattern in s:ormal_lines
      if line =~ pattern
        return 1
      endif
    endfor
    let seen += 1
    if seen >= 40
      return 0
    endif
  endfor
  return 0
endfunction
