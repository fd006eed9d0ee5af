#message "in inc/open_false.s"
#if 0
#error "inside the false branch"
