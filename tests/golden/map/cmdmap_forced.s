// orc32: -m -i
// -i compiles in ".si" mode: the summary lists the CmdMap total here too.
proc Main()
end
