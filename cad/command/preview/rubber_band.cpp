// cad/command/preview: the calling protocol of the exclusive-or preview, the
// cursor, the guides, the snap mark, the zoom boxes and the dispatch to the
// figure of the current step.
#include "cad/command/preview/rubber_band.h"

#include <cmath>
#include <string>

#include "cad/command/internal.h"
#include "cad/command/router.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/numeric.h"
#include "cad/store/output_device.h"
#include "common/vb_number.h"
#include "platform/canvas.h"

namespace tamsu::command {

namespace {

constexpr int16_t kGuideCrosshair = 1, kGuideDimension = 2, kGuideStepCursors = 3;
constexpr int16_t kSnapAutomatic = 9;
constexpr int16_t kPanCursor = 9;  // CursorList's hand of a middle-button pan
constexpr float kPi = 3.14159265f;

// The CursorList image of a step kind under guide mode 3; 0 none.
int16_t CursorOfKind(int16_t kind) {
  if (kind == 1) return 4;
  if (kind >= 2 && kind <= 5) return 5;
  if (kind == 6 || kind == 106 || kind == 206) return 6;
  if (kind == 7 || kind == 207 || kind == 8) return 7;
  if (kind >= 9 && kind <= 15) return 8;
  return 0;
}

void ChooseCursor(Program& p, bool stepCurrent, int16_t kind) {
  auto& c = p.command;
  if (!stepCurrent || p.shell.layout.CursorShape != kGuideStepCursors) {
    SetDrawingCursor(p);
    return;
  }
  // A pan rebuilds the view at the picture's edge, and the preview with it;
  // the hand stays until the button is let go, as SetDrawingCursor leaves it.
  if (c.DrawingCursorIndex == kPanCursor) return;
  const int16_t image = CursorOfKind(kind);
  if (image != 0 && image != c.DrawingCursorIndex) {
    c.DrawingCursorIndex = image;
    c.SnapCursorShown = 0;
    ShowDrawingCursor(p, image);
  }
}

bool StepIsCurrent(const CommandRecord& r) {
  return r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount && r.CurrentStep <= kMaxSteps;
}

// The guide texts' strokes, clipped to the view as every line of the drawing.
class ViewGlyphs : public geomutil::GlyphOutput {
 public:
  explicit ViewGlyphs(Program& p) : p_(p) {}
  void GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) override { store::DrawLine(p_, x1, y1, x2, y2, pen); }

 private:
  Program& p_;
};

// A number's text glyph by glyph from (x, y), advancing along (cos, sin)
// and turned by the same direction.
void DrawGuideText(Program& p, const std::string& text, float x, float y, float cos, float sin) {
  const float q = p.drawing.PickSize;
  ViewGlyphs glyphs(p);
  geomutil::GlyphTarget target;
  target.out = &glyphs;
  for (const char ch : text) {
    geomutil::DrawStrokeGlyph(p, target, static_cast<unsigned char>(ch), x, y, cos, sin, 22 * q, 18 * q,
                              p.shell.RubberBandMarkColour);
    x += 11 * q * cos;
    y += 11 * q * sin;
  }
}

void DimensionTriangle(Program& p, platform::Canvas& pict, float x, float y, bool drawCall) {
  auto& rb = p.command.rubber;
  if (drawCall) {
    rb.SnapMarkX = p.viewScale.LastPointX;
    rb.SnapMarkY = p.viewScale.LastPointY;
  }
  const float bx = rb.SnapMarkX, by = rb.SnapMarkY;
  const store::ViewRect& w = p.drawing.ViewWindow;
  if (bx < w.XMin || bx > w.XMax || by < w.YMin || by > w.YMax) return;
  const int32_t guide = p.shell.RubberBandMarkColour;
  pict.Line(bx, by, x, y, guide);
  pict.Line(x, y, x, by, guide);
  pict.Line(x, by, bx, by, guide);
  const float q = p.drawing.PickSize;
  const float dx = geomutil::RoundForDisplay(p, x - bx), dy = geomutil::RoundForDisplay(p, y - by);
  const bool showX = std::fabs(dx) > 2 * q, showY = std::fabs(dy) > 2 * q;
  if (showX) {
    const std::string t = vb::CStr(dx);
    DrawGuideText(p, t, dx >= 0 ? x - 11 * q * static_cast<float>(t.size()) : x, dy >= 0 ? by - 18 * q : by, 1, 0);
  }
  if (showY) {
    const std::string t = vb::CStr(dy);
    DrawGuideText(p, t, dx >= 0 ? x + 18 * q : x, dy >= 0 ? by : by - 11 * q * static_cast<float>(t.size()), 0, 1);
  }
  if (showX && showY) {
    const std::string t = vb::CStr(geomutil::RoundForDisplay(p, std::hypot(dx, dy)));
    float a = std::atan2(y - by, x - bx);
    if ((dx < 0) != (dy < 0)) a += kPi;
    const float cs = std::cos(a), sn = std::sin(a);
    float sx = x, sy = y;
    if ((dx < 0) == (dy < 0)) {
      sx -= 11 * q * static_cast<float>(t.size()) * cs;
      sy -= 11 * q * static_cast<float>(t.size()) * sn;
    }
    DrawGuideText(p, t, sx, sy, cs, sn);
  }
}

void SnapMark(Program& p, platform::Canvas& pict, int16_t step, int16_t kind, bool drawCall) {
  auto& rb = p.command.rubber;
  const auto& in = p.command.input;
  const size_t i = static_cast<size_t>(step - 1);
  bool toggle = false;
  if (p.viewScale.SnapMode == kSnapAutomatic && kind == kStepPoint && p.shell.layout.CursorShape != kGuideDimension &&
      in.StepPickElement[i] != 0) {
    if (!drawCall && rb.SnapMarkShown == 1 && (rb.SnapMarkX != in.StepX[i] || rb.SnapMarkY != in.StepY[i])) {
      toggle = true;
      rb.SnapMarkShown = 0;
    }
    if (rb.SnapMarkShown == 0 && drawCall) {
      rb.SnapMarkX = in.StepX[i];
      rb.SnapMarkY = in.StepY[i];
      toggle = true;
      rb.SnapMarkShown = 1;
    }
  } else if (rb.SnapMarkShown == 1) {
    toggle = true;
    rb.SnapMarkShown = 0;
  }
  if (!toggle) return;
  const float q = p.drawing.PickSize;
  pict.Circle(rb.SnapMarkX, rb.SnapMarkY, 2 * q, p.shell.RubberBandColour);
  pict.Circle(rb.SnapMarkX, rb.SnapMarkY, 4 * q, p.shell.RubberBandMarkColour);
}

void ZoomBox(Program& p, float x, float y) {
  const auto& c = p.command;
  const int32_t colour = p.shell.RubberBandColour;
  if (c.ViewState == 2) {
    const store::ViewRect& w = p.drawing.ViewWindow;
    const float k = c.ZoomFactor * 2 * static_cast<float>(p.shell.layout.DrawAreaOption + 1);
    const float hw = (w.XMax - w.XMin) / k, hh = (w.YMax - w.YMin) / k;
    DrawBox(p, x - hw, y - hh, x + hw, y + hh, colour);
  } else if (c.ViewState == 4) {
    DrawBox(p, c.ZoomCorner[0], c.ZoomCorner[1], x, y, colour);
  }
}

}  // namespace

