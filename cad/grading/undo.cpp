// cad/grading: undo by cutting the layer journal (undo.h).
#include "cad/grading/undo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cad/command/command_state.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/store_state.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kPieceKind = 6;

bool StartsWith(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

bool IsVersionLine(std::string_view line) { return StartsWith(line, "-1002,"); }

bool OpensBlock(std::string_view line) { return store::StartsDigitizedBlock(line); }
bool ClosesBlock(std::string_view line) { return store::EndsDigitizedBlock(line); }

// The sequence number of a command record: the number after its last
// comma, to the nearest integer; 0 when there is none.
int32_t SequenceOf(const std::string& line) {
  const size_t comma = line.rfind(',');
  if (comma == std::string::npos) return 0;
  return static_cast<int32_t>(std::lround(std::strtod(line.c_str() + comma + 1, nullptr)));
}

// A journal word with no sequence number ("UsPcs=0", "UsPat=0" and the
// like): the lines a cut leaves standing for what it keeps.
bool IsModeLine(const std::string& line) { return StartsWith(line, "0") && SequenceOf(line) == 0 && line.size() > 4; }

std::vector<std::string> ReadLines(std::string_view file) {
  vb::TextReader in(file);
  std::vector<std::string> lines;
  while (!in.Eof()) lines.push_back(in.LineInput());
  return lines;
}

void WriteLines(std::string_view file, const std::vector<std::string>& lines, size_t count) {
  vb::TextWriter out(file, vb::TextWriter::Mode::Replace);
  for (size_t i = 0; i < count && i < lines.size(); ++i) out.Print(lines[i]);
  out.Close();
}

// Rebuilds the CurrentLayer for the CurrentSize from its journal, the layer
// emptied first as a regrade does, under BusyMode 4.
void Regenerate(Program& p) {
  auto& l = p.layers;
  const int16_t n = l.CurrentLayer;
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);  // it may mark a point of the commands cut
  // Emptied and filled again, the layer's use is written to Temp.Mac once,
  // if it changed at all.
  store::TempMacHold tempMac(p);
  // The layer is emptied unseen: while the replay runs, and while a question
  // of it stands over the window, the drawing area keeps its picture (it was
  // black under the box); the callers draw it afresh from the store after.
  const int16_t silent = p.command.ReplayState[0];
  p.command.ReplayState[0] = 1;
  store::DrawLayerElements(p, 0);
  p.command.ReplayState[0] = silent;
  l.LayerPointCounter[n] = l.LayerObjectCounter[n] = l.LayerCommandCount[n] = 0;
  const int16_t busy = p.command.BusyMode;
  p.command.BusyMode = command::kBusyReplay;
  ReplayLayerMacro(p);
  p.command.BusyMode = busy;
  tempMac.End();
  store::DrawLayerElements(p, -1);  // the replay draws nothing: the screen shows the kept drawing
}

// The journal split at the cut: what stays (the first `keep` lines of
// `kept`) and what is cut.
struct Split {
  std::vector<std::string> kept, cut;
  std::vector<size_t> carried;  // where in `kept` the mode lines after the cut point stand
  size_t keep = 0;
  bool cutting = false;  // the cut point was reached
};

Split SplitJournal(const std::vector<std::string>& lines, int32_t target, int32_t ordinal) {
  Split s;
  int32_t c = 0, n = 0;
  size_t cutLine = 0;
  std::string newerMode, olderMode;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool version = IsVersionLine(line);
    if (StartsWith(line, "0")) {
      if (const int32_t q = SequenceOf(line); q != 0) {
        c = q;
        ++n;
      } else if (c >= target && line != newerMode && line != olderMode && line.size() > 4) {
        // A mode line after the cut point stays in force for what is kept.
        s.carried.push_back(s.kept.size());
        s.kept.push_back(line);
        olderMode = newerMode;
        newerMode = line;
      }
    }
    std::vector<std::string>& to = (s.cutting || (c >= target && n >= ordinal)) ? s.cut : s.kept;
    if (&to == &s.cut) s.cutting = true;
    // A version line goes with the cut and stays in force for what is kept.
    if (version) {
      s.cut.push_back(line);
      s.kept.push_back(line);
    } else {
      to.push_back(line);
    }
    if (OpensBlock(line)) {
      // A digitized block moves as one.
      while (i + 1 < lines.size()) {
        to.push_back(lines[++i]);
        if (ClosesBlock(lines[i])) break;
      }
    }
    if (s.cutting) continue;
    // The colour and line-type records a layer's journal begins with are the
    // layer's, not its first command's: undoing that command keeps them, or
    // the next save would drop them and the file opened and saved again
    // would differ from it.
    const bool layerStyle =
        n == 0 && cutLine == 0 && (StartsWith(line, "-1,") || StartsWith(line, "-6,"));
    if (c == target - 1 && n == ordinal - 1 && StartsWith(line, "-") && !version && !layerStyle) {
      // Parameter records written before the first cut command belong to it.
      if (cutLine == 0) {
        if (!StartsWith(line, "-71")) {
          cutLine = s.kept.size();
          s.cut.push_back(line);
        }
      } else {
        s.cut.push_back(line);
      }
    } else {
      cutLine = 0;
    }
  }
  if (cutLine == 0) cutLine = s.kept.size() + 1;
  s.keep = cutLine - 1;
  return s;
}

