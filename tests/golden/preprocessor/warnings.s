// #warning switches a note or a warning off (value 0) and on again.
#warning MessageDirective 0
#message "not shown: MessageDirective is off"
#warning messagedirective 1
#message "shown: MessageDirective is on again"

#warning WarnDirective 1 - 1
#warn "not shown: WarnDirective is off"
#warning WARNDIRECTIVE ORC_INVOKED
#warn "shown: WarnDirective is on again"

// An unknown name is an error; its value is read all the same.
#warning Bogus 0
#message "after the unknown warning name"
