// cad/pieces: the anchor and angle set-ups of the rubber band
// (preview_anchors.h). Each runs again after a redraw of its step and then
// writes the same numbers; a step whose data are missing (no control point,
// no polygon point yet, an unreadable text) shows no figure rather than one
// from stale numbers.
#include "cad/pieces/preview_anchors.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/texts.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/grade_entry_ops.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "common/vb_error.h"

namespace tamsu::pieces {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943278;

void ShowNoFigure(Program& p) { p.command.rubber.PlainRubberBand = 1; }

// The element of TempPointList position i; 0 outside the list.
int16_t TempPointElement(const Program& p, int i) {
  const store::TempPointList& t = p.drawing.TempPoints;
  if (i < 1 || i > t.Count || i > store::kTempPointListSize) return 0;
  return t.VertexElement[i];
}

// 162, 164: the cut or trim line at the angle typed at step 1.
void SetAngleFromStepValue(Program& p, int16_t) {
  p.command.rubber.RubberBandLine[0] = p.command.input.StepValue[0];
}

// 163: the trim line square to the bisector of the corner at the control
// point of step 1. Control point 1 of a closed outline takes as its previous
// vertex the one before the closing vertex (the list's last entry), which
// lies on point 1 itself.
void SetCornerTrimAngle(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  const int i = p.command.input.StepElement[0];
  const int16_t e = TempPointElement(p, i);
  const int16_t closing = TempPointElement(p, p.drawing.TempPoints.Count);
  if (e == 0 || !p.tools) return ShowNoFigure(p);
  const int16_t next = s.ElemNext[e];
  const int16_t prev = i == 1 ? s.ElemPrev[closing] : s.ElemPrev[e];
  float a1 = 0, a2 = 0;
  geomutil::ArcEndAngles(*p.tools, s.ElemX[e], s.ElemY[e], s.ElemX[prev], s.ElemY[prev], s.ElemX[e], s.ElemY[e],
                         s.ElemX[next], s.ElemY[next], a1, a2);
  p.command.rubber.RubberBandLine[0] = (a1 + a2) / 2 - 90;
}

// 165: the trim line between the points at the two typed distances before
// and after the control point of step 3, drawn red at once. A rerun finds
// the same two points and draws the same line over it.
void ShowLengthTrimLine(Program& p, int16_t) {
  drafting::CrossingList& l = p.crossings;
  l.Count = 0;  // crossings an earlier search left are no trim line
  if (p.tools) LocateChainDistancePoints(p);
  if (l.Count != 2) return;
  store::DrawLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2], geomutil::PenColour(2, p.shell.layout.BackgroundColour));
}

// 192, 193: the box a piece text of its height and angle fills, as corner
// offsets from its anchor (the cursor): 0 the start and 1 the end of the
// base line, 2 the top of the end, 3 the top of the start. 193 measures the
// piece text picked at step 1 (and makes its text step 1's), 192 the text
// typed at step 1 in the piece-text height and angle of the settings.
void SetPieceTextBox(Program& p, int16_t code) {
  auto& in = p.command.input;
  float h = p.settings.PieceNameSize, angle = p.settings.PieceNameAngle;
  if (code == 193) {
    const int16_t e = in.StepElement[0];
    std::string text;
    try {
      text = geomutil::ReadTextRecord(p, p.store.ElemValue[e]);
    } catch (const vb::Error&) {
      return ShowNoFigure(p);  // a text store that cannot be read gives no box to place
    }
    float x = 0, y = 0;
    int32_t colour = 0;
    h = 0, angle = 0;
    store::DrawElementText(p, 1, text, h, angle, x, y, colour);
    p.geomutil.Texts.CurrentText = text;
    in.StepText[0] = text;
  }
  const double a = angle * kDegreesToRadians;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  const std::string& text = in.StepText[0];
  const bool doubleByte = geomutil::DoubleByteTexts(p);
  const bool strokeFont = p.settings.PieceNameTextKind == 1;
  float w = 0, v = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = geomutil::CharacterBytes(text, i, doubleByte);
    const auto lead = static_cast<unsigned char>(text[i]);
    // The character's ANSI code as a signed 16-bit number: a double-byte
    // character is negative.
    const auto ansi = static_cast<int16_t>(n == 2 ? (lead << 8) | static_cast<unsigned char>(text[i + 1]) : lead);
    i += n;
    float factor = 1;  // a full-width character
    if (ansi >= 0 && ansi < 128) factor = strokeFont ? 0.5f : drafting::MeasureLabelWidth(p, ansi) * 0.5f / 8;
    w += h * c * factor;
    v += h * s * factor;
  }
  auto& rb = p.command.rubber;
  rb.RubberBandAnchorX = {0, w, w - h * s, -h * s};
  rb.RubberBandAnchorY = {0, v, v + h * c, h * c};
}

// 197: the next side of a mold polygon starts at its last accepted point,
// which the mold palette keeps in the OutlineBuffer; before the first point
// there is no side to show.
void SetMoldPolygonAnchor(Program& p, int16_t) {
  const drafting::OutlineBuffer& o = p.outline;
  if (o.Count < 1) return ShowNoFigure(p);
  const int n = o.Count > drafting::kOutlineBufferSize ? drafting::kOutlineBufferSize : o.Count;
  p.command.rubber.RubberBandAnchorX[0] = o.X[n];
  p.command.rubber.RubberBandAnchorY[0] = o.Y[n];
}

}  // namespace

void RegisterAnchorPreviews(Program& p) {
  command::RegisterStepOperation(p, 162, SetAngleFromStepValue);
  command::RegisterStepOperation(p, 164, SetAngleFromStepValue);
  command::RegisterStepOperation(p, 163, SetCornerTrimAngle);
  command::RegisterStepOperation(p, 165, ShowLengthTrimLine);
  command::RegisterStepOperation(p, 192, SetPieceTextBox);  // with 193
  command::RegisterStepOperation(p, 197, SetMoldPolygonAnchor);
  RegisterGradeEntryOperations(p);
}

}  // namespace tamsu::pieces
