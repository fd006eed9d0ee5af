// `public` on the body of a procedure declared `forward` before makes it
// public: B and the protected C are in the publics table, as A is.
forward proc B()
forward proc C()

proc Main()
  B()
  C()
end

public proc A()
end

public proc B()
  Message("b")
end

protected proc C()
end
