// orc32: -a
// A failed compile leaves neither the ".c" nor the ".h" file.
public proc P(integer a)
  Message(Format(a))
end
