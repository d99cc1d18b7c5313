// cad/command/preview: the construction figures of the rubber band: the
// point a relative input would create, lines, circles and arcs through the
// cursor, rectangles and frames, the picture clips and the easy-segment
// figures. Each combines the figure data its step operation prepared (P0, P1
// the anchors, V0, V1 the values, L0, L1 the line) with the cursor C. A
// figure whose data cannot form it (a line with a = b = 0) draws nothing
// rather than divide by zero. The crossing figures of the piece commands and
// the plot paper are registered by their owners.
#include <cmath>
#include <cstdlib>
#include <string>

#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/output_device.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::command {

namespace {

constexpr double kDegree = 0.017453292519943278;
constexpr int16_t kInfoReadouts = 22;  // the status panels show the measuring readouts
constexpr float kClipExampleWidth = 392, kClipExampleHeight = 276;  // pixels of the help window's example

int32_t Colour(const Program& p) { return p.shell.RubberBandColour; }
float AnchorX(const Program& p, int i) { return p.command.rubber.RubberBandAnchorX[static_cast<size_t>(i)]; }
float AnchorY(const Program& p, int i) { return p.command.rubber.RubberBandAnchorY[static_cast<size_t>(i)]; }
float Value(const Program& p, int i) { return p.command.rubber.RubberBandValues[static_cast<size_t>(i)]; }
float LineTerm(const Program& p, int i) { return p.command.rubber.RubberBandLine[static_cast<size_t>(i)]; }
int16_t Code(const Program& p) { return p.command.record.StepOps[static_cast<size_t>(p.command.record.CurrentStep - 1)]; }

void Line(Program& p, float x1, float y1, float x2, float y2) { store::DrawLine(p, x1, y1, x2, y2, Colour(p)); }
void LineFromAnchor(Program& p, float x, float y) { Line(p, AnchorX(p, 0), AnchorY(p, 0), x, y); }
void Circle(Program& p, float cx, float cy, float r) { store::DrawArc(p, cx, cy, r, 0, 360, Colour(p)); }

// Codes 1 to 7: the point the relative input would make.
void RelativePoint(Program& p, float x, float y) {
  store::DrawPointMarker(p, store::kMarkPlus, x + Value(p, 0), y + Value(p, 1), Colour(p));
}

// Codes 8, 9: the direction from P1 snapped to 3 or 15 degrees, length V0.
void SnappedAngleLine(Program& p, float x, float y) {
  const float x1 = AnchorX(p, 1), y1 = AnchorY(p, 1);
  float a = 0;
  p.tools->Angles(x1, y1, x, y, a);
  if (a < 0) a += 360;
  const int32_t step = Code(p) == 8 ? 3 : 15;
  int32_t snapped = static_cast<int32_t>(std::floor(a + step / 2.0f)) / step * step;
  if (snapped == 360) snapped = 0;
  p.shell.InfoPanels[0] = "Ang:" + vb::CStr(snapped);
  const double r = snapped * kDegree;
  const float ex = x1 + Value(p, 0) * static_cast<float>(std::cos(r));
  const float ey = y1 + Value(p, 0) * static_cast<float>(std::sin(r));
  Line(p, x1, y1, ex, ey);
  store::DrawPointMarker(p, store::kMarkPlus, ex, ey, Colour(p));
}

// Code 21: the infinite line through P0 and C.
void LineThroughAnchor(Program& p, float x, float y) {
  const float a = y - AnchorY(p, 0), b = AnchorX(p, 0) - x;
  store::DrawInfiniteLine(p, a, b, a * x + b * y, Colour(p));
}

// Codes 22 to 26: the infinite line through C in the prepared direction.
void LineInDirection(Program& p, float x, float y) {
  const float a = LineTerm(p, 0), b = LineTerm(p, 1);
  store::DrawInfiniteLine(p, a, b, a * x + b * y, Colour(p));
}

// Codes 41, 45: the circle of radius V0 around C.
void CircleAtCursor(Program& p, float x, float y) { Circle(p, x, y, Value(p, 0)); }

// Code 42: the circle around P0 through C.
void CircleAroundAnchor(Program& p, float x, float y) {
  Circle(p, AnchorX(p, 0), AnchorY(p, 0), geomutil::VectorLength(x - AnchorX(p, 0), y - AnchorY(p, 0)));
}

// Code 43: the circle on the diameter P0-C.
void CircleOnDiameter(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  Circle(p, (x0 + x) / 2, (y0 + y) / 2, geomutil::VectorLength(x - x0, y - y0) / 2);
}

// Codes 44, 81: the circle (44) or arc (81) through P0, P1 and C; on
// collinear points the line P0-C.
void ThreePointCircle(Program& p, float x, float y) {
  float cx = 0, cy = 0, r = 0, q1 = 0, q2 = 0;
  p.tools->Arc3(AnchorX(p, 0), AnchorY(p, 0), AnchorX(p, 1), AnchorY(p, 1), x, y, cx, cy, r, q1, q2);
  if (r == 0) {
    LineFromAnchor(p, x, y);
  } else if (Code(p) == 44) {
    Circle(p, cx, cy, r);
  } else {
    store::DrawArc(p, cx, cy, r, q1, q2, Colour(p));
  }
}

// Codes 61, 66, 91, 191, 197: the line P0-C.
void LineToCursor(Program& p, float x, float y) { LineFromAnchor(p, x, y); }
// Code 62: horizontal from P0; code 63: vertical from P0.
void HorizontalFromAnchor(Program& p, float x, float) { LineFromAnchor(p, x, AnchorY(p, 0)); }
void VerticalFromAnchor(Program& p, float, float y) { LineFromAnchor(p, AnchorX(p, 0), y); }

// The foot on the line a x + b y = c1 of the perpendicular through C; false
// for a line without a direction.
bool Foot(float a, float b, float c1, float x, float y, float& fx, float& fy) {
  const float d = a * a + b * b;
  if (d == 0) return false;
  const float c2 = -x * b + a * y;
  fx = (c1 * a - b * c2) / d;
  fy = (c2 * a + b * c1) / d;
  return true;
}

// Codes 64, 65: from P0 parallel (64) or orthogonal (65) to the step-1
// element, up to the foot of C.
void ParallelFromAnchor(Program& p, float x, float y) {
  float a = 0, b = 0, c = 0;
  geomutil::ElementLineCoefficients(p, p.command.input.StepPickElement[0], a, b, c);
  if (Code(p) == 65) {
    p.tools->Swap(a, b);
    a = -a;
  }
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  float fx = 0, fy = 0;
  if (Foot(a, b, a * x0 + b * y0, x, y, fx, fy)) Line(p, x0, y0, fx, fy);
}

// Code 82: the half circle from P0 over the diameter P0-C.
void SemiCircle(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  const float mx = (x0 + x) / 2, my = (y0 + y) / 2;
  const float r = geomutil::VectorLength(x0 - mx, y0 - my);
  if (r == 0) {
    LineFromAnchor(p, x, y);
    return;
  }
  float q = 0;
  p.tools->Angles(mx, my, x0, y0, q);
  store::DrawArc(p, mx, my, r, q, q + 180, Colour(p));
}

// Codes 67, 70, 71, 97: the rectangle with corners P0 and C.
void AnchorRectangle(Program& p, float x, float y) { DrawBox(p, AnchorX(p, 0), AnchorY(p, 0), x, y, Colour(p)); }

// Codes 76, 78: a picture clip of W x H pixels centred on C: the help
// window's example (76) or the print picture PrintPict (78).
void PictureClip(Program& p, float x, float y) {
  const bool example = Code(p) == 76;
  const float w = example ? kClipExampleWidth : p.command.PrintPictPixelWidth;
  const float h = example ? kClipExampleHeight : p.command.PrintPictPixelHeight;
  const float hw = w * p.drawing.PickSize / 2, hh = h * p.drawing.PickSize / 2;
  DrawBox(p, x - hw, y - hh, x + hw, y + hh, Colour(p));
}

// Codes 192 to 194: the quadrilateral of the four corner offsets moved to C.
void CornerFrame(Program& p, float x, float y) {
  float px = AnchorX(p, 3) + x, py = AnchorY(p, 3) + y;
  for (int i = 0; i < 4; ++i) {
    const float qx = AnchorX(p, i) + x, qy = AnchorY(p, i) + y;
    Line(p, px, py, qx, qy);
    px = qx, py = qy;
  }
}

// Code 92: the horizontal or vertical line from P0, whichever the cursor is
// nearer; with Easy Enter the value step that follows asks for that length.
void HorizontalOrVertical(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  const bool vertical = std::fabs(y0 - y) >= std::fabs(x0 - x);
  if (vertical)
    Line(p, x0, y0, x0, y);
  else
    Line(p, x0, y0, x, y0);
  auto& r = p.command.record;
  if (p.command.valueEntry.EasyEnterOn != 0 && r.StepCount >= 3) r.StepOps[2] = vertical ? -203 : -202;
}

// Code 93: the foot of C on the nearest of the easy segments that meet at the
// step-1 point; the segment becomes the step-1 element.
void NearestSegment(Program& p, float x, float y) {
  auto& in = p.command.input;
  bool found = false;
  float best = 0, fx = 0, fy = 0;
  for (const int16_t e : p.command.rubber.CurvePickElement) {
    if (e == 0) break;
    float a = 0, b = 0, c = 0;
    geomutil::ElementLineCoefficients(p, e, a, b, c);
    const float l = geomutil::VectorLength(a, b);
    if (l == 0) continue;  // a segment without a direction has no distance
    const float d = std::fabs(a * x + b * y - c) / l;
    if (found && !(d < best)) continue;
    float ex = 0, ey = 0;
    if (!Foot(a, b, c, x, y, ex, ey)) continue;
    found = true;
    best = d, fx = ex, fy = ey;
    in.StepPickElement[0] = e;
  }
  if (found) Line(p, in.StepX[0], in.StepY[0], fx, fy);
}

// Code 98: the segment P0-P1 moved across to pass through C.
void ParallelCopy(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0), x1 = AnchorX(p, 1), y1 = AnchorY(p, 1);
  const float v = Value(p, 0);
  if (v == 0) {
    Line(p, x0, y, x1, y);
    return;
  }
  if (v == 90) {
    Line(p, x, y0, x, y1);
    return;
  }
  const float a = LineTerm(p, 0), b = LineTerm(p, 1), c = a * x + b * y;
  float ax = 0, ay = 0, bx = 0, by = 0;
  int16_t found0 = 0, found1 = 0;
  p.tools->LnLn(-b, a, -x0 * b + a * y0, a, b, c, found0, ax, ay);
  p.tools->LnLn(-b, a, -x1 * b + a * y1, a, b, c, found1, bx, by);
  if (found0 != 0 && found1 != 0) Line(p, ax, ay, bx, by);
}

