// marker/command: view commands (view_command.h).
#include "marker/command/view_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "marker/command/engine.h"
#include "marker/command/typed_values.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::command {

namespace ui = platform::ui;

namespace {

// The states after the first input of modes 1 and 2.
constexpr int16_t kFactorCentre = 11, kSecondCorner = 12;

ui::Control* MainControl(Program& p, std::string_view name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  return f ? f->Find(name) : nullptr;
}

void ShowViewPrompt(Program& p, int16_t step) {
  const std::string& prompt = p.steps.Prompt[static_cast<size_t>(step)];
  if (ui::Control* op = MainControl(p, "OpMess"); op && !op->panels.empty())
    op->Panel(1).text = std::to_string(step) + "' " + prompt;
}

// The view's prompts staged in MarkerViewPrompts become step prompts 1, 2.
void BeginViewStep(Program& p, int16_t item, int16_t state) {
  MarkerStepTable& s = p.steps;
  words::LoadMarkerMainWords(p, 3, item);
  if (state == 3 || state == 4) {
    s.MarkerViewPrompts[1] = s.MarkerViewPrompts[2];
    s.MarkerViewPrompts[2].clear();
  }
  s.Prompt[1] = s.MarkerViewPrompts[1];
  s.Prompt[2] = s.MarkerViewPrompts[2];
  s.CurrentStep = 1;
  s.MarkerViewState = state;
  ShowViewPrompt(p, 1);
  if (state == 1 || state == 7) FocusKbd(p);
}

void FinishView(Program& p) {
  MarkerStepTable& s = p.steps;
  s.MarkerViewState = 0;
  s.Prompt[1].clear();
  s.Prompt[2].clear();
  s.CurrentStep = 1;
  if (ui::Control* op = MainControl(p, "OpMess"); op && !op->panels.empty()) op->Panel(1).text.clear();
}

// The fabric view at `zoom` about (cx, cy); zoom 1 is the frame view.
void ZoomAbout(Program& p, float zoom, float cx, float cy) {
  zoom = std::clamp(zoom, 1.0f, kMaxViewZoom);
  p.steps.ViewZoom = zoom;
  view::MarkerView& v = p.view;
  if (zoom == 1) {
    view::SetupMarkerViews(p);
    return;
  }
  const float w = (v.FrameBase.XMax - v.FrameBase.XMin) / zoom, h = (v.FrameBase.YMax - v.FrameBase.YMin) / zoom;
  v.MarkerFrameRect = {cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2};
  v.MarkerViewWindow = v.MarkerFrameRect;
  if (v.FabricPictHeightPx > 0) v.FabricUnitsPerPixel = h / v.FabricPictHeightPx;
  v.FabricScrollValue = 0;
  view::SetupFabricScroll(p);
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

void ViewCentre(const Program& p, float& cx, float& cy) {
  const view::MarkerWindow& r = p.view.MarkerFrameRect;
  cx = (r.XMin + r.XMax) / 2, cy = (r.YMin + r.YMax) / 2;
}

// The typed value of modes 1 and 7; false (message 23 or 21 shown) when it
// is refused, the view command then still waiting.
bool TypedValue(Program& p, float& value, bool factor) {
  std::string text = KbdText(p);
  int16_t ok = 0;
  MkEvaluateExpression(p, text, ok, value);
  if (ok != 1) return false;
  if ((factor && (value < 1 || value > kMaxViewZoom)) || (!factor && value < 0)) {
    words::MarkerMessage(p, kMkMsgValueRefused);
    return false;
  }
  SetKbdText(p, "");
  return true;
}

void MovePalette(Program& p, float x, float y) {
  ui::Control* rt = MainControl(p, "RtMr");
  const view::MarkerView& v = p.view;
  if (!rt || v.MarkerUnitsPerPixel == 0) return;
  const view::MarkerWindow& w = v.MarkerViewWindow;
  const float px = ui::kTwipsPerPixel;
  const float left = ((x - w.XMin) / v.MarkerUnitsPerPixel - p.steps.ViewOffsetX) * px;
  const float top = ((w.YMax - y) / v.MarkerUnitsPerPixel - p.steps.ViewOffsetY) * px;
  ui::Move(p.os->windows, *rt, left, top, rt->width, rt->height);
  view::MarkerView& mv = p.view;
  mv.RotMirLeft = w.XMin + rt->left / px * v.MarkerUnitsPerPixel;
  mv.RotMirRight = mv.RotMirLeft + rt->width / px * v.MarkerUnitsPerPixel;
  mv.RotMirTop = w.YMax - rt->top / px * v.MarkerUnitsPerPixel;
  mv.RotMirBottom = mv.RotMirTop - rt->height / px * v.MarkerUnitsPerPixel;
}

void Finish(Program& p) {
  MarkerStepTable& s = p.steps;
  const float x = s.MarkerPickPoint[0], y = s.MarkerPickPoint[1];
  const int16_t state = s.MarkerViewState;
  float value = 0;
  switch (state) {
    case 1:
      if (!TypedValue(p, value, true)) return;
      s.ViewFactor = value;
      s.MarkerViewState = kFactorCentre;
      s.CurrentStep = 2;
      ShowViewPrompt(p, 2);
      return;
    case kFactorCentre:
      FinishView(p);
      ZoomAbout(p, s.ViewFactor, x, y);
      return;
    case 2:
      s.ViewFirstX = x, s.ViewFirstY = y;
      s.MarkerViewState = kSecondCorner;
      s.CurrentStep = 2;
      ShowViewPrompt(p, 2);
      return;
    case kSecondCorner: {
      FinishView(p);
      const view::MarkerWindow& b = p.view.FrameBase;
      const float dx = std::fabs(x - s.ViewFirstX), dy = std::fabs(y - s.ViewFirstY);
      float zoom = kMaxViewZoom;
      if (dx > 0) zoom = std::min(zoom, (b.XMax - b.XMin) / dx);
      if (dy > 0) zoom = std::min(zoom, (b.YMax - b.YMin) / dy);
      ZoomAbout(p, zoom, (x + s.ViewFirstX) / 2, (y + s.ViewFirstY) / 2);
      return;
    }
    case 3:
    case 4:
      FinishView(p);
      ZoomAbout(p, state == 3 ? s.ViewZoom * 2 : s.ViewZoom / 2, x, y);
      return;
    case 5:
      FinishView(p);
      MovePalette(p, x, y);
      return;
    case 6:
      FinishView(p);
      ZoomAbout(p, s.ViewZoom, x, y);
      return;
    case 7:
      if (!TypedValue(p, value, false)) return;
      FinishView(p);
      p.view.FrameOffset = value;
      s.ViewZoom = 1;
      view::SetupMarkerViews(p);
      return;
    default:
      return;
  }
}

}  // namespace

void MarkerViewCommand(Program& p, int16_t mode) {
  if (mode == -1) {
    Finish(p);
    return;
  }
  CancelMarkerCommand(p);
  MarkerStepTable& s = p.steps;
  float cx = 0, cy = 0;
  switch (mode) {
    case 0:
      s.ViewZoom = 1;
      view::SetupMarkerViews(p);
      return;
    case 1: BeginViewStep(p, 0, 1); return;
    case 2: BeginViewStep(p, 1, 2); return;
    case 3: BeginViewStep(p, 1, 3); return;
    case 4: BeginViewStep(p, 1, 4); return;
    case 5: BeginViewStep(p, 2, 5); return;
    case 6: BeginViewStep(p, 3, 6); return;
    case 7: BeginViewStep(p, 4, 7); return;
    case 9:
    case 10:
      ViewCentre(p, cx, cy);
      ZoomAbout(p, mode == 9 ? s.ViewZoom * 2 : s.ViewZoom / 2, cx, cy);
      return;
    default:
      return;
  }
}

}  // namespace marker::command
