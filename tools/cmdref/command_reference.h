/*
 * Builds one Markdown page as a single string: fixed text, a table of argument kinds, a row per
 * built-in command and a table of the commands orcrun simulates. commandReference() drives the
 * work, and commandRow() joins the cells that resultText(), argumentsText() and notesText() derive
 * from one table record. The functions keep no state, so equal tables give equal text, which the
 * comparison with the checked-in page relies on. Wording and spacing here are part of that output,
 * so changing either means regenerating the page.
 */
#pragma once
// The command reference for macro writers, written from the command table
// itself so that the two cannot disagree. `cmdref` prints it; a test checks
// that docs/commands.md is its current output.
#include <string>
#include <string_view>

#include "codegen/operand.h"
#include "runner/builtins.h"
#include "symbols/builtin_tables.h"

namespace orc::cmdref {

// An argument kind with the name commands.def uses for it and what a macro
// writes there.
struct ArgKind {
  // Type and mode together form the key; argKindName() compares both, so two kinds may share a
  // type and differ only in mode.
  ArgDesc desc;
  std::string_view name;
  std::string_view meaning;
};

// The order counts twice: the kinds table is printed in it, and argKindName() takes the first
// match, so of two entries with equal type and mode the later one would never be named.
inline constexpr ArgKind kArgKinds[] = {
    {kArgWord, "Word", "an integer: a count, a flag set, a screen column or row, a history item"},
    {kArgLong, "Long", "an integer of 32 bits: a line number, a position, a buffer id, a handle, a key code"},
    {kArgByte, "Byte", "an integer of 0 to 255: a screen attribute"},
    {kArgHistory, "History", "the number of a history list, such as _FIND_HISTORY_"},
    {kArgWordOrEmpty, "WordOrEmpty", "an integer, or nothing (written empty) to keep the current value"},
    {kArgChar, "Char", "a character (the first character of a string)"},
    {kArgText, "Text", "a string the command reads: search text, prompt, name"},
    {kArgTextValue, "TextValue", "a string the editor keeps a copy of"},
    {kArgFileName, "FileName", "a file or path name, at most 255 characters"},
    {kArgOptions, "Options", "an option string of at most 32 characters, such as search options"},
    {kArgSystemText, "SystemText", "a string handed on to the operating system: a directory, file, profile, program"},
    {kArgStrVar, "StrVar", "a string variable that receives text"},
    {kArgBufferVar, "BufferVar", "a string variable filled as a read buffer"},
    {kArgIntVar, "IntVar", "an integer variable that receives a value"},
    {kArgAnyVar, "AnyVar", "any variable; its address is passed"},
    {kArgRegisters, "Registers", "a register set"},
    {kArgProc, "Proc", "the name of a procedure"},
    {kArgKeyDef, "KeyDef", "the name of a keydef block"},
    {kArgCmdMap, "CmdMap", "the name of a command map"},
    {kArgMenu, "Menu", "the name of a menu"},
    {kArgMenuOrIntVar, "MenuOrIntVar", "the name of a menu, or an integer variable holding one"},
    {kArgDataDef, "DataDef", "the name of a datadef block"},
    {kArgHelpDef, "HelpDef", "the name of a helpdef block"},
};

// The kind name of an argument descriptor.
inline std::string_view argKindName(const ArgDesc& desc) {
  for (const ArgKind& kind : kArgKinds)
    if (kind.desc.type == desc.type && kind.desc.mode == desc.mode) return kind.name;
  // Marks a descriptor that kArgKinds does not cover; a test fails when a command in the table has
  // one, so a new kind needs an entry above.
  return "?";
}

// The result column: the group, and a string result's capacity.
inline std::string resultText(const BuiltinCommand& command) {
  switch (command.returnType) {
    case kTypeNone: return "none";
    case kTypeTruth: return "boolean";
    case kTypeInteger: return "integer";
    case kTypeChar: return "character";
    // Only string results read resultLength: a string command with the value 32 shows as "string
    // (32)".
    case kTypeString: return "string (" + std::to_string(command.resultLength) + ")";
    default: return "?";
  }
}

// The arguments column: the kinds in order, the optional ones in brackets.
inline std::string argumentsText(const BuiltinCommand& command) {
  // A null list is a command without arguments and gives an empty cell; it has to be caught before
  // the count is read below.
  if (command.args == nullptr) return "";
  std::string text;
  // The optional arguments are the last ones. Ask has three with one optional, so firstOptional is
  // 3 - 1 = 2 and only index 2 gets brackets: "Text, StrVar, [History]".
  int32_t firstOptional = command.args->count - command.optionalArgs;
  for (int32_t i = 0; i < command.args->count; ++i) {
    if (i > 0) text += ", ";
    bool optional = i >= firstOptional;
    text += optional ? "[" : "";
    text += argKindName(command.args->args[i]);
    text += optional ? "]" : "";
  }
  return text;
}

// What a call form means to the macro writer.
inline std::string_view formText(uint8_t form) {
  // Masked first, so that bits outside kFormMask cannot keep a form from matching its case;
  // notesText() tests the repeat bit on its own.
  switch (form & kFormMask) {
    case kFormArgsNext: return "without arguments; called with arguments, the next row applies";
    case kFormQuery: return "Query(Variable): the value of a configuration variable";
    case kFormToggle: return "Toggle(Variable): flips a boolean configuration variable";
    case kFormSet: return "Set(Variable, value): sets a configuration variable";
    case kFormQueryInt: return "QueryInt(word index)";
    // This form and the next two have no names of their own here and are reached by their offset
    // from kFormQueryInt, so the four values must stay consecutive.
    case kFormQueryInt + 1: return "QueryStr(string index)";
    case kFormQueryInt + 2: return "SetInt(word index, value)";
    case kFormQueryInt + 3: return "SetStr(string index, text)";
    case kFormToggleInt: return "ToggleInt(word index)";
    case kFormPrintList: return "print list: items joined by `,` (directly) or `;` (with a blank), each item "
                                "optionally `:width:fill` and, for numbers, `:base`";
    // Empty for a plain call; notesText() then starts with its first added note and no separator.
    default: return "";
  }
}

// The notes column: the call form, the repeat count, the `.si`-only mark, the
// editor's note for an unsupported command.
inline std::string notesText(const BuiltinCommand& command) {
  std::string_view name = command.name;
  std::string notes(formText(command.form));
  // Puts "; " before a note only when one is already there, so the order of the calls below is the
  // order in the cell. Up yields "takes a repeat count: Up(3); can be bound to a key directly".
  auto add = [&notes](std::string_view text) { notes += notes.empty() ? "" : "; "; notes += text; };
  // A trailing '+' marks the row for the same command called with arguments, and the mark is cut
  // off for the note; isAutoLoaded2 is such a row without the mark, so it is matched by its full
  // name. The name must not be empty, since back() needs a character.
  if (name.back() == '+' || name == "isAutoLoaded2")
    add("the call of " + std::string(name == "isAutoLoaded2" ? "isAutoLoaded" : name.substr(0, name.size() - 1)) +
        " with arguments");
  if ((command.form & kFormRepeat) != 0) add("takes a repeat count: " + std::string(name) + "(3)");
  // Both ends are excluded: code 0 and codes from kCodeOneByteLimit upwards get no key note.
  if (command.code > 0 && command.code < kCodeOneByteLimit) add("can be bound to a key directly");
  if (command.restricted != 0) add("only in .si sources");
  // Null and empty differ here: null adds nothing, an empty note gives a bare "not supported", and
  // other text follows after a colon.
  if (command.note != nullptr)
    add(std::string("not supported") + (*command.note != '\0' ? ": " + std::string(command.note) : ""));
  return notes;
}

// One table row per command.
inline std::string commandRow(const BuiltinCommand& command) {
  // Six cells, in the order of the header that commandReference() writes. They are joined
  // unescaped, so a '|' or a line end in a name or note would break the row.
  return "| `" + std::string(command.name) + "` | " + resultText(command) + " | " + argumentsText(command) +
         " | " + std::to_string(command.optionalArgs) + " | " + std::to_string(command.code) + " | " +
         notesText(command) + " |\n";
}

// The whole reference, in table order.
inline std::string commandReference() {
  std::string text =
      "# Built-in commands\n\n"
      "Generated by `cmdref` from the compiler's command table (src/symbols/commands.def); "
      "regenerate with `cmdref > docs/commands.md` instead of editing.\n\n"
      "Every command the editor offers to macros, in the order of the table. Names match without regard to "
      "case. Arguments in brackets may be left out: an integer then passes 0 (SubStr's length 255), a string "
      "passes an empty string, a procedure -1. Code is the editor's number for the command (0: no call of "
      "its own).\n\n## Argument kinds\n\n| Kind | What the macro writes |\n|---|---|\n";
  for (const ArgKind& kind : kArgKinds)
    text += "| " + std::string(kind.name) + " | " + std::string(kind.meaning) + " |\n";
  text += "\n## Commands\n\n| Command | Result | Arguments | Optional | Code | Notes |\n|---|---|---|---|---|---|\n";
  for (const BuiltinCommand& command : builtinCommands()) text += commandRow(command);
  text += "\n## Simulated by orcrun\n\n"
          "`orcrun` runs a compiled macro outside the editor and simulates these commands; a call of any other "
          "command stops the run (exit code 3). Lines and columns count from 1. An unnamed code belongs to the "
          "print lists' own routines.\n\n| Command | Code | What orcrun does |\n|---|---|---|\n";
  for (const SimulatedCommand& simulated : simulatedCommands()) {
    std::string_view name = builtinNameOf(simulated.code);
    // A code without a command name gets the plain label, with no backquotes, because it is not
    // something a macro can write.
    text += "| " + (name.empty() ? std::string("(print list)") : "`" + std::string(name) + "`") + " | " +
            std::to_string(simulated.code) + " | " + std::string(simulated.meaning) + " |\n";
  }
  return text;
}

}  // namespace orc::cmdref
