// editkeys.s - a few everyday key bindings, a two-key sequence, a key table
// for a "line mode" that a procedure switches on, and a menu that shows
// which key runs each of its commands.

integer LineMode = 0

forward menu EditMenu()
forward proc LineModeOff()

keydef LineKeys
    <Ctrl C>        MarkLine() Copy()
    <Ctrl X>        MarkLine() Copy() DelLine()
    <Escape>        LineModeOff()
end LineKeys

// Line mode: Ctrl C and Ctrl X work on whole lines until Escape.
proc LineModeOn()
    LineMode = 1
    Enable(LineKeys)
    Message("Line mode: Ctrl C copies, Ctrl X cuts the line, Escape ends")
end

proc LineModeOff()
    LineMode = 0
    Disable(LineKeys)
    Message("Line mode off")
end

proc ToggleLineMode()
    if LineMode
        LineModeOff()
    else
        LineModeOn()
    endif
end

// Loading the macro tells what it offers.
proc Main()
    Message("F10: edit menu; Ctrl K L: line mode")
end

<Ctrl S>            SaveFile()
<Ctrl Z>            Undo()
<F10>               EditMenu()
<Ctrl K><L>         ToggleLineMode()
<Ctrl K><D>         DelLine()

menu EditMenu()
    title = "Edit"
    "&Save",                SaveFile()
    "&Undo",                Undo()
    "&Delete line",         DelLine()
    "",                     , divide
    "&Line mode" [LineMode : 1], ToggleLineMode(), dontclose, "Ctrl C/X work on lines"
end
