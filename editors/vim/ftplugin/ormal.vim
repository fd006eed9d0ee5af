" Ormal: comments, the build command and its messages for the quickfix list.

if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal comments=s1:/*,mb:*,ex:*/,:// commentstring=//\ %s
setlocal formatoptions-=t formatoptions+=croql
setlocal suffixesadd=.s,.si,.ui,.inc
setlocal include=^\\s*#include\\s*\\[\\=
setlocal iskeyword=@,48-57,_

" orc32 prints `file:line:column: error|warning|note: text [number]` with
" --diagnostics-format=gcc; a message without a place names the program.
setlocal makeprg=orc32\ --diagnostics-format=gcc\ %:S
setlocal errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m
setlocal errorformat+=%f:%l:\ %trror:\ %m,%f:%l:\ %tarning:\ %m,%f:%l:\ %tote:\ %m
setlocal errorformat+=%f:\ %trror:\ %m,%f:\ %tarning:\ %m,%f:\ %tote:\ %m
setlocal errorformat+=%-G%.%#

" The block keywords for % (matchit).
let b:match_ignorecase = 1
let b:match_words = '\<if\>:\<elseif\>:\<else\>:\<endif\>,'
      \ . '\<while\>:\<endwhile\>,\<repeat\>:\<until\>,\<loop\>:\<endloop\>,'
      \ . '\<for\>:\<endfor\>,\<do\>:\<enddo\>,'
      \ . '\<case\>:\<when\>:\<otherwise\>:\<endcase\>,\<config\>:\<endconfig\>'

let b:undo_ftplugin = 'setlocal comments< commentstring< formatoptions< suffixesadd< include<'
      \ . ' iskeyword< makeprg< errorformat< | unlet! b:match_ignorecase b:match_words'
