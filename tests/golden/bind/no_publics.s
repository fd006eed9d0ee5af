// orc32: -a
// No public procedure: one code member holding the whole code, and the key
// member, empty as the compiled macro file's key tables would be. No
// compiled macro file and no "++main++".
proc Helper()
  Message("x")
end

proc Main()
  Helper()
end
