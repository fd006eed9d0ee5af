// A title is no option of a menu bar: 207, and the word alone is read past,
// so what follows it is taken as the first item.
menubar MainMenu()
  title = "Main"
  "&File", Files()
end
