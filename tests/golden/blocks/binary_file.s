// A binary block with a file: its procedures at offsets into it.
binary "code.bin"
  proc Start() : 0
  proc Stop() : 2
end
integer x = "text"                          // a later error is still found
