// cad/seams: the wave, zigzag, arrow, line and box marks ("Sym_Shrink",
// "Sym_Shrink01", "Sym_Shrink1", "Sym_Shrink11", "Sym_Elastic",
// "Sym_ParallelCling", "Sym_Symbol4", "Sym_Symbol5", "Sym_PressLining",
// "Sym_Symbol7" to "Sym_Symbol90").
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/notch_verbs.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/seams/symbols.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::seams::symbols {

namespace {

constexpr float kDegree = 0.017453292519943278f;
constexpr int kMarkCapacity = 5120;  // division points, and points of one mark
constexpr float kShrinkDistance = 5, kShrinkHeight = 2.5f;  // millimetres

float Mm(const Program& p, float mm) { return mm / p.settings.UnitFactor; }
const std::string& Verb(const Program& p) { return p.command.record.CommandVerb; }

float PolylineLength(const store::AuxPointBuffer& a) {
  float l = 0;
  for (int i = 2; i <= a.Count; ++i) l += geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
  return l;
}

// Halves to the even neighbour, in a range wide enough for any length.
double RoundHalfEven(double v) { return std::nearbyint(v); }

// The division count: journaled live, recorded in a replay. 0: too many
// divisions for one mark (message 235), or none to draw.
int32_t DivisionCount(Program& p, float length, float spacing, int perDivision, Records& r) {
  const std::string& verb = Verb(p);
  int64_t n = 0;
  if (Replaying(p)) {
    n = p.command.input.StepRecordedCount[0];
  } else {
    const double q = static_cast<double>(length) / spacing;
    if (!std::isfinite(q) || q > 1e9) n = INT32_MAX;
    else n = static_cast<int64_t>(RoundHalfEven(q));
    if (n != INT32_MAX && (verb == "Shrink01" || verb == "Shrink11")) {
      const double k = std::clamp(static_cast<double>(n) / 30 + 1, 2.0, 3.0);
      n = std::max<int64_t>(static_cast<int64_t>(RoundHalfEven(q / k)), 2);
    } else if (n == 0) {
      n = 1;
    }
  }
  if (n < 1) return 0;
  if (n + 1 > kMarkCapacity || 1 + n * (perDivision + 1) > kMarkCapacity || n > INT16_MAX) {
    words::ShowMessage(p, kMsgTooManyDivisions);
    return 0;
  }
  if (!Replaying(p)) r.Add(p, kFirstCountRecord, static_cast<int16_t>(n));
  return static_cast<int32_t>(n);
}

// The wave (or zigzag) along the AuxPointBuffer's polyline of length L,
// one bump (or peak) per division; false when it is refused.
bool DrawWaveMark(Program& p, float length, float spacing, Records& r) {
  const bool cling = Verb(p) == "ParallelCling";
  const int perDivision = cling ? 1 : 5;
  store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count < 2 || !(length > 0) || !(spacing > 0)) return false;
  const int32_t n = DivisionCount(p, length, spacing, perDivision, r);
  if (n == 0) return false;
  const float step = length / static_cast<float>(n);
  store::ChainBuffer& c = p.work.Chain;
  store::ClearChainBuffer(p);
  int count = 1;
  c.X[1] = a.X[1], c.Y[1] = a.Y[1], c.PenFlag[1] = 1;
  float run = 0;
  for (int i = 2; i <= a.Count; ++i) {
    const float seg = geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
    run += seg;
    while (step * static_cast<float>(count) < run && seg > 0 && count < kMarkCapacity && count <= n) {
      const float f = (run - step * static_cast<float>(count)) / seg;
      ++count;
      c.X[count] = a.X[i] + (a.X[i - 1] - a.X[i]) * f;
      c.Y[count] = a.Y[i] + (a.Y[i - 1] - a.Y[i]) * f;
      c.PenFlag[count] = 1;
    }
  }
  if (count < n + 1) {
    ++count;
    c.X[count] = a.X[a.Count], c.Y[count] = a.Y[a.Count], c.PenFlag[count] = 1;
  }
  c.Count = static_cast<int16_t>(count);
  a.Count = 0;
  const float h = step / 2;
  const float height = Verb(p) == "Elastic" || cling ? h : Mm(p, kShrinkHeight);
  const std::array<std::array<float, 2>, 5> profile = {{
      {-std::cos(30 * kDegree) * h, std::sin(20 * kDegree) * height},
      {-std::cos(60 * kDegree) * h, std::sin(58 * kDegree) * height},
      {0, height},
      {std::cos(60 * kDegree) * h, std::sin(58 * kDegree) * height},
      {std::cos(30 * kDegree) * h, std::sin(20 * kDegree) * height},
  }};
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 1;
  o.X[1] = c.X[1], o.Y[1] = c.Y[1], o.Pen[1] = 0;
  const auto add = [&](float x, float y) {
    if (o.Count >= kMarkCapacity) return;
    ++o.Count;
    o.X[o.Count] = x, o.Y[o.Count] = y, o.Pen[o.Count] = 1;
  };
  for (int i = 2; i <= count; ++i) {
    float d = 0;
    p.tools->Angles(c.X[i - 1], c.Y[i - 1], c.X[i], c.Y[i], d);
    const float ux = std::cos(d * kDegree), uy = std::sin(d * kDegree);
    const float mx = (c.X[i - 1] + c.X[i]) / 2, my = (c.Y[i - 1] + c.Y[i]) / 2;
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    for (size_t k = cling ? 2 : 0; k < (cling ? 3u : 5u); ++k) {
      const float x = profile[k][0], y = side * profile[k][1];
      add(mx + x * ux - y * uy, my + x * uy + y * ux);
    }
    add(c.X[i], c.Y[i]);
  }
  store::ClearChainBuffer(p);
  pieces::DrawPointBuffer(p, 0);
  return true;
}

bool Drawn(Program& p, const Records& r, bool done) {
  if (!done) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  AppendLines(p, r.lines);
  return true;
}

// ---- Boxes and lines --------------------------------------------------------------

void Put(drafting::OutlineBuffer& o, float x, float y, int16_t pen) {
  ++o.Count;
  o.X[o.Count] = x, o.Y[o.Count] = y, o.Pen[o.Count] = pen;
}

float AngleOf(Program& p, float x1, float y1, float x2, float y2) {
  float q = 0;
  p.tools->Angles(x1, y1, x2, y2, q);
  return q;
}

// The first crossing of the line from (x1, y1) to (x2, y2) with the piece's outline.
bool FirstCrossing(Program& p, float x1, float y1, float x2, float y2, float& x, float& y) {
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemOutlineVertex, x1, y1, x2, y2);
  if (p.crossings.Count < 2) return false;
  x = p.crossings.X[1], y = p.crossings.Y[1];
  return true;
}

}  // namespace

