// orc32: -m
// Key tables are listed after the source: the source's own table as
// "unnamed" (with the section's table count), then each keydef's table.
// Key-assignment bodies have no line; their code counts in the Proc total.
proc Main()
  Message("main")
end

keydef Editing
  <Ctrl A> BackSpace()
  <Alt X> Message("x") Main()
end Editing

<F1> Message("help") Main()
<F2> Main()
