#include "sections/text_lines.h"

#include "compiler.h"
#include "lex/lexer.h"

namespace orc {

// textLine -> '$' rest-of-line
void compileTextLine(Compiler& c) {
  readRestOfLine(c);
  storeTextLine(c, c.token.view());
  nextToken(c);
}

void storeTextLine(Compiler& c, std::string_view text) {
  TextLines& lines = c.textLines;
  bool first = !lines.haveFirst;
  // The editor keeps 255 characters of the first line, and the packed text
  // one length byte a line: a longer line is cut, and the compile fails
  // with the report, the first line as every other.
  size_t limit = first ? kFirstLineMax : kTextLineMax;
  if (text.size() > limit) {
    reportAtToken(c, Msg::TextTooLong);
    text = text.substr(0, limit);
  }
  if (first) {
    lines.haveFirst = true;
    lines.firstLine.assign(text);
    return;
  }
  uint16_t length = static_cast<uint16_t>(text.size());
  ++lines.count;
  lines.entries.push_back(static_cast<uint8_t>(length & 0xFFu));
  lines.entries.push_back(static_cast<uint8_t>(length >> 8));
  lines.entries.insert(lines.entries.end(), text.begin(), text.end());
}

}  // namespace orc
