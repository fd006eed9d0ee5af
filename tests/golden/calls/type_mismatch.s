// A string assigned to an integer variable: the message stands at the '='.
proc Main()
  integer n

  n = "abc"
end
