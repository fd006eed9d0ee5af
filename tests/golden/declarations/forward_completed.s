// Forward declarations leave no code. The later declaration may name the
// parameters differently; it has the same types, so it completes P.
forward proc P(integer a)
forward string proc S()

proc P(integer b)
end

string proc S()
end

proc Main()
end
