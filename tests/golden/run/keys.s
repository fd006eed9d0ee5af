// Key assignments run with --key: a body of statements, a key bound to a
// placed procedure (its address + 256 in the table), a key without any
// binding, and one bound to a built-in command rather than a body.
// orcrun: --key <Ctrl D>
// orcrun: --key <Ctrl B>
// orcrun: --key <Alt X>
// orcrun: --key <Ctrl Z>
// orcrun: --key <Ctrl A>
integer count

proc Show()
  WriteLine("count ", count)
end

proc Main()
  WriteLine("main")
end

<Ctrl A> BackSpace()
<Ctrl B> Show()
<Ctrl D> count = 3
         Show()
<Alt X> WriteLine("alt x")
