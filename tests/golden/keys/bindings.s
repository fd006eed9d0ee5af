// Top-level key assignments and what each key is bound to.
integer count
forward proc Later()

proc Early()
  count = count + 1
end

// A single call of a built-in command below 144, without arguments: the key
// is bound to the command's code and no code is left.
<Ctrl A> BackSpace()

// A call of a procedure that is already placed: bound to its address + 256,
// no code left.
<Ctrl B> Early()

// A procedure placed later: the 4-byte body stays and the key runs it.
<Ctrl C> Later()

// Statements: the body stays.
<Ctrl D> count = 0
         Up()

// The same built-in twice is silent; another binding is 106 and the first
// binding is kept, with no code left of the second.
<Ctrl A> BackSpace()
<Ctrl A> count = 5

// A two-key sequence: <Ctrl K> gets a second level, named by its display
// text (the modifier byte 2 and "K").
<Ctrl K><W> Down()
<Ctrl K><Ctrl Q> count = 7
// The first key of a sequence bound alone: 106.
<Ctrl K> Left()
// A key bound alone cannot start a sequence: 106.
<Ctrl A><X> Right()

// A HelpLine key binds a string, not statements.
<HelpLine> "F1 Help  F10 Menu"
<Shift HelpLine> "Shift: " + "more"

proc Later()
  count = 2
end
