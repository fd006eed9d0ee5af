// Query, Set and Toggle at run time on the editor's default settings (the
// file carries no configuration area): an integer word, a truth value
// toggled twice, and a string setting used as an argument and printed.
// settings_area starts from a file of its own area instead.
// orcrun:
proc Main()
  WriteLine("TabWidth ", Query(TabWidth), " RightMargin ", Query(RightMargin))
  Set(TabWidth, 4)
  Set(RightMargin, Query(TabWidth) * 10)
  WriteLine("TabWidth ", Query(TabWidth), " RightMargin ", Query(RightMargin))
  WriteLine("Insert ", Query(Insert), " ", Toggle(Insert), " ", Toggle(Insert), " ", Query(Insert))
  Set(HelpFile, "my" + "help")
  WriteLine("HelpFile ", Query(HelpFile), " ", Length(Query(HelpFile)))
end
