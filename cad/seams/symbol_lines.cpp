// cad/seams: the straight symbol lines, the hatching and the holes
// ("Sym_PallLnDist", "Sym_SeamPallLnDist", "Sym_Hatch1", "Sym_SeamHatch1"
// and their names without the 1, "Sym_Hole").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "cad/drafting/drafting_state.h"
#include "cad/drafting/hatches.h"
#include "cad/geomutil/extents.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/seams/symbols.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/workspace/curve_runs.h"
#include "cad/words/messages.h"

namespace tamsu::seams::symbols {

namespace {

constexpr int16_t kHolePoints = 16;
constexpr float kDegree = 0.017453292519943278f;
// The vertex numbers a hatch pass keeps beyond its recorded count.
constexpr int32_t kHatchNumberMargin = 30;
constexpr int16_t kOutlineRun = 31, kSeamOrOutline = 0;

void EmptyWorkBuffers(Program& p) {
  int16_t c = 0, o = 0, a = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, c, p.outline.Count, o, p.work.Aux.Count, a);
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
}

// The boundary of the hatching into the OutlineBuffer: the seam line for the
// seam verbs when the piece has one, else the outline. False, the buffer
// empty, for a run longer than a hatch scan crosses whole.
bool LoadBoundary(Program& p, bool seam) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  int16_t start = s.ElemNext[store::ServiceElement(s, h, 4)];
  if (seam && store::SectionEnd(s, h, 2) != 0) start = s.ElemNext[store::SectionEnd(s, h, 1)];
  int16_t first = 0, last = 0;
  workspace::FindCurveRunEnds(p, start, first, last);
  if (first == 0 || last == 0) return true;
  for (int16_t v = first;; v = s.ElemNext[v]) {
    if (o.Count == drafting::kHatchBoundaryPoints) {
      o.Count = 0;
      return false;
    }
    ++o.Count;
    o.X[o.Count] = s.ElemX[v], o.Y[o.Count] = s.ElemY[v];
    o.Pen[o.Count] = o.Count == 1 ? int16_t{0} : int16_t{1};
    if (v == last || v == 0) break;
  }
  return true;
}

// One hatch pass at `angle` into the piece: each stretch two vertices.
int16_t HatchPass(Program& p, float angle) {
  float kind = StepValue(p, 3);
  drafting::GenerateHatchLines(p, angle, StepValue(p, 2), kind, -1);
  store::AuxPointBuffer& a = p.work.Aux;
  const int16_t n = a.Count;
  for (int i = 1; i + 1 <= n; i += 2) {
    float start = 0, line = 1;
    store::AddObjectVertex(p, store::ElemSymbolVertex, a.X[i], a.Y[i], start, 1);
    store::AddObjectVertex(p, store::ElemSymbolVertex, a.X[i + 1], a.Y[i + 1], line, 1);
  }
  store::ClearAuxPointBuffer(p);
  return n;
}

// Every size takes the same block of symbol numbers for a pass: the
// recorded count and a margin, whatever its own count of points.
void ReserveNumbers(Program& p, int16_t record, int step, int16_t points) {
  auto& recorded = p.command.input.StepRecordedCount[static_cast<size_t>(step - 1)];
  if (!Replaying(p)) {
    if (Journaled(p)) AppendLine(p, vb::WriteRecord(record, points));
    recorded = points;
  }
  store::ElementStore& s = p.store;
  const int16_t service = store::ServiceElement(s, s.CurrentObject, 4);
  int16_t& counter = s.ElemNumber[service];
  if (counter == 0) counter = store::kSymbolNumberBase;  // no symbol yet: the block starts the range
  int32_t next = int32_t{counter} + kHatchNumberMargin + recorded - points;
  if (next > INT16_MAX) next -= 65535;
  counter = static_cast<int16_t>(std::clamp<int32_t>(next, INT16_MIN, INT16_MAX));
  // The pass's last vertex carries the counter, as every added vertex does:
  // it has the same number in every size, so a journaled pick finds it. A
  // pass with no line leaves the symbol before it as it was.
  const int16_t last = s.ElemAttr[service];
  if (points > 0 && last != 0) s.ElemNumber[last] = counter;
}

}  // namespace

