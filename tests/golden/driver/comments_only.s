// orc32: -m
// A source of only comments: the reader runs to its end and the map stays.
