// A file with a configuration section carries the whole area as its header;
// the run's Query reads the values the section set and the defaults of the
// rest.
// orcrun:
config
  TabWidth = 3
  RightMargin = 60
endconfig

proc Main()
  WriteLine(Query(TabWidth), " ", Query(RightMargin), " ", Query(HelpFile), " ", Query(Insert))
end
