// datestamp.s - inserts today's date and the time at the cursor, as
// "2026-12-18 14:05".

string proc TwoDigits(integer n)
    return (Format(n:2:"0"))
end

proc Main()
    integer year, month, day, weekday

    GetDate(year, month, day, weekday)
    InsertText(Format(year, "-", TwoDigits(month), "-", TwoDigits(day), " ", GetTimeStr()))
end
