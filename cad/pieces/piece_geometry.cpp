// cad/pieces: the shared piece-geometry routines (piece_geometry.h).
#include "cad/pieces/piece_geometry.h"

#include <cmath>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/program.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

using store::ElementStore;

constexpr int kRingLength = 65536;
constexpr float kDegreesToRadians = 0.017453292519943278f;

bool Near(float a, float b) { return std::fabs(a - b) < 0.001f; }

// The step-12 slots the nearest-element search writes, kept across a snap.
struct Step12Slots {
  static constexpr size_t k = 11;
  int16_t layer, object, element, object2, element2, object3, element3, number, number2;
  float x, y;
  explicit Step12Slots(const command::StepInputBuffer& in)
      : layer(in.StepPickLayer[k]), object(in.StepPickObject[k]), element(in.StepPickElement[k]),
        object2(in.StepPickObject2[k]), element2(in.StepPickElement2[k]), object3(in.StepPickObject3[k]),
        element3(in.StepPickElement3[k]), number(in.StepPickNumber[k]), number2(in.StepPickNumber2[k]),
        x(in.StepX[k]), y(in.StepY[k]) {}
  void Restore(command::StepInputBuffer& in) const {
    in.StepPickLayer[k] = layer, in.StepPickObject[k] = object, in.StepPickElement[k] = element;
    in.StepPickObject2[k] = object2, in.StepPickElement2[k] = element2;
    in.StepPickObject3[k] = object3, in.StepPickElement3[k] = element3;
    in.StepPickNumber[k] = number, in.StepPickNumber2[k] = number2;
    in.StepX[k] = x, in.StepY[k] = y;
  }
};

// The point on element e's segment to its successor nearest (cx, cy); e's
// own point when the successor does not continue its chain.
void FootOnSegment(const ElementStore& s, int16_t e, float cx, float cy, float& fx, float& fy) {
  const int16_t n = s.ElemNext[e];
  fx = s.ElemX[e], fy = s.ElemY[e];
  if (s.ElemType[n] != s.ElemType[e] || s.ElemValue[n] == 0) return;
  const float dx = s.ElemX[n] - fx, dy = s.ElemY[n] - fy;
  const float len2 = dx * dx + dy * dy;
  if (len2 == 0) return;
  float t = ((cx - fx) * dx + (cy - fy) * dy) / len2;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  fx += t * dx, fy += t * dy;
}

// One walk of LocateChainDistancePoints: from `start` towards `end` along
// ElemPrev (backward) or ElemNext, the point `distance` along the chain.
void WalkToDistance(Program& p, int16_t start, int16_t end, bool backward, float distance, float& x, float& y) {
  const ElementStore& s = p.store;
  x = s.ElemX[start], y = s.ElemY[start];
  if (start == end) return;  // no segment to walk: the start point itself
  float run = 0, before = 0, px = x, py = y, qx = x, qy = y;
  int16_t e = start;
  for (int n = 0; n < kRingLength && e != end; ++n) {
    before = run;
    px = s.ElemX[e], py = s.ElemY[e];
    e = backward ? s.ElemPrev[e] : s.ElemNext[e];
    qx = s.ElemX[e], qy = s.ElemY[e];
    run += geomutil::VectorLength(px - qx, py - qy);
    if (before <= distance && distance < run) break;
  }
  const float r = distance - before;
  float q = 0;
  p.tools->Angles(px, py, qx, qy, q);
  const float rad = q * kDegreesToRadians;
  x = px + r * std::cos(rad);
  y = py + r * std::sin(rad);
}

// The next corner from position c in direction `step` (-1 back, +1 on):
// step once, then on over curve points (shape 1) while inside 1..n.
int16_t NextCorner(const store::TempPointList& t, int16_t c, int16_t step) {
  c = static_cast<int16_t>(c + step);
  while (c > 1 && c < t.Count && t.PenCode[c] == 1) c = static_cast<int16_t>(c + step);
  return c;
}

}  // namespace

int16_t NearestElementAtPickCursor(Program& p, int16_t mode) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  auto& replay = p.command.ReplayState;
  const geomutil::PickState& pk = p.pick;
  const int16_t keptStep = r.CurrentStep;
  const Step12Slots kept(in);
  const float keptCursor[2] = {p.shell.CursorX, p.shell.CursorY};
  r.CurrentStep = 12;
  if (replay[1] != 0) replay[1] = -1;  // a replay searches with every snap switch on
  p.shell.CursorX = pk.PickCursorX, p.shell.CursorY = pk.PickCursorY;
  // Only the best is read; the step-12 slots the search fills are restored.
  geomutil::FindNearestElement(p, 0, {.vertexKinds = mode, .segmentKinds = mode, .bestOnly = true});
  replay[1] = replay[0];
  const int16_t index = in.StepPickElement[Step12Slots::k];
  p.shell.CursorX = keptCursor[0], p.shell.CursorY = keptCursor[1];
  r.CurrentStep = keptStep;
  kept.Restore(in);
  return index;
}

