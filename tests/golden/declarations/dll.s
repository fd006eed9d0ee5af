// Two dll blocks: the first with the plain marker 0x80, an export name of
// its own for Sleep and the convention byte 0x20; the second with the
// library name in angle brackets (marker 0xC0) and a "pascal" procedure
// (convention byte 0).
dll "kernel32.dll"
  integer proc GetTickCount()
  proc Sleep(integer ms) : "SleepEx"
end

dll "<user32>"
  integer proc pascal MessageBoxA(integer owner, string body, string title, integer style)
end

proc Main()
end
