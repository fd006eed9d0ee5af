// orc32: -m
// A source of only comments holds no item: 326 at its end is fatal, and the map goes.
