proc Main()
  Toggle(Insert)
  Toggle(TabWidth)                         // 301: only truth values toggle
end
