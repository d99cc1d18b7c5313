// cad/command/stepops: the rubber-band set-up of the drafting steps. When a
// step of a point, line, circle, arc, segment, easy-segment or frame command
// becomes current, its operation turns the inputs of the earlier steps into
// the figure data the preview reads: the anchors, the values and the line
// a x + b y = c. They change no element, draw nothing and show nothing; the
// executor later computes the real result from the step inputs alone. Data an
// operation does not write keep what an earlier one left. One that cannot
// form its figure (a zero vector, no previous step, no linked vertex, a line
// without a direction) sets PlainRubberBand instead.
#include <cmath>
#include <initializer_list>

#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "geometry/tools.h"

namespace tamsu::command {

namespace {

constexpr double kDegree = 0.017453292519943278;  // 3.14159265358979 / 180
constexpr double kPi = 3.14159265358979;
constexpr int16_t kOutlineVertex = 31;

RubberBandState& Band(Program& p) { return p.command.rubber; }
void Plain(Program& p) { Band(p).PlainRubberBand = 1; }

// Inputs of step k (1-based): its value Vk, its point Pk, its element Ek.
float V(const Program& p, int k) { return p.command.input.StepValue[static_cast<size_t>(k - 1)]; }
float Px(const Program& p, int k) { return p.command.input.StepX[static_cast<size_t>(k - 1)]; }
float Py(const Program& p, int k) { return p.command.input.StepY[static_cast<size_t>(k - 1)]; }
int16_t E(const Program& p, int k) { return p.command.input.StepPickElement[static_cast<size_t>(k - 1)]; }

void SetAnchor(Program& p, int i, float x, float y) {
  Band(p).RubberBandAnchorX[static_cast<size_t>(i)] = x;
  Band(p).RubberBandAnchorY[static_cast<size_t>(i)] = y;
}
void SetAnchorToStep(Program& p, int i, int k) { SetAnchor(p, i, Px(p, k), Py(p, k)); }
void SetValues(Program& p, double v0, double v1) {
  Band(p).RubberBandValues = {static_cast<float>(v0), static_cast<float>(v1)};
}
// The direction (sin a, -cos a) of a line at the angle a in radians.
void SetDirection(Program& p, double a) {
  Band(p).RubberBandLine[0] = static_cast<float>(std::sin(a));
  Band(p).RubberBandLine[1] = static_cast<float>(-std::cos(a));
}
// The direction from (x1, y1) to (x2, y2), degrees 0 <= a < 360.
float Direction(Program& p, float x1, float y1, float x2, float y2) {
  float a = 0;
  p.tools->Angles(x1, y1, x2, y2, a);
  return a;
}
// The line of element e; false (nothing written) when it has no direction.
bool ElementLine(Program& p, int16_t e, float& a, float& b, float& c) {
  a = b = c = 0;
  geomutil::ElementLineCoefficients(p, e, a, b, c);
  return a != 0 || b != 0;
}

// 1: the relative offsets typed in steps 1 and 2.
void RelativeOffsets(Program& p, int16_t) { SetValues(p, V(p, 1), V(p, 2)); }

// 2, 3: one leg V1 and the hypotenuse V2; code 3 gives the leg along y. The
// step check keeps |V2| > |V1|; a journal that breaks it shows no figure.
void LegAndHypotenuse(Program& p, int16_t code) {
  const double v1 = V(p, 1), v2 = V(p, 2), square = v2 * v2 - v1 * v1;
  if (!(square >= 0)) {
    Plain(p);
    return;
  }
  const double sgn = v2 > 0 ? 1 : (v2 < 0 ? -1 : 0);
  const double other = sgn * std::sqrt(square);
  if (code == 3)
    SetValues(p, other, v1);
  else
    SetValues(p, v1, other);
}

// 4: the angle V1 and the length V2.
void AngleAndLength(Program& p, int16_t) {
  const double a = static_cast<double>(V(p, 1)) * p.settings.AngleFactor;
  SetValues(p, V(p, 2) * std::cos(a), V(p, 2) * std::sin(a));
}

// 5: length |V1| in the direction of (V1, V2).
void Shoulder(Program& p, int16_t) {
  const float v1 = V(p, 1), v2 = V(p, 2);
  const float l = geomutil::VectorLength(v1, v2);
  if (l == 0) {
    Plain(p);
    return;
  }
  SetValues(p, std::fabs(v1) * v1 / l, std::fabs(v1) * v2 / l);
}

// 6, 7: the length V1 along the line P2-P3 (6) or square to it (7).
void AlongLine(Program& p, int16_t code) {
  double a = Direction(p, Px(p, 2), Py(p, 2), Px(p, 3), Py(p, 3));
  if (code == 7) a += 90;
  a *= kDegree;
  SetValues(p, V(p, 1) * std::cos(a), V(p, 1) * std::sin(a));
}

// 8, 9: the length V1 from P2 at a snapped angle.
void SnappedAngle(Program& p, int16_t) {
  Band(p).RubberBandValues[0] = V(p, 1);
  SetAnchorToStep(p, 1, 2);
}

// 21, 42, 43, 66, 82: from the point of the previous step.
void FromPreviousPoint(Program& p, int16_t) {
  const int16_t step = p.command.record.CurrentStep;
  if (step <= 1) {
    Plain(p);
    return;
  }
  SetAnchorToStep(p, 0, step - 1);
}

// 22: the direction typed in step 1.
void TypedDirection(Program& p, int16_t) { SetDirection(p, static_cast<double>(V(p, 1)) * p.settings.AngleFactor); }

// 23, 24: parallel (23) or square (24) to the element picked in step 1.
void ElementDirection(Program& p, int16_t code) {
  float a, b, c;
  if (!ElementLine(p, E(p, 1), a, b, c)) {
    Plain(p);
    return;
  }
  auto& l = Band(p).RubberBandLine;
  if (code == 24)
    l[0] = b, l[1] = -a, l[2] = c;
  else
    l[0] = a, l[1] = b, l[2] = c;
}

// 25: the mirror angle of the running facing command.
void FacingDirection(Program& p, int16_t) { SetDirection(p, p.pieces.MirrorAngle * kDegree); }

// 26: the mirror angle typed in step 2, degrees.
void MirrorDirection(Program& p, int16_t) { SetDirection(p, V(p, 2) * kDegree); }

// 41: the radius typed in step 1; 45: the radius of the circumference V1.
void TypedRadius(Program& p, int16_t) { Band(p).RubberBandValues[0] = V(p, 1); }
void CircumferenceRadius(Program& p, int16_t) {
  Band(p).RubberBandValues[0] = static_cast<float>(V(p, 1) * 0.5 / kPi);
}

// 44, 81: through P1 and P2.
void TwoPoints(Program& p, int16_t) {
  SetAnchorToStep(p, 0, 1);
  SetAnchorToStep(p, 1, 2);
}

// 61 to 65, 67: from the vertex the current pattern object ends in.
void FromLinkedVertex(Program& p, int16_t) {
  const int16_t v = geomutil::LinkedElementOfType(p, kOutlineVertex);
  if (v == 0) {
    Plain(p);
    return;
  }
  SetAnchor(p, 0, p.store.ElemX[v], p.store.ElemY[v]);
}

// 70: from P2; 71, 91, 92, 97, 101, 102: from P1.
void FromSecondPoint(Program& p, int16_t) { SetAnchorToStep(p, 0, 2); }
void FromFirstPoint(Program& p, int16_t) { SetAnchorToStep(p, 0, 1); }

// 98: the easy segment picked in step 1: its ends, its direction modulo
// 180 in whole degrees (halves to even) and its line.
void SegmentCopy(Program& p, int16_t) {
  const int16_t v = E(p, 1);
  float a, b, c;
  if (v == 0 || !ElementLine(p, v, a, b, c)) {
    Plain(p);
    return;
  }
  const int16_t w = p.store.ElemNext[v];
  SetAnchor(p, 0, p.store.ElemX[v], p.store.ElemY[v]);
  SetAnchor(p, 1, p.store.ElemX[w], p.store.ElemY[w]);
  const float angle = Direction(p, p.store.ElemX[v], p.store.ElemY[v], p.store.ElemX[w], p.store.ElemY[w]);
  Band(p).RubberBandValues[0] = static_cast<float>(static_cast<int32_t>(std::nearbyint(angle)) % 180);
  Band(p).RubberBandLine[0] = a;
  Band(p).RubberBandLine[1] = b;
  Band(p).RubberBandLine[2] = c;
}

// 103: P1, P2 and the direction P1 -> P2.
void SegmentAngle(Program& p, int16_t code) {
  TwoPoints(p, code);
  Band(p).RubberBandValues[0] = Direction(p, Px(p, 1), Py(p, 1), Px(p, 2), Py(p, 2));
}

}  // namespace

void AddDraftingSetUps(StepOpTable& t) {
  const auto set = [&t](std::initializer_list<int16_t> codes, StepOperation op) {
    for (const int16_t c : codes) t.ops[static_cast<size_t>(c - kStepOpLowest)] = op;
  };
  set({1}, RelativeOffsets);
  set({2, 3}, LegAndHypotenuse);
  set({4}, AngleAndLength);
  set({5}, Shoulder);
  set({6, 7}, AlongLine);
  set({8, 9}, SnappedAngle);
  set({21, 42, 43, 66, 82}, FromPreviousPoint);
  set({22}, TypedDirection);
  set({23, 24}, ElementDirection);
  set({25}, FacingDirection);
  set({26}, MirrorDirection);
  set({41}, TypedRadius);
  set({45}, CircumferenceRadius);
  set({44, 81}, TwoPoints);
  set({61, 62, 63, 64, 65, 67}, FromLinkedVertex);
  set({70}, FromSecondPoint);
  set({71, 91, 92, 97, 101, 102}, FromFirstPoint);
  set({98}, SegmentCopy);
  set({103}, SegmentAngle);
}

}  // namespace tamsu::command
