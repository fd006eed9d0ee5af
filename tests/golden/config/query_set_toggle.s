// Query, Set and Toggle of stored settings and run-time values.
string s[40]
integer i

proc Main()
  i = Query(TabWidth)                      // QUERYINT 158
  s = Query(FindOptions)                   // QUERYSTR 11
  Message(Query(FindOptions))              // a print list is no argument list: no temporary
  InsertText(Query(FindOptions))           // inside arguments: copied into a temporary
  Set(TabWidth, i + 1)                     // SETINT
  Set(FindOptions, "IX")                   // SETSTR
  Set(PrintDevice, "lpt1")                 // dropped: warning, string 25
  Toggle(Insert)                           // TOGGLE 152
  i = Query(BlockBegLine)                  // run-time value: a built-in call
  i = Query(Attr)                          // set and queried: the code after the Set code
  Set(Attr, 0x1E)                          // PUSHLONG, its Set code
  i = Query(MaxEMS)                        // dropped integer: reads as 0
  Set(MaxEMS, i)                           // dropped integer: the value, nothing stored
  if Toggle(EliminateSnow)                 // dropped truth value: stays 0
  endif
  i = Query(StartupVideoMode)
end
