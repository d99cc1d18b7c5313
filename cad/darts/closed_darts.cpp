// cad/darts: the outline redrawn across several closed darts (connect.h).
//
// The passes collect the darts unjournaled (BuildCutLinePolyline, mode 1,
// on the stretch between the control points A and B of the first pass);
// the curve window restarts the command for its confirmation once the last
// dart's curve is drawn, and that run writes the whole input itself: the
// reverse flag (-11), the curve's command (-102) and lines, then one command
// record of six steps and repeat step 4, the count and every stored pick as
// it was picked, so that a replay collects the same darts and redraws the
// stretch from the same curve in every size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command_state.h"
#include "cad/darts/connect.h"
#include "cad/drafting/drafting_state.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/cut_lines.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"

namespace tamsu::darts {

namespace {

constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kReverseRecord = -11, kCurveOwnerRecord = -102;
constexpr int16_t kSteps = 6, kRepeat = 4;
constexpr int16_t kStrokeStart = 0, kControlPen = 100;

struct CurvePoint {
  float x, y;
  int16_t pen;
};
using Stroke = std::vector<CurvePoint>;

// The OutlineBuffer's strokes: each starts at a point of pen 0.
std::vector<Stroke> Strokes(const Program& p) {
  const drafting::OutlineBuffer& o = p.outline;
  std::vector<Stroke> out;
  for (int16_t i = 1; i <= o.Count; ++i) {
    if (o.Pen[i] == kStrokeStart || out.empty()) out.emplace_back();
    out.back().push_back({o.X[i], o.Y[i], o.Pen[i]});
  }
  return out;
}

// The stored picks' slots in the order A, B, then each dart's first leg
// end, apex and second leg end.
std::vector<int16_t> StoredSlots(const Program& p, int16_t darts) {
  const pieces::CutLineList& c = p.pieces.CutLines;
  std::vector<int16_t> slots;
  for (int k = 1; k < 3 * (darts + 1); ++k) slots.push_back(c.Pick[static_cast<size_t>(k)].Numbers[1]);
  return slots;
}

// The pick lines of the whole input, taken before the outline changes so
// that a replay finds the control points where the user picked them.
std::vector<std::string> PickLines(const Program& p, const std::vector<int16_t>& slots) {
  const store::TempPointList& t = p.drawing.TempPoints;
  std::vector<std::string> out;
  for (int16_t slot : slots) {
    const int16_t number = slot >= 1 && slot <= t.Count ? t.VertexNumber[slot] : int16_t{0};
    out.push_back(store::JournalLine().Int(7).Int(slot).Int(number).text());
  }
  return out;
}

void EraseGuides(Program& p) {
  drafting::OutlineBuffer& pre = p.redraw.PolylineBufferA;
  drafting::OutlineBuffer& line = p.redraw.PolylineBufferB;
  int16_t a = 0, b = 0;
  store::DrawBufferChain(p, pre.Count, a, line.Count, b);
  pre.Count = line.Count = 0;
}

float Dist(float x1, float y1, float x2, float y2) { return std::hypot(x1 - x2, y1 - y2); }

}  // namespace

bool ModifyCloseDarts(Program& p) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  auto& cuts = p.command.interlude;
  pieces::CutLineList& stored = p.pieces.CutLines;
  const bool replaying = p.command.ReplayState[0] != 0;
  // The run the curve window restarts holds the confirmation alone.
  const bool confirming = r.StepCount == 1;
  int16_t& count = cuts.CutLineCount;
  if (!confirming) {
    if (r.RecordFromStep == 0) {
      count = 0;
      cuts.CutLineTarget[1] = in.StepValue[0];
      p.redraw.PolylineBufferA.Count = p.redraw.PolylineBufferB.Count = 0;
    }
    const float wanted = cuts.CutLineTarget[1];
    if (count < wanted) {
      pieces::BuildCutLinePolyline(p, 1);
      if (count == 0) return false;  // out of order, or a seventh: the list is emptied
      if (!replaying && wanted - 1 == count) r.StepPickModes[5] = "Create Curve";
    }
    if (!replaying || count < wanted) {
      // A pass: collected, not journaled.
      p.command.MacroLayer = 0;
      return true;
    }
  } else {
    if (count < 1 || count < cuts.CutLineTarget[1]) return false;
    if (in.StepText[0] != "Y") {
      p.command.MacroLayer = 0;
      EraseGuides(p);
      return false;
    }
  }
  const int16_t darts = count;
  const int16_t h = p.store.CurrentObject;
  store::ChainBuffer& chain = p.work.Chain;
  const store::TempPointList& t = p.drawing.TempPoints;
  if (h == 0 || chain.Count < 2) return false;
  const bool journaled = p.command.MacroLayer >= kFirstJournaledLayer && !replaying;

