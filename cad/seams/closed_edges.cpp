// cad/seams: "CloseEdge" ("CloseDart" from journals) and "CloseDarts", the
// notches where a curve drawn over the piece with one to six cut lines or
// darts closed meets its outline (notches.h).
//
// The passes collect the cut lines unjournaled; the curve window restarts
// the command for its confirmation once the last line's curve is drawn, and
// that run writes the whole input itself: the curve's command (-102) and
// lines, the settings of the notch, then one command record of five steps
// and repeat step 2, the count and every stored point (for the darts six
// steps and repeat step 4, the count, the line's two points and every
// dart's three control points), so that a replay collects the same lines
// and notches where the curve meets the outline of each size.
#include <cstdint>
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
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"

namespace tamsu::seams {

namespace {

constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kSelectedColour = 5;
constexpr int16_t kCurveCommandRecord = -102;
constexpr int16_t kEdgeSteps = 5, kEdgeRepeat = 2, kDartSteps = 6, kDartRepeat = 4;

// The cut lines' green chain off the screen and emptied.
void EraseCutLineChain(Program& p) {
  int16_t none = 0, background = 0;
  store::DrawBufferChain(p, 0, none, p.redraw.PolylineBufferB.Count, background);
  p.redraw.PolylineBufferB.Count = 0;
}

// A stored pick as a point step line.
std::string PickLine(const pieces::CutLinePick& pick) {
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
// The stored point k of the cut lines as a point step line.
std::string StoredPointLine(const Program& p, int k) {
  return PickLine(p.pieces.CutLines.Pick[static_cast<size_t>(k)]);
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
// The command record and the count; the lines after them.
void JournalWholeInput(Program& p, int16_t steps, int16_t repeat, int16_t lines, const std::vector<std::string>& after) {
  int16_t& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  std::vector<std::string> out;
  out.push_back(store::JournalLine()
                    .Int(0)
                    .Str(p.command.record.CommandName)
                    .Int(steps)
                    .Int(repeat)
                    .Int(static_cast<int16_t>(count + 1))
                    .text());
  out.push_back(store::JournalLine().Int(3).Single(static_cast<float>(lines)).text());
  out.insert(out.end(), after.begin(), after.end());
  store::AppendJournalLines(p, store::kLayerJournalFile, out);
  ++count;
}
void JournalEdgeInput(Program& p, int16_t lines) {
  std::vector<std::string> points;
  for (int k = 1; k <= 4 * lines; ++k) points.push_back(StoredPointLine(p, k));
  JournalWholeInput(p, kEdgeSteps, kEdgeRepeat, lines, points);
}

// The darts' line: a stored end the curve starts (or ends) on exactly is
// journaled with its pick, so that a replay finds it again; another as the
// bare point; then every dart's control points.
void JournalDartInput(Program& p, int16_t darts) {
  const store::ChainBuffer& c = p.work.Chain;
  const pieces::CutLineList& cuts = p.pieces.CutLines;
  std::vector<std::string> out;
  // The second end is journaled as picked: the replay closes the darts
  // over it again.
  constexpr size_t kSecondAsPicked = 22;
  for (int k = 1; k <= 2; ++k) {
    const pieces::CutLinePick& stored = cuts.Pick[static_cast<size_t>(k)];
    const pieces::CutLinePick& pick = k == 1 ? stored : cuts.Pick[kSecondAsPicked];
    const int end = k == 1 ? 1 : c.Count;
    const bool on = c.Count >= 1 && c.X[end] == stored.BaseX && c.Y[end] == stored.BaseY;
    if (on) {
      out.push_back(PickLine(pick));
    } else {
      out.push_back(
          store::JournalLine().Int(1).Int(0).Single(pick.BaseX).Single(pick.BaseY).Int(0).Int(0).Int(0).Int(0).Int(0).text());
    }
  }
  const store::TempPointList& t = p.drawing.TempPoints;
  for (int k = 3; k < 3 * (darts + 1); ++k) {
    const int16_t slot = cuts.Pick[static_cast<size_t>(k)].Numbers[1];
    const int16_t number = slot >= 1 && slot <= t.Count ? t.VertexNumber[slot] : int16_t{0};
    out.push_back(store::JournalLine().Int(7).Int(slot).Int(number).text());
  }
  JournalWholeInput(p, kDartSteps, kDartRepeat, darts, out);
}

// The replay's curve starts and ends on the line's ends where they were snapped.
void CurveOnStoredEnds(Program& p) {
  store::ChainBuffer& c = p.work.Chain;
  const pieces::CutLineList& cuts = p.pieces.CutLines;
  if (c.Count < 1) return;
  if (cuts.Pick[1].SnapKind != 0) c.X[1] = cuts.Pick[1].BaseX, c.Y[1] = cuts.Pick[1].BaseY;
  if (cuts.Pick[2].SnapKind != 0) c.X[c.Count] = cuts.Pick[2].BaseX, c.Y[c.Count] = cuts.Pick[2].BaseY;
}

enum class Closing { Edges, Darts };

// The passes, the confirmation and the notch of both commands.
bool CloseCutLines(Program& p, Closing kind) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  auto& cuts = p.command.interlude;
  const bool replaying = p.command.ReplayState[0] != 0;
  const bool darts = kind == Closing::Darts;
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
      if (darts) pieces::BuildCutLinePolyline(p, 0);
      else pieces::StoreCutLine(p);
      if (stored == 0) return false;  // out of order, or a seventh: the list is emptied
      if (!replaying && wanted - 1 == stored) r.StepPickModes[darts ? 5 : 4] = "Create Curve";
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
  if (darts && replaying) CurveOnStoredEnds(p);
  const int16_t lines = stored;
  const bool journaled = p.command.MacroLayer >= kFirstJournaledLayer;
  // The curve cut at every closed line and opened back onto the piece.
  store::RegenerateCurve(p, 1);
  if (p.store.CurrentObject == 0 || !MarkWouldBeAdded(p) || !pieces::IntersectCutLinesWithOutline(p) ||
      p.outline.Count < 2) {
    p.command.MacroLayer = 0;
    return false;
  }
  const std::uintmax_t before = journaled ? store::LayerJournalLength(p) : 0;
  bool marked = false;
  try {
    if (journaled) JournalCurveOwner(p);
    Mark(p, 0);
    marked = true;
    if (journaled && darts) {
      JournalDartInput(p, lines);
    } else if (journaled) {
      JournalEdgeInput(p, lines);
    }
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    if (journaled) store::CutLayerJournal(p, before);
    if (!marked) {
      // The curve's records could not be written: nothing is notched.
      p.command.MacroLayer = 0;
      return false;
    }
  }
  p.command.MacroLayer = 0;  // written whole above
  store::RedrawBuffers(p);
  EraseCutLineChain(p);
  store::DrawObject(p, p.store.CurrentObject, kSelectedColour);
  return true;
}

}  // namespace

bool CloseEdge(Program& p) { return CloseCutLines(p, Closing::Edges); }
bool CloseDarts(Program& p) { return CloseCutLines(p, Closing::Darts); }

}  // namespace tamsu::seams
