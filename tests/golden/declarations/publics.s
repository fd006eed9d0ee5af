// Public and protected procedures enter the publics table by name; the
// protected one with protection 2.
protected proc Zeta()
end

public proc Alpha()
end

proc Main()
end
