// #ifexist and #ifnexist search with wildcards; only plain files count:
// directories and hidden files (inc/.hidden.tmp) do not.
#ifexist "inc/*.bak"
#message "a file matches inc/*.bak"
#endif
#ifexist ["INC/O?D.BAK"]
#message "the bracket form is relative to this file's folder"
#endif
#ifnexist "inc/*.zzz"
#message "nothing matches inc/*.zzz"
#endif
#ifexist "inc/*.tmp"
#error "a hidden file counted"
#endif
#ifexist "inc"
#error "a folder counted"
#endif
