#message "the #if below is never closed"
  #if 0
#message "skipped"