  // Every pick in order along the stretch, A first; the user may have given
  // the stretch from either end.
  const std::vector<int16_t> slots = StoredSlots(p, darts);
  std::vector<int16_t> ordered;
  int16_t a = slots[0], b = slots[1];
  const bool turned = a >= b;
  if (turned) {
    p.tools->SwapI(a, b);
    ordered.push_back(a);
    for (size_t i = slots.size(); i-- > 2;) ordered.push_back(slots[i]);
  } else {
    ordered.push_back(a);
    ordered.insert(ordered.end(), slots.begin() + 2, slots.end());
  }
  ordered.push_back(b);
  for (size_t i = 1; i < ordered.size(); ++i)
    if (ordered[i] <= ordered[i - 1] || ordered[i] > t.Count) {
      if (!replaying) words::ShowMessage(p, pieces::kMsgDartOutOfOrder);
      p.command.MacroLayer = 0;
      return false;
    }

  // The curve, drawn from A or from B, fitted to the stretch's ends.
  int16_t reverse = p.drafting.MacroParameters[0];
  if (!replaying) {
    const float d1 = Dist(stored.Pick[1].BaseX, stored.Pick[1].BaseY, chain.X[1], chain.Y[1]);
    const float d2 = Dist(stored.Pick[2].BaseX, stored.Pick[2].BaseY, chain.X[1], chain.Y[1]);
    reverse = d1 >= d2 ? 1 : 0;
  }
  const store::ChainBuffer keptChain = chain;
  const store::AuxPointBuffer keptAux = p.work.Aux;
  const auto giveUp = [&] {
    chain = keptChain;
    p.work.Aux = keptAux;
    p.command.MacroLayer = 0;
    return false;
  };
  if (reverse != 0) store::ReverseChainBuffer(p);
  chain.X[1] = stored.Pick[1].BaseX, chain.Y[1] = stored.Pick[1].BaseY;
  chain.X[chain.Count] = stored.Pick[2].BaseX, chain.Y[chain.Count] = stored.Pick[2].BaseY;
  store::RegenerateCurve(p, 1);
  if (!pieces::IntersectCutLinesWithOutline(p)) return giveUp();  // message 204 said why
  std::vector<Stroke> strokes = Strokes(p);
  if (static_cast<int>(strokes.size()) != darts + 1) {
    if (!replaying) words::ShowMessage(p, pieces::kMsgCurveMissesCutLine);
    return giveUp();
  }
  if (turned) {
    // The strokes from B to A: each turned, in the opposite order.
    std::reverse(strokes.begin(), strokes.end());
    for (Stroke& s : strokes) std::reverse(s.begin(), s.end());
  }
  for (const Stroke& s : strokes)
    for (const CurvePoint& q : s)
      if (!std::isfinite(q.x + q.y)) return giveUp();
  // A leg end moves along its leg: a crossing of the leg's line beyond the
  // apex (a curve arching over the dart) would fold the outline over it.
  const store::ElementStore& es = p.store;
  const auto alongLeg = [&](int16_t apexSlot, int16_t legSlot, const CurvePoint& q) {
    const int16_t ap = t.VertexElement[apexSlot], leg = t.VertexElement[legSlot];
    const float lx = es.ElemX[leg] - es.ElemX[ap], ly = es.ElemY[leg] - es.ElemY[ap];
    return (q.x - es.ElemX[ap]) * lx + (q.y - es.ElemY[ap]) * ly > 0;
  };
  for (int k = 1; k <= darts; ++k) {
    const size_t first = static_cast<size_t>(3 * k - 2);
    if (!alongLeg(ordered[first + 1], ordered[first], strokes[static_cast<size_t>(k - 1)].back()) ||
        !alongLeg(ordered[first + 1], ordered[first + 2], strokes[static_cast<size_t>(k)].front())) {
      if (!replaying) words::ShowMessage(p, pieces::kMsgCurveMissesCutLine);
      return giveUp();
    }
  }
  size_t points = 0;
  for (const Stroke& s : strokes) points += s.size();
  if (p.store.FreeElementCount - static_cast<int32_t>(points) < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return giveUp();
  }