void ShowFileFault(Program& p, const vb::Error& e) { words::ShowMessage(p, words::kMsgPreparedError, e.description); }

}  // namespace

std::string RedoSlotFile(int16_t slot) {
  return std::string(store::kTempFolder) + "LayerRedo" + std::to_string(slot) + ".Mac";
}

bool UndoLayerCommands(Program& p) {
  GradingState& g = p.grading;
  auto& c = p.command;
  if (p.sizeTable.SizeCount == 0 || p.sizeTable.CurrentSize == 0 || c.BusyMode != 0) return false;
  // The status panel says a cut runs, and when it is over, on every way out.
  words::LoadUndoFormWords(p, 0, 0);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  struct Finished {
    Program& p;
    ~Finished() { words::LoadUndoFormWords(p, 0, 1); }
  } finished{p};
  const int16_t layer = p.layers.CurrentLayer;
  const std::string journal = store::LayerMacroFile(layer);
  int32_t target = g.RedoDepth != 0 ? g.RedoTargets[static_cast<size_t>(g.RedoDepth - 1)] : g.UndoTarget;
  Split s;
  try {
    s = SplitJournal(ReadLines(journal), target, g.CutOrdinal);
    if (!s.cutting) return false;
    WriteLines(journal, s.kept, s.keep);
  } catch (const vb::Error& e) {
    ShowFileFault(p, e);  // the journal stays whole
    return false;
  }
  // A slot about to be rewritten holds nothing valid until its file is.
  if (g.RedoDepth != 0) g.RedoSlotWritten[static_cast<size_t>(g.RedoDepth - 1)] = false;
  c.BusyMode = command::kBusyReplay;
  Regenerate(p);
  p.layers.LayerCommandCount[layer] = static_cast<int16_t>(target - 1);
  c.BusyMode = 0;
  if (g.KeepUndone <= 0 && g.RedoDepth <= 0) return true;

  std::vector<std::string> stored;
  if (const int16_t object = g.ReplayCurrentObject; object != 0) {
    // The kept part ends with this object selected; its redo selects it again.
    --target;
    const bool piece = p.store.ElemType[object] == kPieceKind;
    stored.push_back(store::JournalLine()
                         .Int(0)
                         .Str(piece ? "Pcs_SelPcs" : "Pat_SelPat")
                         .Int(1)
                         .Int(0)
                         .Int(p.layers.LayerCommandCount[layer])
                         .text());
    stored.push_back(store::JournalLine().Int(6).Int(p.store.ElemNumber[object]).Int(0).text());
  }
  stored.insert(stored.end(), s.cut.begin(), s.cut.end());
  const std::string file = g.RedoDepth != 0 ? RedoSlotFile(g.RedoDepth) : std::string(kRetrieveFile);
  try {
    WriteLines(file, stored, stored.size());
  } catch (const vb::Error& e) {
    ShowFileFault(p, e);
    return true;
  }
  if (g.RedoDepth != 0) {
    g.RedoTargets[static_cast<size_t>(g.RedoDepth - 1)] = static_cast<int16_t>(target);
    g.RedoSlotWritten[static_cast<size_t>(g.RedoDepth - 1)] = true;
    g.RedoCarriedLines[static_cast<size_t>(g.RedoDepth - 1)] = static_cast<int16_t>(
        std::count_if(s.carried.begin(), s.carried.end(), [&s](size_t at) { return at < s.keep; }));
  } else {
    g.RetrieveBase = g.UndoTarget = static_cast<int16_t>(target);
    g.RetrieveAvailable = 1;
  }
  return true;
}

bool AppendStoredCut(Program& p, std::string_view file, int16_t shift, int16_t carried) {
  std::vector<std::string> lines;
  try {
    lines = ReadLines(file);
  } catch (const vb::Error& e) {
    ShowFileFault(p, e);
    return false;
  }
  if (shift != 0) {
    for (std::string& line : lines) {
      if (!StartsWith(line, "0")) continue;
      const size_t comma = line.rfind(',');
      const int32_t q = SequenceOf(line);
      if (comma == std::string::npos || q == 0) continue;
      line = line.substr(0, comma + 1) + std::to_string(q + shift);
    }
  }
  // The mode lines that followed the cut point were left standing at the
  // journal's end for what was kept, and the stored part holds them after
  // its commands. The part goes back where it was cut, before them: after a
  // release of the piece its commands were given ("UsPcs=0", which the undo
  // itself journals), a dart or a seam found no piece and was lost.
  if (carried > 0) {
    const std::string journal = store::LayerMacroFile(p.layers.CurrentLayer);
    try {
      std::vector<std::string> kept = ReadLines(journal);
      size_t end = kept.size();
      for (int16_t k = 0; k < carried && end > 0 && IsModeLine(kept[end - 1]); ++k) --end;
      if (end != kept.size()) WriteLines(journal, kept, end);
    } catch (const vb::Error& e) {
      ShowFileFault(p, e);
      return false;
    }
  }
  const int16_t journalLayer = p.command.JournalLayer;
  p.command.JournalLayer = p.layers.CurrentLayer;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    p.command.JournalLayer = journalLayer;
    ShowFileFault(p, e);
    return false;
  }
  p.command.JournalLayer = journalLayer;
  Regenerate(p);
  return true;
}

}  // namespace tamsu::grading
