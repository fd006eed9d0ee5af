// orc32: -m
// No code and no data: every total of the summary is listed, all at 0 but
// the publics table's, which is its 4-byte head.
$ a text line only