void DrawRubberBand(Program& p, float x, float y) {
  auto& c = p.command;
  auto& rb = c.rubber;
  auto& r = c.record;
  const bool drawCall = rb.RubberBandShown == 0;
  const int16_t step = r.CurrentStep;
  const bool stepCurrent = StepIsCurrent(r);
  const int16_t kind = stepCurrent ? r.StepKinds[static_cast<size_t>(step - 1)] : int16_t{0};
  p.drawing.output.PlotState = -1;  // nothing of the preview goes into a plot stream
  ChooseCursor(p, stepCurrent, kind);
  // Without a drawing area the call keeps its bookkeeping only.
  if (platform::Canvas* pict = p.drawing.devices.CadPict) {
    pict->DrawMode = platform::kDrawModeXor;
    const int16_t guide = p.shell.layout.CursorShape;
    if (guide == kGuideDimension) DimensionTriangle(p, *pict, x, y, drawCall);
    if (guide == kGuideCrosshair) {
      const store::ViewRect& w = p.drawing.ViewWindow;
      pict->Line(w.XMin, y, w.XMax, y, p.shell.RubberBandMarkColour);
      pict->Line(x, w.YMin, x, w.YMax, p.shell.RubberBandMarkColour);
    }
    if (c.ReplayState[1] == 0 && step != 0) {
      if (stepCurrent) SnapMark(p, *pict, step, kind, drawCall);
      const int16_t code = stepCurrent ? r.StepOps[static_cast<size_t>(step - 1)] : int16_t{0};
      if (code < 1 || rb.PlainRubberBand == 1 || c.ViewState > 0) {
        ZoomBox(p, x, y);
      } else if (code <= kStepFigureHighest && rb.figures[code] && p.tools) {
        // A code without a figure previews nothing: a message on every mouse
        // move would bury the command. The figures measure with the Tools
        // object, which start-up makes.
        rb.figures[code](p, x, y);
      }
    }
    pict->DrawMode = platform::kDrawModeCopy;
  }
  p.drawing.output.PlotState = 0;
  if (rb.RubberBandShown == 1) rb.RubberBandShown = 0;
}

bool RegisterStepFigure(Program& p, int16_t code, StepFigure figure) {
  if (code < 1 || code > kStepFigureHighest) return false;
  p.command.rubber.figures[code] = figure;
  return true;
}

void DrawBox(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  store::DrawLine(p, x1, y1, x2, y1, colour);
  store::DrawLine(p, x2, y1, x2, y2, colour);
  store::DrawLine(p, x2, y2, x1, y2, colour);
  store::DrawLine(p, x1, y2, x1, y1, colour);
}

void EraseRubberBand(Program& p) {
  auto& rb = p.command.rubber;
  if (rb.RubberBandShown == 1) DrawRubberBand(p, rb.RubberBandPoint[0], rb.RubberBandPoint[1]);
}

void ShowStepCursor(Program& p) {
  const CommandRecord& r = p.command.record;
  const bool stepCurrent = StepIsCurrent(r);
  ChooseCursor(p, stepCurrent, stepCurrent ? r.StepKinds[static_cast<size_t>(r.CurrentStep - 1)] : int16_t{0});
}

}  // namespace tamsu::command
