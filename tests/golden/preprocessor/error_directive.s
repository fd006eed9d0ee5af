#message "before the error"
#error "stop here"
#message "never reached"
