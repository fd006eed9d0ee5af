#if 1
#message "the #if above is never closed"
