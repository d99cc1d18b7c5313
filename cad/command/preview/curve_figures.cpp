// cad/command/preview: the drag figures of curves and chains. While a control
// point of a curve moves with the cursor the whole bent curve is shown, with
// its length on both sides of the cursor. The draw call puts the cursor into
// the ChainBuffer (or, for the polyline's moved and inserted points, only
// for the time of the regeneration) and regenerates the curve into the
// AuxPointBuffer; the erase call draws the same generated curve again
// without regenerating it, so every draw is undone exactly.
//
//   code                  the chain entry that follows the cursor
//   94, 99                ChainPickPosition + 1; open curve
//   95 / 96               ChainPickPosition; open curve / carrying the fixed stretches
//   121                   the polyline point of step 1 (along its junction line), put back after
//   122, 141, 151, 182    the entry StepElement of step 2
//   123                   the same, made fixed; carrying the fixed stretches
//   124                   the entry StepElement of step 1; the stored curve kept in the OutlineBuffer
//   125                   a point inserted before the larger of steps 1 and 2, taken out after
//   142                   StepElement of step 12, along line 1 unless the verb moves freely
//   143                   StepElement of step 4, along line 1
//   144, 145              StepElement of step 4
#include <algorithm>
#include <cmath>
#include <string>

#include "cad/command/internal.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/numeric.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/output_device.h"
#include "common/vb_number.h"

