$ Macro of the day
$ second line
