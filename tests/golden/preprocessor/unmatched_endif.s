#if 1
#message "the branch is open"
#endif
#endif
#message "never reached"
