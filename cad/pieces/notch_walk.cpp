// cad/pieces: the notch walk (notch_walk.h).
#include "cad/pieces/notch_walk.h"

#include <cmath>
#include <utility>

#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kWalkPen = 3;               // yellow
constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr int kRingLimit = 65536;             // a ring walk never takes more steps
constexpr float kFootTolerance = 0.001f;      // a foot farther outside its segment is not on it
constexpr float kSearchPixels = 16;

int32_t WalkColour(const Program& p) { return geomutil::PenColour(kWalkPen, p.shell.layout.BackgroundColour); }

// One walk of an outline stretch: its direction and its ends in outline
// order, and the bounds of the piece's outline.
struct Walk {
  bool backward = false;
  int16_t start = 0, end = 0;
  int16_t s4 = 0;    // the fourth service element, before the first outline element
  int16_t last = 0;  // the object's last element
};

bool AppendOutline(Program& p, float x, float y) {
  drafting::OutlineBuffer& o = p.outline;
  if (o.Count >= drafting::kOutlineBufferSize) return false;
  ++o.Count;
  o.X[o.Count] = x, o.Y[o.Count] = y;
  return true;
}

// Loads the stretch of piece from start to end into the OutlineBuffer and
// draws it. False (the buffer empty, nothing drawn) when either pick is no
// element between the piece's fourth service element and its last one.
bool WalkPieceOutline(Program& p, int16_t piece, int16_t start, int16_t end, Walk& w) {
  const store::ElementStore& st = p.store;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  if (piece == 0 || start == 0 || end == 0) return false;
  w.s4 = store::ServiceElement(st, piece, 4);
  w.last = store::ObjectEnd(st, piece);
  // Where the picks stand in the outline order; both must be found.
  int startAt = 0, endAt = 0, n = 0;
  for (int16_t e = w.s4; e != w.last && n < kRingLimit;) {
    e = st.ElemNext[e];
    ++n;
    if (e == start) startAt = n;
    if (e == end) endAt = n;
  }
  if (startAt == 0 || endAt == 0) return false;
  w.backward = endAt < startAt;
  AppendOutline(p, st.ElemX[start], st.ElemY[start]);
  for (int16_t e = start; e != end;) {
    e = w.backward ? st.ElemPrev[e] : st.ElemNext[e];
    AppendOutline(p, st.ElemX[e], st.ElemY[e]);
  }
  w.start = start, w.end = end;
  if (w.backward) std::swap(w.start, w.end);
  const int32_t colour = WalkColour(p);
  for (int16_t i = 2; i <= o.Count; ++i) store::DrawLine(p, o.X[i - 1], o.Y[i - 1], o.X[i], o.Y[i], colour);
  return true;
}

bool SamePieceTwoVertices(const Program& p, int first) {
  const auto& in = p.command.input;
  const size_t a = static_cast<size_t>(first - 1), b = a + 1;
  return in.StepPickObject[a] != 0 && in.StepPickObject[a] == in.StepPickObject[b] &&
         in.StepPickElement[a] != in.StepPickElement[b];
}

bool AppendChain(Program& p, float x, float y) {
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count >= store::kWorkBufferSize) return false;
  ++c.Count;
  c.X[c.Count] = x, c.Y[c.Count] = y;
  return true;
}

// 181 on a draw call: the pivot at the walked length, the turn of the
// segment under the cursor; the outline at the cursor on both calls.
void NotchWalkFigure(Program& p, float x, float y) {
  const drafting::OutlineBuffer& o = p.outline;
  if (o.Count < 2) return;
  auto& line = p.command.rubber.RubberBandLine;
  if (p.command.rubber.RubberBandShown == 0) {
    int16_t k = 0;
    FindPolylineSegmentNear(p, k);
    const float walked = line[2];
    if (walked != 0 && k >= 1 && k < p.pieces.ChainSavedCount) {
      const store::ChainBuffer& c = p.work.Chain;
      float total = -p.command.input.StepValue[4];
      for (int16_t i = 2; i <= o.Count; ++i) {
        const float length = geomutil::VectorLength(o.X[i] - o.X[i - 1], o.Y[i] - o.Y[i - 1]);
        // A repeated point gives no direction and cannot be divided by.
        if (length == 0) continue;
        total += length;
        if (total <= walked) continue;
        const float f = (total - walked) / length;
        store::ChainBuffer& pivot = p.work.Chain;
        pivot.X[1] = o.X[i] - (o.X[i] - o.X[i - 1]) * f;
        pivot.Y[1] = o.Y[i] - (o.Y[i] - o.Y[i - 1]) * f;
        float q1 = 0, q2 = 0;
        geomutil::ArcEndAngles(*p.tools, c.OldX[k], c.OldY[k], c.OldX[k + 1], c.OldY[k + 1], o.X[i - 1], o.Y[i - 1],
                               o.X[i], o.Y[i], q1, q2);
        line[1] = q2 - q1;
        break;
      }
      RotateDragPoints(p);
    }
  }
  const store::AuxPointBuffer& a = p.work.Aux;
  const int32_t colour = WalkColour(p);
  for (int16_t i = 2; i <= o.Count; ++i) store::DrawLine(p, a.X[i - 1] + x, a.Y[i - 1] + y, a.X[i] + x, a.Y[i] + y, colour);
}

}  // namespace

void RotateDragPoints(Program& p) {
  const drafting::OutlineBuffer& o = p.outline;
  store::AuxPointBuffer& a = p.work.Aux;
  const store::ChainBuffer& c = p.work.Chain;
  const auto& line = p.command.rubber.RubberBandLine;
  const float s = line[0];
  const double theta = line[1] * kRadiansPerDegree;
  const float cs = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
  const int16_t n = o.Count < store::kWorkBufferSize ? o.Count : static_cast<int16_t>(store::kWorkBufferSize);
  for (int16_t i = 1; i <= n; ++i) {
    const float u = (o.X[i] - c.X[1]) * s, v = (o.Y[i] - c.Y[1]) * s;
    a.X[i] = u * cs + v * sn;
    a.Y[i] = v * cs - u * sn;
  }
}

