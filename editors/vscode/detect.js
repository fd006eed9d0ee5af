'use strict';
// Whether the text of a `.s` file reads as Ormal: `.s` is also the name of
// assembler sources. Among the first 40 lines that are neither blank nor
// comments, the first that only one of the two languages would begin with
// decides; a file with no such line is left to the assembler.

// Lines that only an Ormal source begins with.
const ormalLines = [
  /^\s*(?:(?:public|protected|forward)\s+)?(?:(?:integer|string)\s+)?proc\s+[A-Za-z_]/i,
  /^\s*(?:integer|string|constant|register|keydef|cmdmap|menubar|menu|helpdef|datadef)\s+[A-Za-z_]/i,
  /^\s*(?:forward|public|protected)\s+[A-Za-z_]/i,
  /^\s*config\s*(?:\/\/.*)?$/i,
  /^\s*dll\s+\[?"/i,
  /^\s*#(?:include|ifexist|ifnexist)\s*\[?"/i,
  /^\s*#(?:ifdef|ifndef)\s+(?:ORC_INVOKED|WIN32|WIN32GUI|_UI_MACRO_)\b/i,
  /^\s*#(?:message|warning)\s/i,
  /^\$(?:\s|$)/,
  /^<(?:\S[^>]*)?>/,
];

// Lines that only an assembler source begins with: directives, registers
// (outside quotes), `#`, `;` and `@` comments, `#include <...>`.
const assemblerLines = [
  /^\s*\.[A-Za-z]/,
  /^[^"']*%[A-Za-z]/,
  /^\s*[#;@](?:\s|$)/,
  /^\s*#\s*include\s*</,
  /^\s*[A-Za-z_]\w*:\s*\.[A-Za-z]/,
];

function looksLikeOrmal(text) {
  let inComment = false;
  let seen = 0;
  for (const line of text.split(/\r\n|\r|\n/).slice(0, 200)) {
    if (inComment) {
      inComment = !line.includes('*/');
      continue;
    }
    if (/^\s*$/.test(line) || /^\s*\/\//.test(line)) continue;
    if (/^\s*\/\*/.test(line)) {
      inComment = !line.includes('*/');
      continue;
    }
    if (assemblerLines.some((pattern) => pattern.test(line))) return false;
    if (ormalLines.some((pattern) => pattern.test(line))) return true;
    if (++seen >= 40) return false;
  }
  return false;
}

module.exports = { looksLikeOrmal };
