// orc32: -m
// An ordinary error: no compiled macro file, but the map file stays, with
// every procedure compiled.
public proc First(integer n)
  Message(Format(n))
end

proc Second()
end
