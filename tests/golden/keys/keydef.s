// Named key tables. A keydef used before its block waits for its table's
// offset in the key-table section through a placeholder; the tables follow
// the source's own table in declaration order, with bit 15 of their size
// set. The table named PromptKeys is the prompt-keys table of the header.
forward keydef Editing

proc Main()
  Enable(Editing)
end

keydef Editing
  <Ctrl A> BackSpace()
  <Ctrl K><B> Down()
  <Alt X> Main()
end Editing

keydef Empty
end

keydef promptkeys
  <Escape> Exit()
end

proc Later()
  Disable(Editing)
  Enable(Empty)
end

<F1> Later()
