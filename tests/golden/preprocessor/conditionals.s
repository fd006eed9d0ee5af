// Conditionals: each branch that is compiled says so with a #message; a
// branch that must be skipped holds an #error, which would end the compile.
#ifdef ORC_INVOKED
#message "ORC_INVOKED is declared"
#else
#error "ORC_INVOKED missing"
#endif

#ifdef win32
#message "WIN32 is declared (names are case-blind)"
#endif

// _UI_MACRO_ is a declared name here, not an unknown _NAME_ constant.
#ifdef _UI_MACRO_
#message "_UI_MACRO_ is declared"
#endif
#ifndef _UI_MACRO_
#error "_UI_MACRO_ missing"
#endif

#ifndef NotDeclaredAnywhere
#message "ifndef of an undeclared name"
#endif

#if 0
#error "#if 0 compiled"
#else
#message "#if 0 takes its #else branch"
#endif

#if 1
#message "#if 1 takes its first branch"
#else
#error "#else of #if 1 compiled"
#endif

// Nested conditionals in a skipped branch are skipped whole, whatever their
// conditions; nothing in them is reported or carried out.
#if 2 - 2
  #if 1
    #error "nested #if 1 compiled"
  #else
    #error "nested #else compiled"
  #endif
  #ifdef ORC_INVOKED
    #include "no such file.s"
  #endif
  @ invalid characters ` \ and an "unterminated string
  12abc _NOT_A_CONSTANT_ <Ctrl
  #  define   ORC_INVOKED 5
#elSE
#message "the #else after a nested skipped block"
#endif

#if defined(WIN32GUI) and not defined(NotDeclaredAnywhere) and EDITOR_VERSION >= 4500h
#message "defined() and operators in #if"
#endif

// Text lines follow the branches as well: only the compiled one is stored.
#ifndef WIN32
$ text line of a skipped branch
#else
$ text line of the compiled branch
#endif
