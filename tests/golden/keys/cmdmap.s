// A command map: its event bodies, flags and keydef field, then one entry
// per replaced built-in command. An entry bound to a single built-in call
// keeps no code; other entries keep their bodies. The record follows them.
integer steps

keydef MapKeys
  <Ctrl Z> Up()
end

proc Count()
  steps = steps + 1
end

cmdmap Moves
  prologue = Count()
  cleanup = BackSpace()
  flags = 3
  keydef = MapKeys
  [Up] Down()
  [Down] steps = steps - 1
         Up()
  [Left] Count()
end Moves

proc Main()
  integer n
  n = Enable(MapKeys)
end
