// A string parameter passed by value cannot be assigned.
proc Show(string text)
  text = "changed"
end
