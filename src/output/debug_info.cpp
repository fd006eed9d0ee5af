#include "output/debug_info.h"

#include <algorithm>
#include <array>

#include "compiler.h"

namespace orc {
namespace {

// The procedure record's field that the editor expects to be 2.
constexpr int32_t kProcedureRecordMark = 2;

// The variable records of procedure `number` that start at `at`.
size_t recordsOf(const std::vector<VariableRecord>& records, size_t at, int32_t number) {
  size_t end = at;
  while (end < records.size() && records[end].procNumber == number) ++end;
  return end - at;
}

// The counts record. The variable counts are those of the records written,
// so the debugger finds as many as it is told.
std::string countsRecord(const Compiler& c) {
  int32_t locals = 0;
  int32_t globals = 0;
  for (const VariableRecord& record : c.symbols.variableRecords) {
    if (record.procNumber > 0) ++locals;
    if (record.procNumber == 0) ++globals;
  }
  return formatMessage("%4x%4x%4x%4x%4x",
                       {c.symbols.procedureNumber - 1, locals, globals, static_cast<int32_t>(c.lineTable.lineEntries.size()),
                        static_cast<int32_t>(c.reader.includedFiles.size())});
}

// The procedures that get a record (a body, so an address, and not external),
// by number, each number's in declaration order.
std::vector<std::vector<const Symbol*>> proceduresByNumber(const Compiler& c) {
  std::vector<std::vector<const Symbol*>> byNumber(static_cast<size_t>(std::max(c.symbols.procedureNumber, 1)));
  for (const Symbol* p = c.symbols.global.first; p != nullptr; p = p->next) {
    bool recorded = p->kind == kKindProcedure && p->address != -1 && (p->flags & kFlagExternal) == 0;
    if (recorded && p->procNumber > 0 && static_cast<size_t>(p->procNumber) < byNumber.size())
      byNumber[static_cast<size_t>(p->procNumber)].push_back(p);
  }
  return byNumber;
}

// One procedure record per procedure with a body, by number, each followed
// in the variable records by its own.
void appendProcedureRecords(const Compiler& c, std::vector<std::string>& out) {
  const std::vector<VariableRecord>& records = c.symbols.variableRecords;
  std::vector<std::vector<const Symbol*>> byNumber = proceduresByNumber(c);
  size_t at = 0;
  for (int32_t number = 1; static_cast<size_t>(number) < byNumber.size(); ++number) {
    for (const Symbol* p : byNumber[static_cast<size_t>(number)]) {
      size_t count = recordsOf(records, at, number);
      // Code addresses as unsigned 16-bit numbers: "%4x" would show those
      // from 0x8000 up as "****", which the debugger cannot use.
      out.push_back(formatMessage("%2x%4x%4lx%4lx%4x%4x%4x%4x%s",
                                  {p->sourceRecord, number, static_cast<uint32_t>(p->address),
                                   static_cast<uint32_t>(p->endAddress), static_cast<int32_t>(count),
                                   static_cast<int32_t>(at), p->dataType, kProcedureRecordMark, p->name}));
      at += count;
    }
  }
}

std::string variableRecord(const VariableRecord& r) {
  return formatMessage("%2x%8x%4x%4x%s", {r.sourceRecord, r.address, r.valueType, r.size, r.name});
}

// The variable records: each procedure's in number order, then the
// globals'; the final record ends the walk and is not written.
void appendVariableRecords(const Compiler& c, std::vector<std::string>& out) {
  const std::vector<VariableRecord>& records = c.symbols.variableRecords;
  size_t at = 0;
  for (int32_t number = 1; number < c.symbols.procedureNumber && at < records.size(); ++number)
    for (; at < records.size() && records[at].procNumber == number; ++at) out.push_back(variableRecord(records[at]));
  for (; at < records.size() && records[at].procNumber == 0; ++at) out.push_back(variableRecord(records[at]));
}

}  // namespace

std::vector<std::string> debugRecordTexts(const Compiler& c) {
  std::vector<std::string> out{countsRecord(c)};
  int32_t number = 0;
  for (const IncludedFile& file : c.reader.includedFiles) {
    DosStamp stamp = dosStamp(c, file.modified);  // the time zone is read here, and only here
    out.push_back(formatMessage("%4x%4lx%4lx%s", {++number, uint32_t{stamp.date}, uint32_t{stamp.time}, file.path}));
    // A record's length is one byte: a longer text would make the debugger
    // read the rest of it as records. A long path loses its last characters.
    if (out.back().size() > kDebugRecordMax) out.back().resize(kDebugRecordMax);
  }
  appendProcedureRecords(c, out);
  appendVariableRecords(c, out);
  for (const LineEntry& entry : c.lineTable.lineEntries)
    out.push_back(formatMessage("%2x%4lx%4x", {entry.sourceRecord, static_cast<uint32_t>(entry.codeOffset), entry.line}));
  return out;
}

bool writeDebugInformation(Compiler& c) {
  std::array<uint8_t, kHeaderSize> header{};
  std::copy(kSignature.begin(), kSignature.end(), header.begin());
  setFieldU16(header, kVersionOffset, kInternalVersion);
  header[kKindOffset] = kFileKindDebugInfo;
  int slot = c.files.compiledSlot;
  if (!writeFile(c, slot, header.data(), header.size())) return false;
  for (const std::string& text : debugRecordTexts(c)) {
    uint8_t length = static_cast<uint8_t>(text.size());
    if (!writeFile(c, slot, &length, 1) || !writeFile(c, slot, reinterpret_cast<const uint8_t*>(text.data()), length))
      return false;
  }
  return true;
}

}  // namespace orc
