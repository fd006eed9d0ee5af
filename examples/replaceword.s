// replaceword.s - asks for a word and what should take its place, and
// replaces it everywhere in the file as a whole word; tells how many
// places changed. The cursor stays where it was.

proc Main()
    string word[40] = "", replacement[40] = "", options[8] = "w"
    integer count = 0

    if not Ask("Replace the word:", word) or word == ""
        return ()
    endif
    if not Ask("With:", replacement)
        return ()
    endif
    if YesNo("Ignore case?") == 1
        options = options + "i"
    endif
    PushPosition()
    if Find(word, options + "g")
        count = 1
        while RepeatFind()
            count = count + 1
        endwhile
        Replace(word, replacement, options + "gn")
    endif
    PopPosition()
    Message("Replaced ", count, " times")
end
