#else
#message "skipped up to the endif"
#endif