namespace tamsu::command {

namespace {

constexpr int16_t kInfoReadouts = 22;  // the status panels show the measuring readouts
constexpr int16_t kCrosshair = 1;      // the cursor guide draws a crosshair

bool DrawCall(const Program& p) { return p.command.rubber.RubberBandShown == 0; }

store::ChainBuffer& Chain(Program& p) { return p.work.Chain; }

bool InChain(const Program& p, int k) { return k >= 1 && k <= p.work.Chain.Count; }

int16_t StepElementOf(const Program& p, int step) { return p.command.input.StepElement[static_cast<size_t>(step - 1)]; }

// The chain regenerated as the curve being created is: closed for
// "Crv_CloseCrv", else open and carrying its fixed stretches.
void RegenerateChain(Program& p) {
  if (p.drafting.PendingCurveCommand == "Crv_CloseCrv") store::RegenerateClosedCurve(p);
  else store::RegenerateCurve(p, 1);
}

// The cursor projected onto line j (a, b, c at 3j of RubberBandLine); a line
// without direction keeps the cursor.
void Project(const Program& p, int j, float& x, float& y) {
  const auto& l = p.command.rubber.RubberBandLine;
  const float a = l[static_cast<size_t>(3 * j)], b = l[static_cast<size_t>(3 * j + 1)], c = l[static_cast<size_t>(3 * j + 2)];
  const float d = a * a + b * b;
  if (d == 0) return;
  const float c2 = -x * b + y * a;
  const float px = (a * c - c2 * b) / d, py = (c2 * a + b * c) / d;
  x = px, y = py;
}

void Place(Program& p, int k, float x, float y) {
  if (!InChain(p, k)) return;
  Chain(p).X[k] = x;
  Chain(p).Y[k] = y;
}

std::string Number(const Program& p, float v) { return vb::CStr(geomutil::ToDisplayUnits(p, v)); }

// The generated curve, its lengths on both sides of the cursor and, with the
// crosshair, its chord and the cursor's foot on it.
void DrawGeneratedCurve(Program& p, float x, float y) {
  const store::AuxPointBuffer& a = p.work.Aux;
  const int32_t colour = p.shell.RubberBandColour;
  for (int i = 2; i <= a.Count; ++i)
    if (a.PointMark[i] >= 0) store::DrawLine(p, a.X[i - 1], a.Y[i - 1], a.X[i], a.Y[i], colour);
  if (a.Count < 1) return;
  const bool draw = DrawCall(p);
  const bool crosshair = p.shell.layout.CursorShape == kCrosshair;
  const float f1x = a.X[1], f1y = a.Y[1], f2x = a.X[a.Count], f2y = a.Y[a.Count];
  const float ca = f2y - f1y, cb = f1x - f2x;
  const float d = ca * ca + cb * cb;  // 0: the ends coincide and there is no chord
  float& kx = p.command.held.ChordFootX;
  float& ky = p.command.held.ChordFootY;
  if (draw && d != 0) {
    const float c1 = f1x * ca + f1y * cb, c2 = -x * cb + ca * y;
    kx = (c1 * ca - cb * c2) / d;
    ky = (c2 * ca + cb * c1) / d;
  }
  if (draw && p.shell.MessToolbarMode == kInfoReadouts) {
    int split = a.Count;
    float l1 = 0;
    for (int i = 2; i <= a.Count; ++i) {
      if (a.X[i - 1] == x && a.Y[i - 1] == y) {
        split = i - 1;
        break;
      }
      l1 += geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
    }
    float l2 = 0;
    for (int i = split + 1; i <= a.Count; ++i) l2 += geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
    float t = l1 + l2;
    geomutil::RoundByMagnitude(l1);
    geomutil::RoundByMagnitude(l2);
    auto& panels = p.shell.InfoPanels;
    if (crosshair && d != 0) {
      float h = geomutil::VectorLength(x - kx, y - ky), s1 = geomutil::VectorLength(f1x - kx, f1y - ky),
            s2 = geomutil::VectorLength(f2x - kx, f2y - ky), chord = geomutil::VectorLength(f1x - f2x, f1y - f2y);
      for (float* v : {&t, &h, &chord, &s1, &s2}) geomutil::RoundByMagnitude(*v);
      panels[0] = "L:" + Number(p, l1) + "+" + Number(p, l2) + "=" + Number(p, t);
      panels[1] = "T:" + Number(p, h) + ", S:" + Number(p, s1) + "+" + Number(p, s2) + "=" + Number(p, chord);
    } else {
      t = std::floor(t * 1000 + 0.5f) / 1000;
      panels[0] = "L1:" + Number(p, l1) + ", L2:" + Number(p, l2);
      panels[1] = "L1+L2:" + Number(p, t);
    }
  }
  if (crosshair && d != 0) {
    store::DrawLine(p, f1x, f1y, f2x, f2y, colour);
    store::DrawLine(p, x, y, kx, ky, colour);
  }
}

// ---- The figures --------------------------------------------------------------------------

template <int Offset, int16_t Follow>
void PickedEntry(Program& p, float x, float y) {
  if (DrawCall(p)) {
    Place(p, Chain(p).ChainPickPosition + Offset, x, y);
    store::RegenerateCurve(p, Follow);
  }
  DrawGeneratedCurve(p, x, y);
}

template <int Step>
void StepEntry(Program& p, float x, float y) {
  if (DrawCall(p)) {
    Place(p, StepElementOf(p, Step), x, y);
    store::RegenerateCurve(p, 0);
  }
  DrawGeneratedCurve(p, x, y);
}

// 123: the moved entry becomes fixed, the stretches on both sides follow.
void CarriedEntry(Program& p, float x, float y) {
  if (DrawCall(p)) {
    const int k = StepElementOf(p, 2);
    Place(p, k, x, y);
    if (InChain(p, k)) Chain(p).Fixed[k] = 1;
    store::RegenerateCurve(p, 1);
  }
  DrawGeneratedCurve(p, x, y);
}

// 121: the polyline point of step 1, a junction only along its line; the
// chain keeps the unmoved point, only the generated curve shows the move.
void JoinedPoint(Program& p, float x, float y) {
  store::ChainBuffer& c = Chain(p);
  const int k = StepElementOf(p, 1);
  if (!InChain(p, k)) return DrawGeneratedCurve(p, x, y);
  const bool inner = c.Fixed[k] == 0 && k > 1 && k < c.Count;
  if (DrawCall(p)) {
    float px = x, py = y;
    const auto& marks = c.ChainMarks;
    if (marks[0] > 0 || marks[1] > 0) {
      for (int j = 0; j < 3; ++j) {
        if (k != marks[static_cast<size_t>(j)]) continue;
        px = x, py = y;
        Project(p, j, px, py);
      }
    }
    c.X[k] = px, c.Y[k] = py;
    if (inner) c.OldX[k] = px, c.OldY[k] = py;
    RegenerateChain(p);
  }
  const auto& in = p.command.input;
  c.X[k] = in.StepJournalX[0], c.Y[k] = in.StepJournalY[0];
  if (inner) c.OldX[k] = in.StepJournalX[0], c.OldY[k] = in.StepJournalY[0];
  DrawGeneratedCurve(p, x, y);
}

// 125: a point inserted at the cursor for the regeneration only; a full
// chain shows its curve without it.
void InsertedPoint(Program& p, float x, float y) {
  store::ChainBuffer& c = Chain(p);
  if (DrawCall(p)) {
    const int k = std::max(StepElementOf(p, 1), StepElementOf(p, 2));
    if (k >= 1 && k <= c.Count + 1 && c.Count < store::kWorkBufferSize) {
      const int n = c.Count;
      for (int i = n; i >= k; --i) {
        c.X[i + 1] = c.X[i], c.Y[i + 1] = c.Y[i];
        c.SectionEnd[i + 1] = c.SectionEnd[i], c.Fixed[i + 1] = c.Fixed[i], c.PenFlag[i + 1] = c.PenFlag[i];
        c.OldX[i + 1] = c.OldX[i], c.OldY[i + 1] = c.OldY[i];
      }
      ++c.Count;
      c.X[k] = c.OldX[k] = x;
      c.Y[k] = c.OldY[k] = y;
      c.SectionEnd[k] = 0, c.Fixed[k] = 0, c.PenFlag[k] = 1;
      RegenerateChain(p);
      for (int i = k; i < c.Count; ++i) {
        c.X[i] = c.X[i + 1], c.Y[i] = c.Y[i + 1];
        c.SectionEnd[i] = c.SectionEnd[i + 1], c.Fixed[i] = c.Fixed[i + 1], c.PenFlag[i] = c.PenFlag[i + 1];
        c.OldX[i] = c.OldX[i + 1], c.OldY[i] = c.OldY[i + 1];
      }
      c.SectionEnd[c.Count] = 0, c.Fixed[c.Count] = 0, c.PenFlag[c.Count] = 0;
      --c.Count;
    } else {
      RegenerateChain(p);
    }
  }
  DrawGeneratedCurve(p, x, y);
}

// 124: the trace curve's point of step 1. The regeneration writes the
// OutlineBuffer, which holds the current stored curve while its point is
// dragged: the curve is put back from the copy the curve's drawing keeps in
// the GuidePolyline.
void TracePoint(Program& p, float x, float y) {
  StepEntry<1>(p, x, y);
  if (!DrawCall(p)) return;
  const auto& ps = p.pieces;
  const int16_t slot = ps.CurrentTraceSlot;
  if (slot < 1 || slot > static_cast<int16_t>(ps.TraceSlotPointCount.size())) return;
  const int16_t n =
      std::min<int16_t>(ps.TraceSlotPointCount[static_cast<size_t>(slot - 1)], drafting::kOutlineBufferSize);
  drafting::OutlineBuffer& o = p.outline;
  const drafting::OutlineBuffer& guide = p.redraw.PolylineBufferA;
  for (int16_t i = 1; i <= n; ++i) o.X[i] = guide.X[i], o.Y[i] = guide.Y[i], o.Pen[i] = guide.Pen[i];
}

// 142: the control point of step 12, along line 1 unless the verb moves it freely.
void ModifyPoints(Program& p, float x, float y) {
  if (DrawCall(p)) {
    const std::string& verb = p.command.record.CommandVerb;
    float px = x, py = y;
    if (verb != "MovePts" && verb != "MoveUsCoPts") Project(p, 0, px, py);
    Place(p, StepElementOf(p, 12), px, py);
    store::RegenerateCurve(p, 1);
  }
  DrawGeneratedCurve(p, x, y);
}

// 143: the control point of step 4 along line 1.
void DirectMove(Program& p, float x, float y) {
  if (DrawCall(p)) {
    float px = x, py = y;
    Project(p, 0, px, py);
    Place(p, StepElementOf(p, 4), px, py);
    store::RegenerateCurve(p, 0);
  }
  DrawGeneratedCurve(p, x, y);
}

}  // namespace

void AddCurveFigures(StepFigureTable& t) {
  t[94] = t[99] = PickedEntry<1, 0>;
  t[95] = PickedEntry<0, 0>;
  t[96] = PickedEntry<0, 1>;
  t[121] = JoinedPoint;
  t[122] = t[141] = t[151] = t[182] = StepEntry<2>;
  t[123] = CarriedEntry;
  t[124] = TracePoint;
  t[125] = InsertedPoint;
  t[142] = ModifyPoints;
  t[143] = DirectMove;
  t[144] = t[145] = StepEntry<4>;
}

}  // namespace tamsu::command
