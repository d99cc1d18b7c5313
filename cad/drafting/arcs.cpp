// cad/drafting: the arc family "Arc". An arc is two type-32 vertices of the
// CurrentObject: the centre element (centre, radius) and the angle element
// (start and end angle in degrees, value -1); the arc turns anticlockwise
// when the end angle is the greater.
#include <cmath>
#include <string>

#include "cad/drafting/branches.h"
#include "cad/drafting/construction.h"
#include "cad/drafting/fillets.h"
#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemArcVertex;
using store::ElemCircle;
using store::ElemOutlineVertex;

int16_t Fix1000(double v) { return static_cast<int16_t>(std::trunc(v * 1000) != 0); }

bool Pos3(Program& p, FinalElement& arc) {
  const Point2 a = StepPoint(p, 1), b = StepPoint(p, 2), c = StepPoint(p, 3);
  p.tools->Arc3(a.x, a.y, b.x, b.y, c.x, c.y, arc.x, arc.y, arc.value, arc.start, arc.end);
  return arc.value != 0;
}

bool SemiCir(Program& p, FinalElement& arc) {
  const Point2 a = StepPoint(p, 1), b = StepPoint(p, 2);
  const Point2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
  arc.x = c.x;
  arc.y = c.y;
  arc.value = static_cast<float>(std::hypot(static_cast<double>(a.x - c.x), static_cast<double>(a.y - c.y)));
  arc.start = Direction(p, c, a);
  arc.end = arc.start + 180;
  return arc.value != 0;
}

bool RadAgAgCnt(Program& p, FinalElement& arc) {
  arc.value = StepValue(p, 1);
  arc.start = StepValue(p, 2);
  arc.end = StepValue(p, 3);
  if (p.settings.AngleFactor == 1) {
    arc.start = static_cast<float>(arc.start / kDegree);
    arc.end = static_cast<float>(arc.end / kDegree);
  }
  arc.x = StepPoint(p, 4).x;
  arc.y = StepPoint(p, 4).y;
  return arc.value > 0;
}

bool ContiConn(Program& p, FinalElement& arc) {
  const int16_t e = geomutil::LinkedElementOfType(p, ElemArcVertex);
  const auto& s = p.store;
  if (e == 0 || s.ElemValue[e] >= 0) return false;  // no arc to continue (also from a journal)
  const int16_t c = s.ElemPrev[e];
  arc.x = s.ElemX[c];
  arc.y = s.ElemY[c];
  arc.value = s.ElemValue[c];
  arc.start = s.ElemX[e];
  arc.end = s.ElemY[e];
  const Point2 end = StepPoint(p, 1);
  p.tools->Arc1(end.x, end.y, arc.x, arc.y, arc.value, arc.start, arc.end);
  return arc.value != 0;
}

// The along-circle arcs: t = true clockwise. A repetition starts where the
// last one ended.
bool AlongCircle(Program& p, FinalElement& arc, bool clockwise) {
  auto& in = p.command.input;
  auto& memory = p.drafting.repeatMemory;
  const auto& s = p.store;
  if (p.command.record.RecordFromStep != 0) {
    in.StepX[0] = memory.X;
    in.StepY[0] = memory.Y;
    in.StepPickElement[0] = static_cast<int16_t>(std::lround(memory.Element));
    in.StepPickElement2[0] = static_cast<int16_t>(std::lround(memory.SecondElement));
  }
  if (StepElement(p, 1) == 0 || StepSecondElement(p, 1) == 0) return false;
  const Point2 start = StepPoint(p, 1), end = StepPoint(p, 2);
  if (end.x == start.x && end.y == start.y) return false;
  const int16_t e1 = StepElement(p, 2), e2 = StepSecondElement(p, 2);
  if (e1 == 0 || e2 == 0 || (s.ElemType[e1] != ElemCircle && s.ElemType[e2] != ElemCircle)) return false;
  auto off = [&](int16_t c) {
    const double d = std::hypot(static_cast<double>(start.x - s.ElemX[c]), static_cast<double>(start.y - s.ElemY[c]));
    return Fix1000(d - s.ElemValue[c]) != 0;
  };
  int16_t circle = s.ElemType[e1] == ElemCircle ? e1 : e2;
  if (s.ElemType[e1] == ElemCircle && s.ElemType[e2] == ElemCircle && off(e1)) circle = e2;
  if (off(circle)) {
    // The start is not on the circle: a straight pattern line instead.
    if (!AllFinite({start.x, start.y, end.x, end.y})) return false;
    if (MakeVertex(p, ElemOutlineVertex, start.x, start.y, 0, 0) == 0) return false;
    if (MakeVertex(p, ElemOutlineVertex, end.x, end.y, 1, 1) == 0) return false;
    arc.pending = false;
  } else {
    const Point2 c{s.ElemX[circle], s.ElemY[circle]};
    arc.x = c.x;
    arc.y = c.y;
    arc.value = s.ElemValue[circle];
    arc.start = Direction(p, c, start);
    arc.end = Direction(p, c, end);
    if (clockwise && arc.start < arc.end) arc.end -= 360;
    if (!clockwise && arc.start > arc.end) arc.end += 360;
    if (arc.value > 0 && Fix1000(static_cast<double>(arc.start) - arc.end) == 0) return false;
  }
  memory = {end.x, end.y, static_cast<float>(e1), static_cast<float>(e2)};
  return true;
}
bool ClockAlongCir(Program& p, FinalElement& arc) { return AlongCircle(p, arc, true); }
bool CounterClock(Program& p, FinalElement& arc) { return AlongCircle(p, arc, false); }

bool Bend(Program& p, FinalElement& f) {
  FilletWork w;
  if (!FindFilletCentre(p, w) || !TrimToFillet(p, w)) return false;
  f.pending = false;
  return true;
}

constexpr VerbRow kVerbs[] = {
    {"Pos3", Pos3},
    {"SemiCir", SemiCir},
    {"RadAgAgCnt", RadAgAgCnt},
    {"ContiConn", ContiConn},
    {"ClockAlongCir", ClockAlongCir},
    {"CounterClock", CounterClock},
    {"Bend", Bend},
};

}  // namespace

bool RunArcBranch(Program& p) {
  FinalElement f;
  if (!RunVerb(p, kVerbs, f)) return false;
  if (!f.pending) return true;  // made by the verb: a bend, a straight line
  if (!(f.value > 0) || !AllFinite({f.x, f.y, f.value, f.start, f.end})) return false;
  // A full store refuses the centre; the angles then have no arc to follow.
  if (MakeVertex(p, ElemArcVertex, f.x, f.y, f.value, 0) == 0) return false;
  return MakeVertex(p, ElemArcVertex, f.start, f.end, -1, 1) != 0;
}

}  // namespace tamsu::drafting
