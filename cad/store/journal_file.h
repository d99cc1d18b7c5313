// cad/store: writing lines to the layer journals. The store appends its own
// records (a curve's section count, a rewritten formula) and the command
// engine its command and step lines through the same writer, so every line of
// a journal is spelled and placed alike. The record layout is described in
// cad/command/journal.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// File 3 is the journal of the layer whose journal is open (JournalLayer);
// file 13 the side journal, Layer0.Mac.
inline constexpr int16_t kLayerJournalFile = 3;
inline constexpr int16_t kSideJournalFile = 13;

// One journal line built field by field, each field as vb::WriteRecord
// writes it (for lines whose number of fields varies, such as a value list).
class JournalLine {
 public:
  JournalLine& Int(int32_t v);         // Integer or Long
  JournalLine& Single(float v);        // a Single in its shortest form
  JournalLine& Str(std::string_view v);  // quoted
  const std::string& text() const { return text_; }

 private:
  void Sep();
  std::string text_;
};

// The side journal is open only while it was started for a journaled layer;
// lines for any other layer would go to a file nobody merges.
bool SideJournalOpen(const Program& p);
// Appends whole lines (without line ends) to file 3 or 13; nothing goes to
// file 13 while the side journal is not open. Raises vb::Error when the file
// cannot be written.
void AppendJournalLines(Program& p, int16_t fileNumber, const std::vector<std::string>& lines);

// A digitized block follows a command record whose name holds "AltPdg1",
// "AltPdg2" or "Dgt_Begin" and runs to the first line with "CE" at its
// first or second character; the journal's readers skip it whole.
inline bool StartsDigitizedBlock(std::string_view name) {
  return name.find("AltPdg2") != std::string_view::npos || name.find("AltPdg1") != std::string_view::npos ||
         name.find("Dgt_Begin") != std::string_view::npos;
}
inline bool EndsDigitizedBlock(std::string_view line) {
  return line.substr(0, 2) == "CE" || (line.size() >= 3 && line.substr(1, 2) == "CE");
}

}  // namespace tamsu::store