int16_t PickPointNearCursor(Program& p, int16_t mode) {
  ElementStore& s = p.store;
  geomutil::PickState& pk = p.pick;
  int16_t index = NearestElementAtPickCursor(p, mode);
  if (index == 0) return 0;

  FootOnSegment(s, index, pk.PickCursorX, pk.PickCursorY, pk.PickFoundX, pk.PickFoundY);
  if (Near(pk.PickFoundX, s.ElemX[index]) && Near(pk.PickFoundY, s.ElemY[index])) {
    pk.PickFoundX = s.ElemX[index], pk.PickFoundY = s.ElemY[index];
    return index;
  }
  const int16_t next = s.ElemNext[index];
  if (Near(pk.PickFoundX, s.ElemX[next]) && Near(pk.PickFoundY, s.ElemY[next])) {
    index = next;
    pk.PickFoundX = s.ElemX[index], pk.PickFoundY = s.ElemY[index];
    const int16_t after = s.ElemNext[next];
    const int16_t t = s.ElemType[next];
    if (s.ElemValue[after] != 0 && s.ElemType[after] == t &&
        (t == store::ElemOutlineVertex || t == store::ElemSeamVertex))
      return index;  // an inner vertex of its chain
    // It closes its chain: a closed chain is addressed by its first vertex.
    index = store::ServiceElement(s, s.CurrentObject, 4);
    index = s.ElemNext[index];
    pk.PickFoundX = s.ElemX[index], pk.PickFoundY = s.ElemY[index];
  }
  return index;
}

void LocateChainDistancePoints(Program& p) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const auto& in = p.command.input;
  drafting::CrossingList& l = p.crossings;
  if (t.Count < 1) return;
  int16_t k = static_cast<int16_t>(in.StepElement[2]);
  if (k < 1 || k > t.Count) return;
  const float d1 = in.StepValue[0], d2 = in.StepValue[1];
  const int16_t first = t.VertexElement[1], last = t.VertexElement[t.Count];
  // The last entry of a closed chain is the closing copy of point 1: the
  // ring goes on past it, so it walks as point 1 does (the trims measure
  // from point 1 there too).
  const ElementStore& s = p.store;
  if (k == t.Count && k > 1 && s.ElemX[last] == s.ElemX[first] && s.ElemY[last] == s.ElemY[first]) k = 1;
  const int16_t here = t.VertexElement[k];
  WalkToDistance(p, k == 1 ? last : here, first, true, k == 1 ? d2 : d1, l.X[1], l.Y[1]);
  WalkToDistance(p, here, last, false, k == 1 ? d1 : d2, l.X[2], l.Y[2]);
  l.Count = 2;
}

float NodeChainLength(const Program& p, int16_t from, int16_t to) {
  const ElementStore& s = p.store;
  float length = 0;
  float px = s.ElemX[from], py = s.ElemY[from];
  int16_t e = from;
  for (int n = 0; n < kRingLength && e != to; ++n) {
    e = s.ElemNext[e];
    length += geomutil::VectorLength(px - s.ElemX[e], py - s.ElemY[e]);
    px = s.ElemX[e], py = s.ElemY[e];
  }
  return length;
}

void PerpendicularFoot(float x1, float y1, float x2, float y2, float px, float py, float& fx, float& fy) {
  const float kx = geomutil::FixThousandths(x1 - x2), ky = geomutil::FixThousandths(y1 - y2);
  if (kx != 0 && ky != 0) {
    const float m = (y1 - y2) / (x1 - x2);
    fx = (px / m + m * x1 - y1 + py) / (1 / m + m);
    fy = (fx - x1) * m + y1;
  } else if (kx != 0) {
    fx = px, fy = y1;
  } else if (ky != 0) {
    fx = x1, fy = py;
  } else {
    fx = x1, fy = y1;
  }
}

void FindCornerNeighbours(Program& p, int16_t& a, int16_t& b, int16_t& elemA, int16_t& elemB, int16_t& before,
                          int16_t& after, float& difference) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t n = t.Count;
  before = after = elemA = elemB = 0;
  if (a < 1 || a > n || b < 1 || b > n) return;
  if (b == 1 && a > n / 2.0) b = n;
  elemA = t.VertexElement[a];
  elemB = t.VertexElement[b];
  if (t.PenCode[b] % 2 != 0) {  // a curve point: the list neighbours of a
    if (a > 1 && a < n) {
      before = t.VertexElement[a - 1];
      after = t.VertexElement[a + 1];
    }
  } else {
    const bool forward = b > a;
    const int16_t step = forward ? -1 : 1;
    const int16_t stopAt = forward ? 1 : n;
    const auto leg = [&](int16_t c) {
      return forward ? NodeChainLength(p, t.VertexElement[c], elemA) : NodeChainLength(p, elemA, t.VertexElement[c]);
    };
    if (a != stopAt) {  // at the list's end there is no far side to search
      const float lenB = forward ? NodeChainLength(p, elemA, elemB) : NodeChainLength(p, elemB, elemA);
      int16_t c = NextCorner(t, a, step);
      float lenA = leg(c);
      for (;;) {
        if (geomutil::FixThousandths(lenA - lenB) == 0 || c == stopAt || lenA > lenB) break;
        const int16_t c2 = NextCorner(t, c, step);
        const float lenC = leg(c2);
        if (std::fabs(lenB - lenC) > std::fabs(lenB - lenA)) break;
        c = c2, lenA = lenC;
      }
      difference = lenA - lenB;
      if (forward) {
        before = t.VertexElement[c];
        after = elemB;
      } else {
        after = t.VertexElement[c];
        before = elemB;
      }
    }
  }
  if (elemB != before && elemB != after) before = 0;
}

}  // namespace tamsu::pieces
