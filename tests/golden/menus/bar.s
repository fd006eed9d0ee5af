// A menu bar names the menus it pulls down; its hotkeys are kept in lower
// and in upper case, and its width is the sum of its items' widths. The
// finishing pass widens a menu to fit the name of a key of its keydef.
keydef MenuKeys
  <CtrlAlt F10> GotoLine()
  <Alt G> GotoLine()
end

menu Edit()
  keydef = MenuKeys
  command = BackSpace()
  checkboxes
  "&Go to line", GotoLine()
  "Back"
end

menu Nothing()
  "&Nothing"
end

menubar MainMenu()
  history
  "&Edit", Edit()
  "&Nothing", Nothing(), , "nothing to choose"
end
