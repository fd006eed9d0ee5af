// inc/open_comment.s ends inside a comment, which goes on here: the rest of
// the #include line and the next line belong to it.
#include "inc/open_comment.s" #error "inside the comment"
#error "still inside the comment" */
#message "after the comment"
