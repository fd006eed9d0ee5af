" Ormal sources: `.ui` and `.si` always; `.s` only when its first meaningful
" lines look like Ormal, so that an assembler source stays assembler.
autocmd BufNewFile,BufRead *.ui,*.si call ormal#SetFileType()
autocmd BufRead *.s if ormal#LooksLikeOrmal() | call ormal#SetFileType() | endif
