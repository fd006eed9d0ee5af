" Runs inside a headless Vim (see vim_test.sh): the syntax groups at the
" places of positions.tsv, the file types of filetypes.tsv, and :make into
" the quickfix list. Each failure is a line of the file named by
" $ORC_TEST_RESULTS; the shell script prints them and fails.

let s:root = $ORC_SOURCE_DIR
let s:failures = []
let s:checked = 0
let s:groups = {'keyword': 'ormalKeyword', 'command': 'ormalCommand', 'setting': 'ormalSetting',
      \ 'constant': 'ormalConstant', 'string': 'ormalString', 'comment': 'ormalComment',
      \ 'key': 'ormalKey', 'directive': 'ormalDirective', 'number': 'ormalNumber',
      \ 'invalid': 'ormalNumberError', 'textline': 'ormalTextLine', 'helptext': 'ormalHelpText',
      \ 'none': ''}

function! s:Fail(text) abort
  call add(s:failures, a:text)
endfunction

" The rows of a tab-separated table, without its comment lines.
function! s:Rows(name) abort
  let rows = []
  for line in readfile(s:root . '/tests/editors/' . a:name)
    if line !~ '^#' && line !~ '^\s*$'
      call add(rows, split(line, "\t"))
    endif
  endfor
  return rows
endfunction

" The innermost syntax group at line, column; a region without a group of
" its own (the text block) counts as no group.
function! s:GroupAt(lnum, col) abort
  let name = synIDattr(synID(a:lnum, a:col, 0), 'name')
  return name ==# 'ormalTextBlock' ? '' : name
endfunction

function! s:CheckPositions() abort
  for [file, line, text, class] in s:Rows('positions.tsv')
    let lnum = str2nr(line)
    let path = s:root . '/' . file
    if expand('%:p') !=# path
      execute 'silent edit ' . fnameescape(path)
    endif
    let col = stridx(getline(lnum), text) + 1
    if col == 0
      call s:Fail(printf('%s:%s: "%s" is not on the line', file, lnum, text))
      continue
    endif
    " The first and the last character of the text have the class.
    for at in [col, col + strlen(text) - 1]
      let group = s:GroupAt(lnum, at)
      if group !=# s:groups[class]
        call s:Fail(printf('%s:%s:%d: "%s" is %s, expected %s (%s)', file, lnum, at, text,
              \ group ==# '' ? 'no group' : group, s:groups[class], class))
      endif
    endfor
    let s:checked += 1
  endfor
endfunction

function! s:CheckFileTypes() abort
  for [file, language] in s:Rows('filetypes.tsv')
    execute 'silent edit! ' . fnameescape(s:root . '/' . file)
    if &filetype !=# language
      call s:Fail(printf('%s: file type %s, expected %s', file, &filetype, language))
    endif
    let s:checked += 1
  endfor
endfunction

" :make runs orc32 (on PATH) with the gcc format over a copy of the faulty
" source; every message becomes a typed entry at its place.
function! s:CheckMake() abort
  let dir = tempname()
  call mkdir(dir)
  execute 'cd ' . fnameescape(dir)
  call writefile(readfile(s:root . '/tests/editors/fixtures/faulty.s'), 'faulty.s')
  silent edit! faulty.s
  silent make!
  let entries = map(filter(getqflist(), 'v:val.valid'),
        \ 'printf("%s:%d:%d:%s", bufname(v:val.bufnr), v:val.lnum, v:val.col, v:val.type)')
  let expected = ['faulty.s:5:17:n', 'faulty.s:7:9:w', 'faulty.s:8:5:e', 'faulty.s:8:5:n']
  if entries != expected
    call s:Fail('quickfix after :make: ' . string(entries) . ', expected ' . string(expected))
  endif
  if &makeprg !~# '--diagnostics-format=gcc'
    call s:Fail('makeprg is ' . &makeprg)
  endif
  let s:checked += 1
endfunction

filetype plugin indent on
syntax on
call s:CheckPositions()
call s:CheckFileTypes()
call s:CheckMake()
call writefile(s:failures + [printf('%d checks, %d failures', s:checked, len(s:failures))], $ORC_TEST_RESULTS)
qall!
