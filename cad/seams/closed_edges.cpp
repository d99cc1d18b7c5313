// cad/seams: "CloseEdge" ("CloseDart" from journals), the notches where a
// curve drawn over the piece with one to six cut lines closed meets its
// outline (notches.h).
//
// The passes collect the cut lines unjournaled; the curve window restarts
// the command for its confirmation once the last line's curve is drawn, and
// that run writes the whole input itself: the curve's command (-102) and
// lines, the settings of the notch, then one command record of five steps
// and repeat step 2, the count and every stored point, so that a replay
// collects the same lines and notches where the curve meets the outline of
// each size.
#include <string>
#include <vector>

#include "cad/command/command_state.h"
#include "cad/drafting/drafting_state.h"
#include "cad/pieces/cut_lines.h"
#include "cad/program.h"
#include "cad/seams/notch_verbs.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"

namespace tamsu::seams {

namespace {

constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kSelectedColour = 5;
constexpr int16_t kCurveCommandRecord = -102;
constexpr int16_t kEdgeSteps = 5, kEdgeRepeat = 2;

// The cut lines' green chain off the screen and emptied.
void EraseCutLineChain(Program& p) {
  int16_t none = 0, background = 0;
  store::DrawBufferChain(p, 0, none, p.redraw.PolylineBufferB.Count, background);
  p.redraw.PolylineBufferB.Count = 0;
}

// The stored point k of the cut lines as a point step line.
std::string StoredPointLine(const Program& p, int k) {
  const pieces::CutLinePick& pick = p.pieces.CutLines.Pick[static_cast<size_t>(k)];
  const int16_t object = pick.Numbers[0], first = pick.Numbers[1], second = pick.Numbers[2];
  return store::JournalLine()
      .Int(1)
      .Int(pick.SnapKind)
      .Single(pick.BaseX)
      .Single(pick.BaseY)
      .Int(second)
      .Int(second != 0 ? object : int16_t{0})
      .Int(0)
      .Int(object)
      .Int(first)
      .text();
}

// The curve's command and lines before the notch's settings; the command
// record, the count and the stored points after them.
void JournalCurveOwner(Program& p) {
  store::AppendJournalLines(p, store::kLayerJournalFile,
                            {store::JournalLine().Int(kCurveCommandRecord).Str(p.drafting.PendingCurveCommand).text()});
  try {
    store::CopyMacroRenumbered(p);
  } catch (const vb::Error& e) {
    if (e.number != vb::kErrFileNotFound) throw;
  }
}
void JournalEdgeInput(Program& p, int16_t lines) {
  int16_t& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  std::vector<std::string> out;
  out.push_back(store::JournalLine()
                    .Int(0)
                    .Str(p.command.record.CommandName)
                    .Int(kEdgeSteps)
                    .Int(kEdgeRepeat)
                    .Int(static_cast<int16_t>(count + 1))
                    .text());
  out.push_back(store::JournalLine().Int(3).Single(static_cast<float>(lines)).text());
  for (int k = 1; k <= 4 * lines; ++k) out.push_back(StoredPointLine(p, k));
  store::AppendJournalLines(p, store::kLayerJournalFile, out);
  ++count;
}

}  // namespace

bool CloseEdge(Program& p) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  auto& cuts = p.command.interlude;
  const bool replaying = p.command.ReplayState[0] != 0;
  // The run the curve window restarts holds the confirmation alone.
  const bool confirming = r.StepCount == 1;
  int16_t& stored = cuts.CutLineCount;
  if (!confirming) {
    if (r.RecordFromStep == 0) {
      stored = 0;
      cuts.CutLineTarget[1] = in.StepValue[0];
      p.redraw.PolylineBufferB.Count = 0;
    }
    const float wanted = cuts.CutLineTarget[1];
    if (stored < wanted) {
      pieces::StoreCutLine(p);
      if (stored == 0) return false;  // a seventh line: the list is emptied
      if (!replaying && wanted - 1 == stored) r.StepPickModes[4] = "Create Curve";
    }
    if (!replaying || stored < wanted) {
      // A pass: collected, not journaled.
      p.command.MacroLayer = 0;
      return true;
    }
  } else {
    if (stored < 1 || stored < cuts.CutLineTarget[1]) return false;
    if (in.StepText[0] != "Y") {
      p.command.MacroLayer = 0;
      return false;
    }
  }
  // The curve cut at every closed line and opened back onto the piece.
  store::RegenerateCurve(p, 1);
  if (p.store.CurrentObject == 0 || !MarkWouldBeAdded(p) || !pieces::IntersectCutLinesWithOutline(p) ||
      p.outline.Count < 2) {
    p.command.MacroLayer = 0;
    return false;
  }
  const int16_t lines = stored;
  const bool journaled = p.command.MacroLayer >= kFirstJournaledLayer;
  try {
    if (journaled) JournalCurveOwner(p);
    Mark(p, 0);
    if (journaled) JournalEdgeInput(p, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  p.command.MacroLayer = 0;  // written whole above
  store::RedrawBuffers(p);
  EraseCutLineChain(p);
  store::DrawObject(p, p.store.CurrentObject, kSelectedColour);
  return true;
}

}  // namespace tamsu::seams
