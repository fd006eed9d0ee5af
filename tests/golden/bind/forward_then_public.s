// orc32: -a
// `public` on the body of a procedure declared `forward` before makes it a
// member, as a procedure declared public at once is.
forward proc Later()

public proc First()
  Later()
end

public proc Later()
  Message("later")
end
