// A statement at the top level starts no item.
x = 1
