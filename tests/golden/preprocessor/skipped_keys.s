// Inside a skipped #if branch, a key literal at a line start is read as a
// key literal, as in compiled text: the '#', '/', quote and apostrophe keys
// start no directive, comment or string there.
#if 0
<Shift #> InsertText("#")
</> InsertText("/")
<'> InsertText("'")
<"> InsertText('"')
<Ctrl K><#> Up()
#endif

proc Main()
  Up()
end
