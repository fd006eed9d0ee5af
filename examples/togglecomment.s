// togglecomment.s - puts "// " in front of the current line, or takes it
// away when the line already starts with it; then moves to the next line.

string CommentMark[] = "// "

proc ToggleComment()
    integer first

    first = PosFirstNonWhite()
    if first == 0               // an empty line stays as it is
        Down()
        return ()
    endif
    GotoPos(first)
    if GetText(first, Length(CommentMark)) == CommentMark
        DelChar(Length(CommentMark))
    else
        InsertText(CommentMark)
    endif
    Down()
end

proc Main()
    ToggleComment()
end
