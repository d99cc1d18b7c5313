// cad/store: the journal line writer and the appending to the layer journals.
#include "cad/store/journal_file.h"

#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"

namespace tamsu::store {

// Each field in the Write # form of common's record writer, so a journal
// line and any other record of the suite spell a value alike.
void JournalLine::Sep() {
  if (!text_.empty()) text_ += ',';
}
JournalLine& JournalLine::Int(int32_t v) {
  Sep();
  text_ += vb::WriteRecord(v);
  return *this;
}
JournalLine& JournalLine::Single(float v) {
  Sep();
  text_ += vb::WriteRecord(v);
  return *this;
}
JournalLine& JournalLine::Str(std::string_view v) {
  Sep();
  text_ += vb::WriteRecord(v);
  return *this;
}

bool SideJournalOpen(const Program& p) {
  return p.command.SideJournalLayer >= 7 && p.command.SideJournalLayer <= 12;
}

void AppendJournalLines(Program& p, int16_t fileNumber, const std::vector<std::string>& lines) {
  if (fileNumber == kSideJournalFile && !SideJournalOpen(p)) return;
  const int16_t layer = fileNumber == kSideJournalFile ? int16_t{0} : p.command.JournalLayer;
  vb::TextWriter out(LayerMacroFile(layer), vb::TextWriter::Mode::Append);
  for (const auto& line : lines) out.Print(line);
  out.Close();
}

}  // namespace tamsu::store
