// orc32: -a
// The key tables: "KeyDefBase" holds the table count and the source's own
// table, each keydef's table follows under its own name; every full line
// of the key part ends with ", ".
public proc Run()
  Message("run")
end

<F1> Run()

keydef Editing
  <Ctrl A> Message("a")
  <Ctrl B> Run()
end

keydef Empty
end
