" Vim syntax file for Ormal, the macro language of the KVE editor.
" The word lists (keywords, built-in commands, settings, constants,
" directives, key names) are in autoload/ormal/words.vim, generated from the
" compiler's tables.

if exists('b:current_syntax')
  finish
endif

syn case ignore
runtime autoload/ormal/words.vim
" Macro sources are small, and a text block is known only from its start.
syn sync fromstart

" Numbers: 31, 0x1F, 1Fh and 11111b; any other word that starts with a
" digit is an invalid number. The later, valid forms win where both match.
syn match ormalNumberError "\<\d\w*\>"
syn match ormalNumber "\<\d\+\>"
syn match ormalNumber "\<\d\x*h\>"
syn match ormalNumber "\<[01]\+b\>"
syn match ormalNumber "\<0x\x*\>"

" `_NAME_`: a predefined constant (the lexer strips the underscores).
syn match ormalConstant "\<_\w*_\>"

" Strings in either quote; no escapes, and a string ends with its line.
syn match ormalString +"[^"]*"+
syn match ormalString +'[^']*'+
syn match ormalStringError +"[^"]*$+
syn match ormalStringError +'[^']*$+

" A key literal: any `<...>` that is the first token of a line (`<>>` is the
" key `>` there, and a key may be the name of a constant), and one with a
" known key name anywhere else (autoload/ormal/words.vim).
syn match ormalKey "^\s*\zs<\%(>\|[^>]\+\)>"

" A `$` line at the top level is text kept in the compiled file.
syn match ormalTextLine "^\s*\$.*$"

syn keyword ormalTodo contained TODO FIXME XXX NOTE
syn match ormalComment "//.*$" contains=ormalTodo,@Spell
syn region ormalComment start="/\*" end="\*/" contains=ormalTodo,@Spell

" helpdef and datadef blocks: their lines are text, up to `end`.
syn keyword ormalKeyword helpdef datadef nextgroup=ormalTextBlock skipwhite
syn region ormalTextBlock start="\h" matchgroup=ormalKeyword end="^\s*\zsend\>" contained
      \ contains=ormalHelpText,ormalComment,ormalDirective,ormalNumber,ormalConstant,ormalStringError
syn match ormalHelpText +"[^"]*"+ contained
syn match ormalHelpText +'[^']*'+ contained

" A label: a name and a colon alone on a line, the target of goto.
syn match ormalLabel "^\s*\h\w*:\s*$"

hi def link ormalKeyword Keyword
hi def link ormalCommand Function
hi def link ormalSetting Identifier
hi def link ormalConstant Constant
hi def link ormalNumber Number
hi def link ormalNumberError Error
hi def link ormalString String
hi def link ormalStringError Error
hi def link ormalHelpText String
hi def link ormalKey Special
hi def link ormalDirective PreProc
hi def link ormalTextLine SpecialComment
hi def link ormalComment Comment
hi def link ormalTodo Todo
hi def link ormalLabel Label

let b:current_syntax = 'ormal'
