// A menu whose items are all dividers or skipped has nothing to select.
menu Nothing()
  "", , divide
  "-", , skip
end