bool Shrink(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  Records r;
  const float d = Mm(p, kShrinkDistance);
  bool built = false;
  {
    BuildLevel level(p);
    if (Verb(p) == "Shrink" || Verb(p) == "Shrink01") {
      built = ParallelStretchBetweenPicks(p, r, d);
    } else {
      StepValue(p, 3) = d;
      built = BuildParallelRun(p, r);
    }
  }
  built = built && p.work.Aux.Count >= 2;
  return Drawn(p, r, built && DrawWaveMark(p, PolylineLength(p.work.Aux), d, r));
}

bool Elastic(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  Records r;
  store::AuxPointBuffer& a = p.work.Aux;
  store::ClearAuxPointBuffer(p);
  a.X[1] = StepX(p, 2), a.Y[1] = StepY(p, 2);
  a.X[2] = StepX(p, 3), a.Y[2] = StepY(p, 3);
  a.Count = 2;
  return Drawn(p, r, DrawWaveMark(p, PolylineLength(a), StepValue(p, 1), r));
}

bool ParallelCling(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  Records r;
  bool built = false;
  {
    BuildLevel level(p);
    built = BuildParallelRun(p, r);
  }
  built = built && p.work.Aux.Count >= 2;
  return Drawn(p, r, built && DrawWaveMark(p, PolylineLength(p.work.Aux), StepValue(p, 4), r));
}

