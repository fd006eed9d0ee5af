// A menu's record: head, name, title, hotkeys, then one record per item.
// Items bound to the same command as a key get that key's name after the
// whole compile, and the menu widens to fit it.
integer level = 3
string where[20] = "here"
forward menu Files()
forward menu History()

proc Main()
  Files()
  History()
end

<Ctrl S> SaveFile()
<Alt W> level = level + 1

menu Files()
  title = "Files"
  x = 5
  history
  "&Save", SaveFile()
  // a '&' before the sixth character of the remaining text
  "Save &As", SaveAs()
  "Rock && Roll"
  "", , divide
  "&Level" [level : 3], , closeafter, "the level"
  "&Where" [where : -8], , level
  "\&Amp", BackSpace(), dontclose
  "Grow", level = level + 1
end

menu History()
  history = 3
  nokeys
  noescape
  "&One"
end
