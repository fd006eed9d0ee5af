#message "in inc/open_comment.s"
/* a comment that the file does not close