// The outline point nearest the step-1 point and the direction of the
// outline's normal there, towards the side the piece's orientation gives.
bool MarkBase(Program& p, float& px, float& py, float& degrees) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  p.pick.PickCursorX = StepX(p, 1), p.pick.PickCursorY = StepY(p, 1);
  Pt p1, p2;
  if (!NormalAtNearestOutlineVertex(p, p1, p2)) return false;
  px = p1.x, py = p1.y;
  degrees = AngleOf(p, p1.x, p1.y, p2.x, p2.y);
  return std::isfinite(px) && std::isfinite(py);
}

// "Connect": two half circles of 10 and 6 mm about the outline point,
// bulging along its normal.
bool Connect(Program& p) {
  float px = 0, py = 0, a = 0;
  if (!MarkBase(p, px, py, a)) return false;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  for (int k = -5; k <= 5; ++k) {
    const float q = (a + 18.0f * static_cast<float>(k)) * kDegree;
    Put(o, px + Mm(p, 10) * std::cos(q), py + Mm(p, 10) * std::sin(q), k == -5 ? int16_t{0} : int16_t{1});
  }
  for (int k = -3; k <= 3; ++k) {
    const float q = (a + 30.0f * static_cast<float>(k)) * kDegree;
    Put(o, px + Mm(p, 6) * std::cos(q), py + Mm(p, 6) * std::sin(q), k == -3 ? int16_t{9} : int16_t{1});
  }
  pieces::DrawPointBuffer(p, 0);
  return true;
}

// "Extract": two nested chevrons of 10 and 6 mm whose tips lie on the
// outline point's normal.
bool Extract(Program& p) {
  float px = 0, py = 0, a = 0;
  if (!MarkBase(p, px, py, a)) return false;
  const float vx = Mm(p, 10) * std::cos(a * kDegree), vy = Mm(p, 10) * std::sin(a * kDegree);
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  for (const float f : {1.0f, 0.6f}) {
    Put(o, px + f * vy, py - f * vx, f == 1 ? int16_t{0} : int16_t{9});
    Put(o, px + f * vx, py + f * vy, 1);
    Put(o, px - f * vy, py + f * vx, 1);
  }
  pieces::DrawPointBuffer(p, 0);
  return true;
}

// "Symbol4": a V on the corner's bisector, opening away from the corner.
bool CornerArrow(Program& p) {
  store::ElementStore& s = p.store;
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t i = p.command.input.StepElement[0];
  if (s.CurrentObject == 0 || !p.tools || i < 1 || i > t.Count || t.Count < 2) return false;
  const int16_t e = t.VertexElement[i];
  const int16_t e2 = i == 1 ? t.VertexElement[t.Count] : e;
  if (e == 0 || e2 == 0) return false;
  const int16_t next = s.ElemNext[e], prev = s.ElemPrev[e2];
  const float ex = s.ElemX[e], ey = s.ElemY[e];
  float a1 = 0, a2 = 0;
  geomutil::ArcEndAngles(*p.tools, ex, ey, s.ElemX[next], s.ElemY[next], ex, ey, s.ElemX[prev], s.ElemY[prev], a1,
                         a2);
  const float b = (a1 + a2) / 2 * kDegree;
  const float tx = ex + Mm(p, 7) * std::cos(b), ty = ey + Mm(p, 7) * std::sin(b);
  const float arm = Mm(p, 10), q = 45 * kDegree;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  Put(o, tx + arm * std::cos(b + q), ty + arm * std::sin(b + q), 0);
  Put(o, tx, ty, 1);
  Put(o, tx + arm * std::cos(b - q), ty + arm * std::sin(b - q), 1);
  pieces::DrawPointBuffer(p, 0);
  return true;
}