void FindPolylineSegmentNear(Program& p, int16_t& position) {
  const store::ChainBuffer& c = p.work.Chain;
  auto& line = p.command.rubber.RubberBandLine;
  const int16_t n = p.pieces.ChainSavedCount;
  line[2] = 0;
  position = 0;
  float best = kSearchPixels * p.viewScale.BaseUnitsPerPixel;
  const float kx = p.shell.CursorX, ky = p.shell.CursorY;
  float snapX = 0, snapY = 0;
  for (int16_t i = 2; i <= n; ++i) {
    const float x0 = c.OldX[i - 1], y0 = c.OldY[i - 1], x1 = c.OldX[i], y1 = c.OldY[i];
    const float spanX = std::fabs(x0 - x1), spanY = std::fabs(y0 - y1);
    // The cheap box test first: how far the cursor lies outside the
    // segment's extent along each axis.
    if (!(std::fabs(x1 - kx) + std::fabs(x0 - kx) - spanX < 2 * best)) continue;
    if (!(std::fabs(y1 - ky) + std::fabs(y0 - ky) - spanY < 2 * best)) continue;
    float fx = 0, fy = 0;
    PerpendicularFoot(x0, y0, x1, y1, kx, ky, fx, fy);
    const float outX = std::fabs(x1 - fx) + std::fabs(x0 - fx) - spanX;
    const float outY = std::fabs(y1 - fy) + std::fabs(y0 - fy) - spanY;
    if (outX > 2 * best || outY > 2 * best) continue;
    if (outX > kFootTolerance || outY > kFootTolerance) fx = x0, fy = y0;
    const float d = geomutil::VectorLength(fx - kx, fy - ky);
    if (d < best) position = i, best = d, snapX = fx, snapY = fy;
  }
  if (position == 0) return;
  --position;
  float length = 0;
  for (int16_t i = 2; i <= position; ++i) length += geomutil::VectorLength(c.OldX[i] - c.OldX[i - 1], c.OldY[i] - c.OldY[i - 1]);
  length += geomutil::VectorLength(c.OldX[position] - snapX, c.OldY[position] - snapY);
  p.pick.PickFoundX = snapX, p.pick.PickFoundY = snapY;
  line[2] = length;
}

void PrepareNotchWalk(Program& p) {
  store::ElementStore& st = p.store;
  if (st.CurrentObject != 0) {
    store::DrawObject(p, st.CurrentObject, -1);
    st.CurrentObject = 0;
  }
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  p.pieces.ChainSavedCount = 0;
  if (!SamePieceTwoVertices(p, 1) || !SamePieceTwoVertices(p, 3)) return;
  const auto& in = p.command.input;

  // Walk B, the polyline the outline is walked along.
  Walk b;
  if (!WalkPieceOutline(p, in.StepPickObject[2], in.StepPickElement[2], in.StepPickElement[3], b)) return;
  store::ChainBuffer& c = p.work.Chain;
  const int16_t walkB = o.Count < store::kWorkBufferSize ? o.Count : static_cast<int16_t>(store::kWorkBufferSize);
  for (int16_t i = 1; i <= walkB; ++i) c.OldX[i] = o.X[i], c.OldY[i] = o.Y[i];
  p.pieces.ChainSavedCount = walkB;
  o.Count = 0;

  // Walk A, and the rest of its piece's outline around to its start.
  Walk a;
  if (!WalkPieceOutline(p, in.StepPickObject[0], in.StepPickElement[0], in.StepPickElement[1], a)) {
    p.pieces.ChainSavedCount = 0;
    return;
  }
  store::ClearChainBuffer(p);
  int n = 0;
  for (int16_t e = a.end; e != a.last && n < kRingLimit; ++n) {
    e = st.ElemNext[e];
    if (st.ElemType[e] == store::ElemOutlineVertex || st.ElemType[e] == store::ElemSeamVertex)
      AppendChain(p, st.ElemX[e], st.ElemY[e]);
  }
  n = 0;
  for (int16_t e = a.s4; e != a.start && n < kRingLimit; ++n) {
    e = st.ElemNext[e];
    AppendChain(p, st.ElemX[e], st.ElemY[e]);
  }
  // Closed: from pick 1 past pick 2 and around.
  if (!a.backward) {
    for (int16_t i = 1; i <= c.Count; ++i) AppendOutline(p, c.X[i], c.Y[i]);
  } else {
    for (int16_t i = static_cast<int16_t>(c.Count - 1); i >= 1; --i) AppendOutline(p, c.X[i], c.Y[i]);
    AppendOutline(p, o.X[1], o.Y[1]);
  }

  float a1 = 0, a2 = 0;
  geomutil::ArcEndAngles(*p.tools, c.OldX[1], c.OldY[1], c.OldX[2], c.OldY[2], o.X[1], o.Y[1], o.X[2], o.Y[2], a1, a2);
  auto& line = p.command.rubber.RubberBandLine;
  line[0] = 1;
  line[1] = a2 - a1;
  if (c.Count < 1) c.Count = 1;
  c.X[1] = o.X[1], c.Y[1] = o.Y[1];
  RotateDragPoints(p);
}

void RegisterNotchWalk(Program& p) {
  command::RegisterStepOperation(p, 181, [](Program& q, int16_t) { PrepareNotchWalk(q); });
  command::RegisterStepFigure(p, 181, NotchWalkFigure);
}

}  // namespace tamsu::pieces
