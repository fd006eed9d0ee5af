// Parameters: s takes two slots (12 and 16) and has the address 16, a lies
// at 20; the parameter block is 12 bytes and the body begins with PARAMS 12.
// Q has a string local, so it keeps its FRAME; R has neither locals nor
// temporaries and loses it.
proc P(integer a, var string s)
end P

proc Q(integer n)
  string name[10]
end

proc R()
end r

proc pascal()
end
