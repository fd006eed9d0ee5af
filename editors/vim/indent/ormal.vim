" Ormal indentation: one 'shiftwidth' per open block. The line after a
" block keyword goes in, a closing keyword comes out; `when` and `otherwise`
" stand one level inside their `case`, their statements one further.

if exists('b:did_indent')
  finish
endif
let b:did_indent = 1

setlocal indentexpr=GetOrmalIndent(v:lnum) autoindent nosmartindent
setlocal indentkeys=!^F,o,O,0=~end,0=~else,0=~until,0=~when,0=~otherwise,0=~endcase
let b:undo_indent = 'setlocal indentexpr< indentkeys< autoindent< smartindent<'

if exists('*GetOrmalIndent')
  finish
endif

" A line that opens a block (the line after it goes one level in). The
" procedures and menus that `forward` announces have no body.
let s:opens = '^\c\s*\%('
      \ . '\%(\%(public\|protected\)\s\+\)\=\%(\%(integer\|string\)\s\+\)\=proc\>'
      \ . '\|\%(if\|elseif\|else\|while\|repeat\|loop\|for\|do\|case\|when\|otherwise\)\>'
      \ . '\|\%(keydef\|cmdmap\|menu\|menubar\|helpdef\|datadef\|dll\|binary\|config\)\>'
      \ . '\)'
" A line that closes a block, or closes one and opens the next.
let s:closes = '^\c\s*\%(end\|endif\|endwhile\|until\|endloop\|endfor\|enddo\|endconfig\|elseif\|else\|when\|otherwise\)\>'
" A closing word later on the same line: the block opened and closed there.
let s:closed_on_line = '\c\<\%(end\|endif\|endwhile\|until\|endloop\|endfor\|enddo\|endcase\|endconfig\)\>'

" The line without its strings and comment, for the tests above.
function! s:Code(lnum) abort
  let line = getline(a:lnum)
  let line = substitute(line, '"[^"]*"\|''[^'']*''', '""', 'g')
  return substitute(line, '//.*$', '', '')
endfunction

" The last line above lnum that holds code (no comment, directive or label).
function! s:PreviousCode(lnum) abort
  let lnum = prevnonblank(a:lnum - 1)
  while lnum > 0 && getline(lnum) =~ '^\s*\%(//\|#\|\h\w*:\s*$\)'
    let lnum = prevnonblank(lnum - 1)
  endwhile
  return lnum
endfunction

" Whether the declaration on lnum opens a procedure body: not when it
" stands inside a dll block, whose procedures live elsewhere.
function! s:InDllBlock(lnum) abort
  let own = indent(a:lnum)
  let lnum = a:lnum - 1
  while lnum > 0
    if getline(lnum) !~ '^\s*$' && indent(lnum) < own
      return getline(lnum) =~? '^\s*dll\>'
    endif
    let lnum -= 1
  endwhile
  return 0
endfunction

function! s:Opens(lnum) abort
  let code = s:Code(a:lnum)
  if code !~ s:opens || (code =~ s:closed_on_line && code !~ s:closes)
    return 0
  endif
  return code !~? '^\s*\%(\%(integer\|string\)\s\+\)\=proc\>' || !s:InDllBlock(a:lnum)
endfunction

" A key assignment (`<Key>` in key tables, `[Command]` in command maps).
let s:key_line = '^\s*\%(<[^>]\+>\|\[\h\w*\]\)'
" The items that only stand at the top level.
let s:top_level = '^\c\s*\%(\%(public\|protected\|forward\)\s\+\|\%(\%(integer\|string\)\s\+\)\=proc\>'
      \ . '\|\%(keydef\|cmdmap\|menu\|menubar\|helpdef\|datadef\|dll\|binary\|config\|register\)\>\)'

" The column where the statements of the key assignment on lnum start, or
" -1 when the line holds only its keys.
function! s:KeyStatementColumn(lnum) abort
  let code = s:Code(a:lnum)
  let end = matchend(code, s:key_line . '\%(\s*<[^>]\+>\)\=\s*')
  return end < 0 || end >= strlen(code) ? -1 : end
endfunction

" The indentation of the key assignment whose statements reach the line
" above lnum, or -1: the search stops at the left margin and at blocks.
function! s:KeyAbove(lnum) abort
  let lnum = prevnonblank(a:lnum - 1)
  while lnum > 0
    let code = s:Code(lnum)
    if code =~ s:key_line
      return indent(lnum)
    elseif indent(lnum) == 0 || code =~ s:top_level
      return -1
    endif
    let lnum = prevnonblank(lnum - 1)
  endwhile
  return -1
endfunction

" The indentation of a key assignment on lnum: that of the key above it in
" the same block, one level inside the keydef or cmdmap that holds it, or
" the left margin at the top level.
function! s:KeyLevel(lnum) abort
  let lnum = prevnonblank(a:lnum - 1)
  while lnum > 0
    let code = s:Code(lnum)
    if code =~ s:key_line
      return indent(lnum)
    elseif code =~? '^\s*\%(keydef\|cmdmap\)\>'
      return indent(lnum) + shiftwidth()
    elseif code =~? '^\s*end\>' || code =~ '^\S'
      return 0
    endif
    let lnum = prevnonblank(lnum - 1)
  endwhile
  return 0
endfunction

" The indentation a statement gets from the code line above it.
function! s:AfterLine(prev) abort
  let column = s:KeyStatementColumn(a:prev)
  if s:Code(a:prev) =~ s:key_line
    return column >= 0 ? column : indent(a:prev) + shiftwidth()
  endif
  return indent(a:prev) + (s:Opens(a:prev) ? shiftwidth() : 0)
endfunction

function! GetOrmalIndent(lnum) abort
  let line = s:Code(a:lnum)
  let prev = s:PreviousCode(a:lnum)
  if line =~ '^\s*#'
    return indent(a:lnum)
  elseif prev == 0 || line =~ '^\s*\%(\$\|\h\w*:\s*$\)'
    return 0
  elseif line =~ s:key_line
    return s:KeyLevel(a:lnum)
  elseif line =~ s:top_level
    " A procedure of a dll block is one of its lines.
    let prev_line = s:Code(prev)
    if prev_line =~? '^\s*dll\>'
      return indent(prev) + shiftwidth()
    endif
    return prev_line =~? '^\s*\%(\%(integer\|string\)\s\+\)\=proc\>' && s:InDllBlock(prev) ? indent(prev) : 0
  elseif line =~? '^\s*end\>' && s:KeyAbove(a:lnum) >= 0
    return s:KeyAbove(a:lnum) - shiftwidth()
  endif
  let ind = s:AfterLine(prev)
  let prev_line = s:Code(prev)
  if line =~? '^\s*endcase\>'
    let ind -= prev_line =~? '^\s*case\>' ? 0 : prev_line =~? '^\s*\%(when\|otherwise\)\>' ? shiftwidth() : 2 * shiftwidth()
  elseif line =~? '^\s*\%(when\|otherwise\)\>'
    let ind -= prev_line =~? '^\s*case\>' ? 0 : shiftwidth()
  elseif line =~ s:closes
    let ind -= shiftwidth()
  endif
  return ind < 0 ? 0 : ind
endfunction
