#message "in inc/open_if.s"
#if 1
