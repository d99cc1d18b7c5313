// cad/darts: the entry operations -25 and -37 (darts.h): the dart the
// OpenDart commands will cut, drawn before the user confirms it.
#include <cmath>
#include <cstdint>

#include "cad/command/command.h"
#include "cad/darts/connect.h"
#include "cad/darts/darts.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::darts {

namespace {

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kRed = 2;

struct Pt {
  float x = 0, y = 0;
};

Pt StepPoint(const Program& p, int n) { return {p.command.input.StepX[n - 1], p.command.input.StepY[n - 1]}; }
float StepValue(const Program& p, int n) { return p.command.input.StepValue[n - 1]; }

// The outline point nearest `at`, or none.
bool Snap(Program& p, Pt at, Pt* found = nullptr) {
  p.pick.PickCursorX = at.x, p.pick.PickCursorY = at.y;
  if (pieces::PickPointNearCursor(p, 1) == 0) return false;
  if (found) *found = {p.pick.PickFoundX, p.pick.PickFoundY};
  return true;
}

Pt Polar(Pt c, float r, float angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// The three points, drawn as the lines 1-2 and 2-3.
void Show(Program& p, Pt a, Pt b, Pt c) {
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 3;
  o.X[1] = a.x, o.Y[1] = a.y, o.Pen[1] = 0;
  o.X[2] = b.x, o.Y[2] = b.y, o.Pen[2] = 1;
  o.X[3] = c.x, o.Y[3] = c.y, o.Pen[3] = 1;
  int16_t none = 0, red = kRed, none2 = 0;
  store::DrawHighlightMarkers(p, 0, none, 3, red, 0, none2);
}

// The half opening of a dart of width w on legs of length len, signed as w;
// 0 when the dart cannot be built.
float HalfOpening(float w, float len) {
  if (!(std::fabs(w) / 2 < len)) return 0;
  const float h = std::atan(std::fabs(w) / (2 * std::sqrt(len * len - (w / 2) * (w / 2))));
  if (!std::isfinite(h)) return 0;
  return std::copysign(h, w);
}

// A dart the preview cannot build ends the command, and the user is told
// why instead of seeing the command vanish.
void Refuse(Program& p, int16_t message) {
  command::ClearCommand(p);
  if (!p.command.ReplayState[0]) words::ShowMessage(p, message);
}

}  // namespace

void PreviewOpenedDart(Program& p, int16_t) {
  Pt A;
  if (!p.tools || CurrentDartPiece(p) == 0 || !Snap(p, StepPoint(p, 1), &A)) return Refuse(p, kMsgPieceCannotChange);
  const Pt C = StepPoint(p, 2);
  const float w = StepValue(p, 4), tip = StepValue(p, 3);
  const float len = geomutil::VectorLength(C.x - A.x, C.y - A.y);
  const float theta = 2 * HalfOpening(w, len);
  if (theta == 0) return Refuse(p, kMsgDartRefused);
  float g = 0;
  p.tools->Angles(C.x, C.y, A.x, A.y, g);
  const float alpha = g * kDegreesToRadians + theta;
  const Pt B = Polar(C, len, alpha);
  if (!Snap(p, B)) return Refuse(p, kMsgPieceCannotChange);
  // The dart alone is all "OpenDart" changes, so a dart that would cross the
  // outline is told before its question; "OpenDart1" reshapes a side after
  // this step, which may take the crossing away.
  if (p.command.record.CommandVerb == "OpenDart" && OpenedDartCrossesOutline(p))
    return Refuse(p, kMsgDartCrossesOutline);
  Show(p, A, Polar(C, tip, alpha - theta / 2), B);
}

void PreviewSymmetricDart(Program& p, int16_t) {
  Pt O;
  if (!p.tools || CurrentDartPiece(p) == 0 || !Snap(p, StepPoint(p, 1), &O)) return Refuse(p, kMsgPieceCannotChange);
  const Pt T = StepPoint(p, 2);
  const float w = StepValue(p, 4), middle = StepValue(p, 3);
  const float len = geomutil::VectorLength(O.x - T.x, O.y - T.y);
  const float h = HalfOpening(w, len);
  if (h == 0) return Refuse(p, kMsgDartRefused);
  float g = 0;
  p.tools->Angles(T.x, T.y, O.x, O.y, g);
  const float a = g * kDegreesToRadians;
  const Pt P1 = Polar(T, len, a - h), P2 = Polar(T, len, a + h);
  if (!Snap(p, P1) || !Snap(p, P2)) return Refuse(p, kMsgPieceCannotChange);
  // The middle line runs on the bisector of the two legs, where the
  // executor puts the tip.
  Show(p, P1, Polar(T, middle, a), P2);
}

}  // namespace tamsu::darts
