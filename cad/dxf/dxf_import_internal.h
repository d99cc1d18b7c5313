// cad/dxf: what the DXF imports share as they run: reading a chosen file
// whole, the failure they tell in one message (the file, the line, what was
// wrong) and writing their work graph file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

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
// Lets the pending window events run.
void LetEventsRun(Program& p);

}  // namespace tamsu::dxf
