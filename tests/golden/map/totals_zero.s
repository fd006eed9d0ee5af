// orc32: -m
// No code and no data: every total of the summary is listed, all at 0 but
// the publics table's (its 4-byte head) and the key tables' (the source's
// own table, empty: 10 bytes).
$ a text line only
