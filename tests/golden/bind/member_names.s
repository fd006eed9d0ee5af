// orc32: -a
// A member name that C cannot take as it is stops the binding files, each
// one named where it is declared: a C keyword, a name the structure has
// already, a name C reserves to its compiler.
public proc int()
  Message("int")
end

public proc static()
  Message("static")
end

public proc KeyDefBase()
  Message("twice")
end

public proc Fine()
  Message("fine")
end

keydef BuiltInMacroBase
  <Ctrl A> Message("a")
end

public proc _Reserved()
  Message("reserved")
end
