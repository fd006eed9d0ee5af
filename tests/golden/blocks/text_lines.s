$ The first line is stored as it stands
$ abc
$ xxxxxxxxxxxxxxxxxxxx
$
proc Main()
end
