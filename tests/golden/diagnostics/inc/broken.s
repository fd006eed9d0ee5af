// A misspelt command, included by the format cases.
proc Other()
    NumLnes()
end
