// wordcount.s - counts the words of the current file and shows the total.
// A word is a run of word characters (isWord); the cursor position is kept.

integer proc WordsInLine(string text)
    integer words = 0, insideWord = False, i = 1

    while i <= Length(text)
        if isWord(text[i])
            if not insideWord
                words = words + 1
                insideWord = True
            endif
        else
            insideWord = False
        endif
        i = i + 1
    endwhile
    return (words)
end

proc Main()
    integer total = 0, line = 1

    PushPosition()
    while line <= NumLines()
        GotoLine(line)
        total = total + WordsInLine(GetText(1, CurrLineLen()))
        line = line + 1
    endwhile
    PopPosition()
    Message("Words: ", total)
end
