#message "inc/chain9.s is open"
