// sortlines.s - sorts the lines of the marked block, or of the whole file
// when nothing is marked, in ascending order.

constant ASCENDING = 0

proc Main()
    if isBlockMarked()
        Sort(ASCENDING)
    else
        PushPosition()
        BegFile()
        MarkLine()
        EndFile()
        MarkLine()
        Sort(ASCENDING)
        UnMarkBlock()
        PopPosition()
    endif
end
