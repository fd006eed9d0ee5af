// A blank between '#' and the name: in compiled text the directive name is
// empty, which is the note for an unknown directive. No token is read, so
// the top level then meets the empty name and reports a syntax error.
# if 1
#endif
