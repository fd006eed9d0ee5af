// The simulated buffers and files: several buffers, switched among by id
// or in turn, and the files of the sandbox folder the run was given:
// SaveFile and SaveAs write a buffer there, EditFile and InsertFile read
// from there. A name is taken inside the sandbox: an absolute name or one
// that climbs out of it with ".." is refused (the command gives 0).
#include <algorithm>

#include "io/bounded_file.h"
#include "platform/platform.h"
#include "runner/builtin_call.h"
#include "runner/machine.h"

namespace orc::simulated {
namespace {

// The sandbox path of `name`, or false for a name outside it; a run
// without a sandbox stops as not simulated.
bool sandboxPath(Machine& m, std::string_view name, std::string& path) {
  if (m.sandbox.empty() || m.platform == nullptr) {
    m.status = RunStatus::notSimulated;
    m.fault = "files are not simulated without a sandbox folder (--sandbox)";
    return false;
  }
  if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  path = m.sandbox + "/" + std::string(name);
  return true;
}

bool writeBuffer(Machine& m, const TextBuffer& b, const std::string& path) {
  std::string text = bufferText(b);
  chargeCharacters(m, text.size());
  int handle = m.platform->openFile(path, 'w');
  if (handle < 0) return false;
  long written = m.platform->writeFile(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  bool closed = m.platform->closeFile(handle);
  return written == static_cast<long>(text.size()) && closed;
}

// The text of the sandbox file `path`; false when it cannot be read.
bool readSandboxFile(Machine& m, const std::string& path, std::string& text) {
  std::vector<uint8_t> bytes;
  if (readBoundedFile(*m.platform, path, m.textByteLimit, bytes) != BoundedRead::read) return false;
  chargeCharacters(m, bytes.size());
  text.assign(bytes.begin(), bytes.end());
  return true;
}

TextBuffer& addBuffer(Machine& m, std::string name) {
  m.buffers.emplace_back();
  TextBuffer& b = m.buffers.back();
  b.lineLimit = m.lineLimit;
  loadText(b, "");
  b.name = std::move(name);
  b.id = m.nextBufferId++;
  m.current = m.buffers.size() - 1;
  return b;
}

}  // namespace

void getBufferId(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(currentBuffer(m).id); }
void gotoBufferId(Machine& m, BuiltinCall& c) {
  auto found = std::find_if(m.buffers.begin(), m.buffers.end(), [&](const TextBuffer& b) { return b.id == c.number(0); });
  m.acc = found == m.buffers.end() ? 0 : static_cast<uint32_t>(found->id);
  if (found != m.buffers.end()) m.current = static_cast<size_t>(found - m.buffers.begin());
}
void numFiles(Machine& m, BuiltinCall&) { m.acc = static_cast<uint32_t>(m.buffers.size()); }
void nextFile(Machine& m, BuiltinCall&) {
  m.current = (m.current + 1) % m.buffers.size();
  m.acc = m.buffers.size() > 1;
}
void prevFile(Machine& m, BuiltinCall&) {
  m.current = (m.current + m.buffers.size() - 1) % m.buffers.size();
  m.acc = m.buffers.size() > 1;
}
void currFilename(Machine& m, BuiltinCall& c) { giveString(m, c, currentBuffer(m).name); }
void createBuffer(Machine& m, BuiltinCall& c) { m.acc = static_cast<uint32_t>(addBuffer(m, textArgument(m, c, 0)).id); }

void editFile(Machine& m, BuiltinCall& c) {
  std::string name = textArgument(m, c, 0);
  auto found = std::find_if(m.buffers.begin(), m.buffers.end(), [&](const TextBuffer& b) { return b.name == name; });
  if (found != m.buffers.end()) {
    m.current = static_cast<size_t>(found - m.buffers.begin());
    m.acc = static_cast<uint32_t>(found->id);
    return;
  }
  std::string path, text;
  m.acc = 0;
  if (!sandboxPath(m, name, path)) return;
  bool exists = m.platform->pathExists(path);
  if (exists && !readSandboxFile(m, path, text)) return;
  TextBuffer& b = addBuffer(m, name);
  if (editDone(m, loadText(b, text))) m.acc = static_cast<uint32_t>(b.id);
}

void saveFile(Machine& m, BuiltinCall&) {
  std::string path;
  m.acc = sandboxPath(m, currentBuffer(m).name, path) && writeBuffer(m, currentBuffer(m), path);
}
void saveAs(Machine& m, BuiltinCall& c) {
  std::string name = textArgument(m, c, 0), path;
  m.acc = sandboxPath(m, name, path) && writeBuffer(m, currentBuffer(m), path);
  if (m.acc != 0) currentBuffer(m).name = name;
}

// InsertFile(name): the file's lines after the cursor line, marked as a
// line block; the cursor stays.
void insertFile(Machine& m, BuiltinCall& c) {
  std::string path, text;
  m.acc = 0;
  if (!sandboxPath(m, textArgument(m, c, 0), path) || !readSandboxFile(m, path, text)) return;
  m.acc = 1;
  if (text.empty()) return;
  TextBuffer inserted;
  inserted.lineLimit = m.lineLimit;
  if (!editDone(m, loadText(inserted, text))) return;
  TextBuffer& b = currentBuffer(m);
  TextPlace cursor = b.cursor;
  int32_t first = cursor.line + 1;
  for (int32_t line = 1; line <= lineTotal(inserted); ++line)
    if (!editDone(m, orc::addLine(b, lineOf(inserted, line)))) return;
  markLines(b, first, b.cursor.line);
  b.cursor = cursor;
}

}  // namespace orc::simulated
