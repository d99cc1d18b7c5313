// cad/dxf: what the DXF imports share as they run: reading a chosen file
// whole, the failure they tell in one message (the file, the line, what was
// wrong) and writing their work graph file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dxf_text.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

struct AamaHeader;

struct Failure {
  std::string file;
  int64_t line = 0;  // 0: the file as a whole
  std::string what;
};

// The extra text of message 273: the file, " (line)" when known, ": what".
std::string Describe(const Failure& f);
// The bytes of a file; none when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& windowsPath);
// Writes the lines as a new file (CR LF each); false with the reason.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string* why);
// A DXF of the run checked for its sections, its end and its numbers
// (dxf::CheckDxfLayout) before any pass reads it; false with the failure
// naming the file and the line.
bool CheckDxfSource(const std::string& path, const std::string& bytes, ::dxf::DxfNeeds needs, Failure& failure);
// The rule table the header names (a bare file name beside the DXF), read
// into h and checked whole. One that cannot be taken is told (message 329,
// naming the file, the line and the fault) and the run goes on with the
// base size only when the user answers Yes; false on No (nothing changed).
bool TakeRuleTable(Program& p, AamaHeader& h, bool continuationAsWritten);
// Lets the pending window events run.
void LetEventsRun(Program& p);

}  // namespace tamsu::dxf