// Code 101: along x first, then y; code 102: along y first.
void HalfRectangleXY(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  Line(p, x0, y0, x, y0);
  Line(p, x, y0, x, y);
}
void HalfRectangleYX(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  Line(p, x0, y0, x0, y);
  Line(p, x0, y, x, y);
}

// Code 103: the two legs from P0 and the angle between them.
void AngleFromSegment(Program& p, float x, float y) {
  const float x0 = AnchorX(p, 0), y0 = AnchorY(p, 0);
  Line(p, x0, y0, AnchorX(p, 1), AnchorY(p, 1));
  Line(p, x0, y0, x, y);
  float a = 0;
  p.tools->Angles(x0, y0, x, y, a);
  float d = a - Value(p, 0);
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  if (p.shell.MessToolbarMode == kInfoReadouts) {
    geomutil::RoundByMagnitude(d);
    p.shell.InfoPanels[0] = "Ang:" + vb::CStr(std::fabs(d));
  }
}

}  // namespace

StepFigureTable CoreStepFigures() {
  StepFigureTable t{};
  for (int16_t c = 1; c <= 7; ++c) t[c] = RelativePoint;
  t[8] = t[9] = SnappedAngleLine;
  t[21] = LineThroughAnchor;
  for (int16_t c = 22; c <= 26; ++c) t[c] = LineInDirection;
  t[41] = t[45] = CircleAtCursor;
  t[42] = CircleAroundAnchor;
  t[43] = CircleOnDiameter;
  t[44] = t[81] = ThreePointCircle;
  t[61] = t[66] = t[91] = t[191] = t[197] = LineToCursor;
  t[62] = HorizontalFromAnchor;
  t[63] = VerticalFromAnchor;
  t[64] = t[65] = ParallelFromAnchor;
  t[82] = SemiCircle;
  t[67] = t[70] = t[71] = t[97] = AnchorRectangle;
  t[76] = t[78] = PictureClip;
  t[192] = t[193] = t[194] = CornerFrame;
  t[92] = HorizontalOrVertical;
  t[93] = NearestSegment;
  t[98] = ParallelCopy;
  t[101] = HalfRectangleXY;
  t[102] = HalfRectangleYX;
  t[103] = AngleFromSegment;
  AddCurveFigures(t);
  return t;
}

}  // namespace tamsu::command
