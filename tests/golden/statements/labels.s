// A goto to a label defined later waits for it; both gotos share its
// placeholder. A label defined twice is reported at its second definition;
// a label that a goto names but the body never defines is reported when
// the body ends.
proc Main()
  goto later
  Up()
  goto later
later:
  Down()
  goto later
later:
  goto nowhere
end
