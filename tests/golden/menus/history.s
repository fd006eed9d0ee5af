// The history number: `history` alone is list 1, a constant gives its low
// byte, and a number computed at run time leaves the head's field as a menu
// starts it (0; 1 for a menu bar) with flags A 0x02 and the body's position.
integer depth = 5

menu Alone()
  history
  "&One"
end

menu Fixed()
  history = 260
  "&Two"
end

menu Computed()
  history = depth * 2
  "&Three"
end

menubar Bar()
  history = depth
  "&Menu", Alone()
end

proc Main()
  Alone()
  Fixed()
  Computed()
  Bar()
  depth = depth + 1
end
