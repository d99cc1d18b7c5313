// cad/pieces: the control-point drags (preview_chains.h).
#include "cad/pieces/preview_chains.h"

#include <string>

#include "cad/command/stepops/step_ops.h"
#include "cad/digitizer/digitizer.h"
#include "cad/pieces/notch_walk.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

int16_t& StepElement(Program& p, int step) { return p.command.input.StepElement[static_cast<size_t>(step - 1)]; }

// The vertex's value modulo 10 as the piece loader kept it; 1 marks a point
// inside a curve run.
int16_t CurveCode(const Program& p, int16_t i) { return static_cast<int16_t>(p.drawing.TempPoints.PenCode[i] % 10); }
bool InsideCurve(const Program& p, int16_t i) { return CurveCode(p, i) == 1; }
bool InList(const Program& p, int16_t i) { return i >= 1 && i <= p.drawing.TempPoints.Count; }

// Appends temporary point i; false when the chain is full and i was left out.
bool Append(Program& p, int16_t i) {
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count >= kChainPreviewLimit) return false;
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t k = ++c.Count;
  c.X[k] = t.X[i], c.Y[k] = t.Y[i];
  c.Fixed[k] = 0;
  c.SectionEnd[k] = CurveCode(p, i) % 2 != 0 ? 0 : 1;
  return true;
}

void AppendRun(Program& p, int16_t from, int16_t to) {
  for (int16_t i = from; i <= to; ++i) Append(p, i);
}

void MarkEnds(Program& p) {
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count == 0) return;
  c.Fixed[1] = 1;
  c.Fixed[c.Count] = 1;
}

// The previous and the next control point: the walk over curve points stops
// at the list's first and last entry.
int16_t BackToControl(const Program& p, int16_t j) {
  while (j > 1 && InsideCurve(p, j)) --j;
  return j;
}
int16_t OnToControl(const Program& p, int16_t k) {
  while (k < p.drawing.TempPoints.Count && InsideCurve(p, k)) ++k;
  return k;
}

// While a piece is under construction its list is still open: a copy of the
// first point closes it for the time of the load.
class ClosingCopy {
 public:
  explicit ClosingCopy(Program& p) : p_(p) {
    store::TempPointList& t = p.drawing.TempPoints;
    if (p.command.BusyMode != command::kBusyPieceConstruction || t.Count < 1 || t.Count >= store::kTempPointListSize)
      return;
    const int16_t n = ++t.Count;
    keptX_ = t.X[n], keptY_ = t.Y[n];
    t.X[n] = t.X[1], t.Y[n] = t.Y[1];
    t.PenCode[n] = 2;
    added_ = true;
  }
  // The list is as it was: the slot beyond it too.
  ~ClosingCopy() {
    if (!added_) return;
    store::TempPointList& t = p_.drawing.TempPoints;
    t.X[t.Count] = keptX_, t.Y[t.Count] = keptY_;
    t.PenCode[t.Count] = 0;
    --t.Count;
  }
  ClosingCopy(const ClosingCopy&) = delete;
  ClosingCopy& operator=(const ClosingCopy&) = delete;

 private:
  Program& p_;
  bool added_ = false;
  float keptX_ = 0, keptY_ = 0;
};

// Line 1 of RubberBandLine: through temporary point m, parallel to the
// direction from the point of step 1 to that of step 2.
void SetDirectedLine(Program& p, int16_t m) {
  const auto& in = p.command.input;
  auto& l = p.command.rubber.RubberBandLine;
  const store::TempPointList& t = p.drawing.TempPoints;
  const float a = in.StepY[1] - in.StepY[0], b = in.StepX[0] - in.StepX[1];
  l[0] = a, l[1] = b, l[2] = a * t.X[m] + b * t.Y[m];
}

}  // namespace

