// The simulated text buffer, loaded from buffer.txt: cursor moves,
// reading the line, inserting text and lines, deleting, and a line block.
// The buffer is printed after the run.
// orcrun: --text buffer.txt --print-buffer
proc Main()
  WriteLine(NumLines(), " lines, at ", CurrLine(), ":", CurrCol(), " '", GetText(1, CurrLineLen()), "'")
  Down()
  WriteLine(CurrLineLen(), " ", PosFirstNonWhite(), " [", GetText(3, 3), "]")
  EndLine()
  InsertText("!")
  WriteLine(CurrCol(), " ", CurrChar())
  BegLine()
  WriteLine(CurrChar(), " ", Down(), Down(), CurrLine())
  AddLine("added")
  InsertLine("inserted")
  WriteLine(CurrLine(), " of ", NumLines())
  GotoLine(1)
  GotoColumn(7)
  DelChar()
  InsertText("L")
  MarkLine(2, 3)
  WriteLine(isBlockMarked(), " <", GetMarkedText(), ">")
  UnMarkBlock()
  GotoLine(NumLines())
  DelLine()
  WriteLine(Up(), CurrLine())
end
