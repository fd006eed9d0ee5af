// orc32: -m
// A fatal error ends the run: the map file is removed with it.
proc First()
end

proc Second(