void LoadMovePointChain(Program& p, int16_t code) {
  const bool directed = code == 143;
  const int16_t resultStep = directed ? 4 : 2;
  int16_t m = StepElement(p, directed ? 3 : 1);
  StepElement(p, resultStep) = 0;
  store::ClearChainBuffer(p);
  ClosingCopy closing(p);
  const store::TempPointList& t = p.drawing.TempPoints;
  if (!InList(p, m)) return;
  if (directed) SetDirectedLine(p, m);
  // The start of a closed outline is reached through its last entry.
  if (m == 1) m = t.Count;
  const int16_t j = BackToControl(p, static_cast<int16_t>(m - 1 >= 1 ? m - 1 : 1));
  if (m > 1) AppendRun(p, j, static_cast<int16_t>(m - 1));
  if (Append(p, m)) StepElement(p, resultStep) = p.work.Chain.Count;
  if (m == t.Count) m = 1;
  if (m < t.Count) AppendRun(p, static_cast<int16_t>(m + 1), OnToControl(p, static_cast<int16_t>(m + 1)));
  MarkEnds(p);
}

void LoadMovePointsChain(Program& p) {
  auto& in = p.command.input;
  const bool together = p.command.record.CommandVerb == "MovePts" || p.command.record.CommandVerb == "MoveUsCoPts";
  const int first = together ? 1 : 3;
  int16_t f = StepElement(p, first), s = StepElement(p, first + 1);
  const int16_t moving = StepElement(p, first + 2);
  in.StepElement[11] = 0;
  store::ClearChainBuffer(p);
  const store::TempPointList& t = p.drawing.TempPoints;
  if (!InList(p, f) || !InList(p, s) || !InList(p, moving)) return;
  if (!together) SetDirectedLine(p, moving);
  if (s < f) p.tools->SwapI(f, s);
  if (f == 1 && s < moving && moving < t.Count) f = s, s = t.Count;
  store::ChainBuffer& c = p.work.Chain;
  const auto take = [&](int16_t from, int16_t to) {
    for (int16_t i = from; i <= to; ++i) {
      if (!Append(p, i) || i != moving) continue;
      in.StepElement[11] = c.Count;
      c.Fixed[c.Count] = 1;
    }
  };
  if (f < moving && moving < s) {
    take(f, s);
  } else {
    // The range that holds the moving point runs over the closing point.
    take(s, static_cast<int16_t>(t.Count - 1));
    take(1, f);
  }
  MarkEnds(p);
  for (int16_t k = 1; k <= c.Count; ++k) c.OldX[k] = c.X[k], c.OldY[k] = c.Y[k];
}

void LoadInsertPointChain(Program& p) {
  int16_t a = StepElement(p, 1), b = StepElement(p, 2);
  StepElement(p, 4) = 0;
  store::ClearChainBuffer(p);
  ClosingCopy closing(p);
  const store::TempPointList& t = p.drawing.TempPoints;
  if (!InList(p, a) || !InList(p, b)) return;
  p.tools->SwapPt(t.Count, a, b);
  AppendRun(p, BackToControl(p, a), a);
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count < kChainPreviewLimit) {
    const int16_t k = ++c.Count;
    StepElement(p, 4) = k;
    c.Fixed[k] = 0, c.SectionEnd[k] = 0;
    // The cursor takes the entry over; until the first draw it stands
    // between its neighbours rather than wherever an earlier chain left it.
    c.X[k] = (t.X[a] + t.X[b]) / 2, c.Y[k] = (t.Y[a] + t.Y[b]) / 2;
  }
  AppendRun(p, b, OnToControl(p, b));
  MarkEnds(p);
}

void LoadDigiMovePointChain(Program& p) {
  const int16_t vertex = StepElement(p, 1);
  int16_t first = 0, last = 0;
  digitizer::FindDigiCurveRunEnds(p, vertex, first, last);
  if (first == 0 || last == 0) {
    store::ClearChainBuffer(p);
    StepElement(p, 2) = 0;
    return;
  }
  int16_t& result = StepElement(p, 2);
  digitizer::CopyDigiOutlineStretch(p, vertex, result, first, last);
}

void RegisterChainPreviews(Program& p) {
  command::RegisterStepOperation(p, 141, LoadMovePointChain);  // with 143
  command::RegisterStepOperation(p, 142, [](Program& q, int16_t) { LoadMovePointsChain(q); });
  command::RegisterStepOperation(p, 144, [](Program& q, int16_t) { LoadInsertPointChain(q); });
  command::RegisterStepOperation(p, 151, [](Program& q, int16_t) { LoadDigiMovePointChain(q); });
  RegisterNotchWalk(p);
}

}  // namespace tamsu::pieces
