// cad/settings: the rescue copies of the drawing's work files and the
// delayed journal line of the elimination mode (settings.h).
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/settings/settings.h"
#include "cad/store/journal_file.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::settings {

namespace {

constexpr std::string_view kHeaderFile = "C:\\ProTamsu\\Temp\\Temp.Mac";
constexpr std::string_view kHeaderRescue = "C:\\ProTamsu\\Temp\\Temp.Gph";
constexpr int16_t kFirstLayer = 7, kLastLayer = 12;
constexpr int16_t kEliminateRecord = -62;

std::string LayerJournal(int16_t n) { return "C:\\ProTamsu\\Temp\\Layer" + std::to_string(n) + ".Mac"; }
std::string LayerRescue(int16_t n) { return "C:\\ProTamsu\\Temp\\Layer" + std::to_string(n) + "Temp.Mac"; }

// Copies a journal line by line; the target is replaced only when the whole
// source was read, so a fault keeps the copy there was.
void CopyLines(const std::string& from, const std::string& to) {
  vb::TextReader r(from);
  vb::TextWriter w(to, vb::TextWriter::Mode::Replace);
  while (!r.Eof()) w.Print(r.LineInput());
  w.Close();
}

}  // namespace

void CopyLayerMacros(Program&, int16_t direction) {
  const std::string_view from = direction == 0 ? kHeaderFile : kHeaderRescue;
  const std::string_view to = direction == 0 ? kHeaderRescue : kHeaderFile;
  std::vector<int16_t> flags;
  try {
    vb::TextReader r(from);
    vb::TextWriter w(to, vb::TextWriter::Mode::Replace);
    for (int line = 0; line < 2 && !r.Eof(); ++line) w.Print(r.LineInput());
    if (!r.Eof()) {
      std::vector<int16_t> read;
      for (int16_t n = kFirstLayer; n <= kLastLayer; ++n) read.push_back(r.InputInteger());
      flags = read;
      w.Write(read[0], read[1], read[2], read[3], read[4], read[5]);
    }
    w.Close();
  } catch (const vb::Error&) {
    // No header or a broken one: the layers whose flags were read still go.
  }
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == 0) continue;
    const int16_t n = static_cast<int16_t>(kFirstLayer + i);
    try {
      if (direction == 0)
        CopyLines(LayerJournal(n), LayerRescue(n));
      else
        CopyLines(LayerRescue(n), LayerJournal(n));
    } catch (const vb::Error&) {
      // This layer's copy stays as it was; the next one goes on.
    }
  }
}

void FlushPendingJournalMark(Program& p) {
  int16_t& mode = p.settings.PendingEliminateMode;
  if (p.command.MacroLayer > 6 && mode != 0)
    store::AppendJournalLines(p, store::kLayerJournalFile, {vb::WriteRecord(kEliminateRecord, mode)});
  mode = 0;
  words::ShowPiecePrompt(p, 0);  // the palettes' Eliminate labels show the level gone
}

}  // namespace tamsu::settings
