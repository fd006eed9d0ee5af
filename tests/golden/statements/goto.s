// Two gotos to a label defined later share its placeholder and are both
// patched when the label is defined; a goto after the label jumps back.
// A name that is no symbol, followed by a colon, defines a label too.
proc Main()
  goto later
  Up()
  goto later
later:
  Down()
  goto later
  halt
top:
  Left()
  goto top
end