// "Symbol5": two lines 2 mm either side of A -> B, from the outline to B.
bool DoubleLine(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  const float bx = StepX(p, 1), by = StepY(p, 1), ax = StepX(p, 2), ay = StepY(p, 2);
  const float len = geomutil::VectorLength(ax - bx, ay - by);
  if (!(len > 0)) return false;
  const float ux = (ax - bx) / len * Mm(p, 2), uy = (ay - by) / len * Mm(p, 2);
  const float sx = uy, sy = -ux;
  float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
  if (!FirstCrossing(p, ax + sx, ay + sy, bx + sx, by + sy, c1x, c1y)) return false;
  if (!FirstCrossing(p, ax - sx, ay - sy, bx - sx, by - sy, c2x, c2y)) return false;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  Put(o, c1x, c1y, 0);
  Put(o, bx + sx, by + sy, 1);
  Put(o, c2x, c2y, 9);
  Put(o, bx - sx, by - sy, 1);
  pieces::DrawPointBuffer(p, 0);
  return true;
}

// "PressLining": three lines 3 mm apart, the middle one from B to A.
bool PressLining(Program& p) {
  if (p.store.CurrentObject == 0) return false;
  const float bx = StepX(p, 1), by = StepY(p, 1), ax = StepX(p, 2), ay = StepY(p, 2);
  const float len = geomutil::VectorLength(ax - bx, ay - by);
  if (!(len > 0)) return false;
  const float ux = (ax - bx) / len * Mm(p, 3), uy = (ay - by) / len * Mm(p, 3);
  const float sx = uy, sy = -ux;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  Put(o, bx + sx, by + sy, 0);
  Put(o, ax + sx, ay + sy, 1);
  Put(o, ax, ay, 9);
  Put(o, bx, by, 1);
  Put(o, bx - sx, by - sy, 9);
  Put(o, ax - sx, ay - sy, 1);
  pieces::DrawPointBuffer(p, 0);
  return true;
}

// "Symbol7" to "Symbol90": a box of the typed height standing on the
// outline between the two picks, hatched as its closing code says.
bool HatchedBox(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0 || !p.tools) return false;
  const float height = StepValue(p, 1);
  drafting::CrossingList& l = p.crossings;
  l.X[1] = StepX(p, 2), l.Y[1] = StepY(p, 2);
  l.X[2] = StepX(p, 3), l.Y[2] = StepY(p, 3);
  l.Count = 2;
  pieces::SnapCutEndPoints(p);
  const int16_t e1 = p.pieces.CrossingVertex[0];
  int16_t e2 = p.pieces.CrossingVertex[1];
  if (e1 == 0 || e2 == 0) return false;
  const float x1 = l.X[1], y1 = l.Y[1], x2 = l.X[2], y2 = l.Y[2];
  const float turn = geomutil::SignedChainArea(p, h) >= 0 ? -90.0f : 90.0f;
  const std::string& verb = Verb(p);
  const bool onChord = verb == "Symbol70" || verb == "Symbol80" || verb == "Symbol90";
  float t1 = 0, t2 = 0;
  if (onChord) {
    t1 = t2 = AngleOf(p, x1, y1, x2, y2) + turn;
  } else {
    t1 = AngleOf(p, s.ElemX[e1], s.ElemY[e1], s.ElemX[s.ElemNext[e1]], s.ElemY[s.ElemNext[e1]]) + turn;
    if (std::fabs(x2 - s.ElemX[e2]) <= 0.001f && std::fabs(y2 - s.ElemY[e2]) <= 0.001f) e2 = s.ElemPrev[e2];
    t2 = AngleOf(p, s.ElemX[e2], s.ElemY[e2], s.ElemX[s.ElemNext[e2]], s.ElemY[s.ElemNext[e2]]) + turn;
  }
  const int16_t close = verb == "Symbol7" || verb == "Symbol70" ? 2 : verb == "Symbol8" || verb == "Symbol80" ? 3 : 4;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  Put(o, x1, y1, 0);
  Put(o, x1 + height * std::cos(t1 * kDegree), y1 + height * std::sin(t1 * kDegree), 1);
  Put(o, x2 + height * std::cos(t2 * kDegree), y2 + height * std::sin(t2 * kDegree), 9);
  Put(o, x2, y2, 1);
  Put(o, x1, y1, close);
  pieces::DrawPointBuffer(p, 0);
  return true;
}

}  // namespace tamsu::seams::symbols
