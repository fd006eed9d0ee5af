// orc32: -a
// A public procedure at code offset 0: the first member is empty.
public proc First()
  Message("first")
end

public proc Second()
  First()
end