  // Everything holds: the records, then the outline.
  const std::vector<std::string> pickLines = PickLines(p, slots);
  bool counted = false;  // the command record is written: the layer counts it once the outline changed
  if (journaled) {
    const std::uintmax_t before = store::LayerJournalLength(p);
    try {
      // The reverse flag goes with the curve's command in one write: a disk
      // that refuses it refuses both, and says so once.
      p.drafting.MacroParameters[0] = reverse;
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(kReverseRecord).Int(reverse).text(),
                                 store::JournalLine().Int(kCurveOwnerRecord).Str(p.drafting.PendingCurveCommand).text()});
      try {
        store::CopyMacroRenumbered(p);
      } catch (const vb::Error& e) {
        if (e.number != vb::kErrFileNotFound) throw;
      }
      const int16_t commands = p.layers.LayerCommandCount[p.layers.CurrentLayer];
      std::vector<std::string> out;
      out.push_back(store::JournalLine()
                        .Int(0)
                        .Str(r.CommandName)
                        .Int(kSteps)
                        .Int(kRepeat)
                        .Int(static_cast<int16_t>(commands + 1))
                        .text());
      out.push_back(store::JournalLine().Int(3).Single(static_cast<float>(darts)).text());
      out.insert(out.end(), pickLines.begin(), pickLines.end());
      store::AppendJournalLines(p, store::kLayerJournalFile, out);
      counted = true;
    } catch (const vb::Error& e) {
      // Nothing has changed yet: the command is refused and the journal
      // left as it was.
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      store::CutLayerJournal(p, before);
      return giveUp();
    }
  }
  std::vector<int16_t> v;  // the vertices of the ordered picks
  for (int16_t slot : ordered) v.push_back(t.VertexElement[slot]);
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  store::ElementStore& st = p.store;
  const int16_t numbering = st.NumberingLayer, replay = p.command.ReplayState[1];
  const auto add = [&](const CurvePoint& q) {
    float value = 1;
    if (q.pen < kControlPen) st.NumberingLayer = 0, p.command.ReplayState[1] = 0;
    store::AddObjectVertex(p, store::ElemOutlineVertex, q.x, q.y, value, 0);
    st.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
  };
  const auto deleteBetween = [&](int16_t from, int16_t to) {
    for (int k = 0; k < 32767; ++k) {
      const int16_t e = st.ElemNext[from];
      if (e == to || e == 0 || e == from) return;
      store::DeleteObjectVertex(p, e);
    }
  };
  const auto put = [&](int16_t e, const CurvePoint& q) { st.ElemX[e] = q.x, st.ElemY[e] = q.y; };
  // Stroke k runs from the anchor (A, or the second leg end of dart k - 1)
  // to the first leg end of dart k; the last from the last dart's second
  // leg end to B.
  for (int k = 0; k <= darts; ++k) {
    const int16_t anchor = v[static_cast<size_t>(3 * k)];
    const int16_t end = v[static_cast<size_t>(3 * k + 1)];
    const Stroke& s = strokes[static_cast<size_t>(k)];
    deleteBetween(anchor, end);
    put(anchor, s.front());
    st.InsertAnchors[1] = anchor;
    for (size_t i = 1; i + 1 < s.size(); ++i) add(s[i]);
    st.InsertAnchors[1] = 0;
    put(end, s.back());
  }
  if (counted) ++p.layers.LayerCommandCount[p.layers.CurrentLayer];
  p.command.MacroLayer = 0;  // written whole above
  store::RedrawBuffers(p);
  EraseGuides(p);
  return true;
}

}  // namespace tamsu::darts