bool PallLnDist(Program& p) {
  const int16_t h = p.store.CurrentObject;
  if (h == 0) return false;
  const bool seam = p.command.record.CommandVerb == "SeamPallLnDist";
  pieces::IntersectOffsetLineWithOutline(p, seam ? kSeamOrOutline : kOutlineRun, StepX(p, 1), StepY(p, 1),
                                         StepX(p, 2), StepY(p, 2), StepX(p, 3), StepY(p, 3), StepValue(p, 4));
  const drafting::CrossingList& l = p.crossings;
  if (l.Count < 2) return false;
  const float x1 = l.X[1], y1 = l.Y[1], x2 = l.X[2], y2 = l.Y[2];
  EmptyWorkBuffers(p);
  drafting::OutlineBuffer& o = p.outline;
  o.X[1] = x1, o.Y[1] = y1, o.Pen[1] = 0;
  o.X[2] = x2, o.Y[2] = y2, o.Pen[2] = 1;
  o.Count = 2;
  pieces::DrawPointBuffer(p, 0);
  ShowPiece(p);
  return true;
}

bool Hatch(Program& p) {
  if (p.store.CurrentObject == 0) return false;
  const std::string& verb = p.command.record.CommandVerb;
  const bool seam = verb == "SeamHatch1" || verb == "SeamHatch";
  const bool reserve = verb == "Hatch1" || verb == "SeamHatch1";
  if (!LoadBoundary(p, seam)) {
    // Its lines would lose crossings: none is added, nothing journaled.
    words::ShowMessage(p, words::kMsgHatchBoundaryTooLong);
    // A size of a replay still takes the blocks the journal recorded, as a
    // size with no line would: the later symbols keep their numbers.
    if (reserve && Replaying(p)) {
      ReserveNumbers(p, kFirstCountRecord, 1, 0);
      if (StepValue(p, 3) == 2) ReserveNumbers(p, kSecondCountRecord, 2, 0);
    }
    return false;
  }
  int32_t& family = p.command.record.FamilyColour;
  family = p.shell.layout.HatchColour;
  const float angle = StepValue(p, 1);
  const int16_t first = HatchPass(p, angle);
  if (reserve) ReserveNumbers(p, kFirstCountRecord, 1, first);
  if (StepValue(p, 3) == 2) {
    const int16_t second = HatchPass(p, angle + 90);
    if (reserve) ReserveNumbers(p, kSecondCountRecord, 2, second);
  }
  store::ClearOutlineBuffer(p);
  family = p.shell.layout.PatternColour;
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
  return true;
}

bool Hole(Program& p) {
  if (p.store.CurrentObject == 0) return false;
  const float r = StepValue(p, 1), cx = StepX(p, 2), cy = StepY(p, 2);
  if (!(r > 0) || !std::isfinite(r)) return false;
  ErasePiece(p);
  drafting::OutlineBuffer& o = p.outline;
  o.X[1] = cx + r, o.Y[1] = cy, o.Pen[1] = 0;
  for (int i = 1; i <= kHolePoints; ++i) {
    const float t = static_cast<float>(i) * 22.5f * kDegree;
    o.X[i + 1] = cx + r * std::cos(t), o.Y[i + 1] = cy + r * std::sin(t), o.Pen[i + 1] = 6;
  }
  o.X[kHolePoints + 1] = o.X[1], o.Y[kHolePoints + 1] = o.Y[1];  // closed exactly
  o.Count = kHolePoints + 1;
  pieces::DrawPointBuffer(p, 0);
  ShowPiece(p);
  return true;
}

}  // namespace tamsu::seams::symbols
