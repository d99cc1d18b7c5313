// cad/command: the view commands (view.h).
#include "cad/command/view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/command/internal.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/router.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/command/view_internal.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

constexpr int16_t kMsgBadZoomFactor = 21;  // a typed zoom factor that is not above 0
constexpr int16_t kMsgZoomTooLarge = 22;   // a zoom above 256
constexpr float kZoomWarning = 256, kZoomLimit = 512;

// ViewState values.
constexpr int16_t kViewNone = 0, kViewTypedFactor = 1, kViewCentre = 2, kViewFirstCorner = 3,
                  kViewSecondCorner = 4, kViewCentrePiece = 6, kViewHalfMiddle = 7, kViewHistoryStep = 10;

float Width(const store::ViewRect& w) { return w.XMax - w.XMin; }
float Height(const store::ViewRect& w) { return w.YMax - w.YMin; }

store::ViewRect Home(const Program& p) {
  const geomutil::ViewScale& v = p.viewScale;
  return {v.FullXMin, v.FullXMax, v.FullYMin, v.FullYMax};
}

}  // namespace

void RestoreSavedSteps(Program& p) {
  SavedViewSteps& s = p.command.savedView;
  CommandRecord& r = p.command.record;
  if (s.CurrentStep != 0) {
    r.StepCount = s.StepCount;
    r.CurrentStep = s.CurrentStep;
    r.StepPrompts[0] = s.StepPrompts[0];
    r.StepPrompts[1] = s.StepPrompts[1];
    p.shell.layout.CursorShape = s.CursorGuideMode;
  }
  s.CurrentStep = 0;
}

namespace {

// Borrows the prompt line: the interrupted command's steps are saved, the
// view's prompts installed as steps 1 (and 2). A view operation already
// waiting gives its command back first, so what is saved is always the
// command's own steps.
void TakePromptLine(Program& p, int16_t item, int16_t steps) {
  RestoreSavedSteps(p);
  CommandRecord& r = p.command.record;
  SavedViewSteps& s = p.command.savedView;
  int16_t& guide = p.shell.layout.CursorShape;
  s.StepCount = r.StepCount;
  s.CurrentStep = r.CurrentStep;
  s.StepPrompts = {r.StepPrompts[0], r.StepPrompts[1]};
  s.CursorGuideMode = guide;
  if (s.CurrentStep == 0) s.CurrentStep = 1;  // 0 would read as nothing saved: a record at no step still comes back
  words::LoadMainWindowWords(p, 2, item);  // the view prompts into ExtraPrompts 1 and 2
  r.StepCount = steps;
  if (guide == 3) guide = 0;
  r.StepPrompts[0] = r.ExtraPrompts[0];
  r.StepPrompts[1] = r.ExtraPrompts[1];
  r.CurrentStep = 1;
  ShowStepPrompts(p);
}

// After the first of two inputs.
void NextViewStep(Program& p) {
  ++p.command.record.CurrentStep;
  ShowStepPrompts(p);
}

void PushHistory(Program& p) {
  ViewHistory& h = p.command.viewHistory;
  if (h.ViewHistoryIndex == 0) h.Entries.fill(Home(p));
  h.ViewHistoryIndex = static_cast<int16_t>(h.ViewHistoryIndex % kViewHistorySize + 1);
  h.Entries[static_cast<size_t>(h.ViewHistoryIndex - 1)] = p.drawing.ViewWindow;
}

// Grows the rectangle so that its sides keep the drawing picture's aspect.
void KeepAspect(const Program& p, float& x1, float& x2, float& y1, float& y2) {
  const geomutil::ViewScale& v = p.viewScale;
  float w = x2 - x1, h = y2 - y1;
  const float r = v.DrawingAreaPixelWidth / v.DrawingAreaPixelHeight;
  if (static_cast<float>(w / h) > r) {
    const float grow = w / r - h;
    y1 -= grow / 2;
    y2 += grow / 2;
  } else {
    const float grow = h * r - w;
    x1 -= grow / 2;
    x2 += grow / 2;
  }
}

// With an enlarged drawing picture (DrawAreaOption 1 or 2) a view is laid out
// so that the rectangle is its visible middle part.
void GrowForDrawArea(const Program& p, float& x1, float& x2, float& y1, float& y2) {
  const int16_t option = p.shell.layout.DrawAreaOption;
  if (option != 1 && option != 2) return;
  float ex = x2 - x1, ey = y2 - y1;
  if (option == 1) ex /= 2, ey /= 2;
  x1 -= ex, x2 += ex, y1 -= ey, y2 += ey;
}

void ZoomWindow(Program& p) {
  CommandState& c = p.command;
  const store::ViewRect view = p.drawing.ViewWindow;
  float x1 = c.ZoomCorner[0], y1 = c.ZoomCorner[1];
  float x2 = p.shell.CursorX, y2 = p.shell.CursorY;
  bool rightToLeft = false;
  if (x1 > x2) {
    std::swap(x1, x2);
    rightToLeft = true;
  }
  if (y1 > y2) std::swap(y1, y2);
  // A rectangle without area neither zooms nor takes a picture-copy slot.
  if (x1 == x2 || y1 == y2) {
    EndViewOperation(p);
    return;
  }
  // The toolbar clicked last says who asked: the keyboard toolbar's zoom
  // button asks for a picture copy.
  constexpr int16_t kFromKeyboardToolbar = 4;
  if (p.shell.PictureListSource == kFromKeyboardToolbar && CopyPictureWindow(p, x1, y1, x2, y2)) {
    EndViewOperation(p);
    return;
  }
  const int16_t option = p.shell.layout.DrawAreaOption;
  if (option == 1 || option == 2) {
    float ex = x2 - x1, ey = y2 - y1;
    if (option == 1) ex /= 2, ey /= 2;
    if (rightToLeft) {  // drawn backwards: a zoom out
      x1 = view.XMin - (Width(view) - ex) / 2;
      x2 = view.XMax + (Width(view) - ex) / 2;
      y1 = view.YMin - (Height(view) - ey) / 2;
      y2 = view.YMax + (Height(view) - ey) / 2;
    } else {
      x1 -= ex, x2 += ex, y1 -= ey, y2 += ey;
    }
  }
  KeepAspect(p, x1, x2, y1, y2);
  const store::ViewRect home = Home(p);
  const float w = x2 - x1, h = y2 - y1;
  const float zoom = Width(home) / w;
  if (zoom > kZoomWarning) words::ShowMessage(p, kMsgZoomTooLarge);
  if (zoom > kZoomLimit) {
    const float gx = (Width(home) / kZoomLimit - w) / 2, gy = (Height(home) / kZoomLimit - h) / 2;
    x1 -= gx, x2 += gx, y1 -= gy, y2 += gy;
  }
  p.drawing.ViewWindow = {x1, x2, y1, y2};
  PushHistory(p);
  ApplyView(p, 6);
}

void Fit(Program& p) {
  const int16_t option = p.shell.layout.DrawAreaOption;
  store::ViewRect w = Home(p);
  if (option == 1 || option == 2) {
    const float k = option == 1 ? 4.0f : 3.0f;
    const float dx = Width(w) / k, dy = Height(w) / k;
    w = {w.XMin + dx, w.XMax - dx, w.YMin + dy, w.YMax - dy};
  }
  const store::ElementStore& s = p.store;
  const auto& L = p.layers;
  const auto valid = [](int32_t e) { return e >= store::kElemLo && e <= store::kElemHi; };
  const int first = p.shell.layout.switches.ShowAllLayers != 0 ? 1 : L.CurrentLayer;
  const int last = p.shell.layout.switches.ShowAllLayers != 0 ? store::kLayerCount : L.CurrentLayer;
  for (int layer = first; layer <= last; ++layer) {
    if (layer < 1 || layer > store::kLayerCount) continue;
    int32_t h = L.LayerObjectFirst[layer];
    // A damaged ring must not hold the fit: no layer has more headers than elements.
    for (int32_t guard = 0; h != 0 && valid(h) && guard <= store::kElemHi - store::kElemLo; ++guard) {
      const int16_t head = static_cast<int16_t>(h);
      w.XMin = std::min(w.XMin, s.ElemX[head]);
      w.XMax = std::max(w.XMax, s.ElemY[head]);
      const int16_t n = s.ElemNext[head];
      if (valid(n)) {
        w.YMin = std::min(w.YMin, s.ElemX[n]);
        w.YMax = std::max(w.YMax, s.ElemY[n]);
      }
      if (head == L.LayerObjectLast[layer]) break;
      const int32_t end = s.ElemAttr[head];
      if (!valid(end)) break;
      h = s.ElemNext[static_cast<int16_t>(end)];
    }
  }
  GrowForDrawArea(p, w.XMin, w.XMax, w.YMin, w.YMax);
  KeepAspect(p, w.XMin, w.XMax, w.YMin, w.YMax);
  p.drawing.ViewWindow = w;
  ApplyView(p, 8);
}

void StepHistory(Program& p, int16_t code) {
  ViewHistory& h = p.command.viewHistory;
  if (h.ViewHistoryIndex == 0) PushHistory(p);
  int16_t k = static_cast<int16_t>(h.ViewHistoryIndex + (code == 9 ? -1 : 1));
  if (k < 1) k = kViewHistorySize;
  if (k > kViewHistorySize) k = 1;
  h.ViewHistoryIndex = k;
  p.drawing.ViewWindow = h.Entries[static_cast<size_t>(k - 1)];
  p.command.ViewState = kViewHistoryStep;
  ApplyView(p, code);
}

void TypedFactor(Program& p) {
  CommandState& c = p.command;
  platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, kbd ? kbd->text : std::string());
  if (kbd) {
    kbd->text.clear();
    kbd->selStart = kbd->selLength = 0;
  }
  if (!e.ok || !(e.value > 0)) {
    words::ShowMessage(p, kMsgBadZoomFactor);
    EndViewOperation(p);
    return;
  }
  float value = e.value;
  const float zoom = p.viewScale.CurrentZoom;
  const float reached = value * zoom;
  if (reached > kZoomWarning) words::ShowMessage(p, kMsgZoomTooLarge);
  if (reached > kZoomLimit) value = kZoomLimit / zoom;
  c.ZoomFactor = value;
  c.ViewState = kViewCentre;
  NextViewStep(p);
}

void CentrePick(Program& p) {
  const store::ViewRect w = p.drawing.ViewWindow;
  const float f = p.command.ZoomFactor;
  const float hw = Width(w) / f / 2, hh = Height(w) / f / 2;
  const float x = p.shell.CursorX, y = p.shell.CursorY;
  p.drawing.ViewWindow = {x - hw, x + hw, y - hh, y + hh};
  PushHistory(p);
  ApplyView(p, 6);
}

// Digitizer state 6: the view moves over the current piece, or over the
// points of the TempPointList when no object is current.
void CentreOnPiece(Program& p) {
  const store::ElementStore& s = p.store;
  const store::TempPointList& t = p.drawing.TempPoints;
  float cx = 0, cy = 0;
  if (s.CurrentObject != 0) {
    const int16_t h = s.CurrentObject;
    const int16_t n = s.ElemNext[h];
    cx = (s.ElemX[h] + s.ElemY[h]) / 2;
    cy = (s.ElemX[n] + s.ElemY[n]) / 2;
  } else if (t.Count > 0) {
    for (int k = 1; k <= t.Count; ++k) cx += t.X[k], cy += t.Y[k];
    cx /= t.Count, cy /= t.Count;
  } else {
    FinishViewChange(p);  // nothing to centre on
    return;
  }
  store::ViewRect& w = p.drawing.ViewWindow;
  const float dx = cx - (w.XMin + w.XMax) / 2, dy = cy - (w.YMin + w.YMax) / 2;
  w = {w.XMin + dx, w.XMax + dx, w.YMin + dy, w.YMax + dy};
  ApplyView(p, 6);
}

void HalfAboutMiddle(Program& p) {
  store::ViewRect& w = p.drawing.ViewWindow;
  const float mx = (w.XMin + w.XMax) / 2, my = (w.YMin + w.YMax) / 2;
  p.shell.CursorX = mx;
  p.shell.CursorY = my;
  const float hw = Width(w) / 2 / 2, hh = Height(w) / 2 / 2;
  w = {mx - hw, mx + hw, my - hh, my + hh};
  ApplyView(p, 6);
}

void NextInput(Program& p) {
  CommandState& c = p.command;
  switch (c.ViewState) {
    case kViewTypedFactor: TypedFactor(p); break;
    case kViewCentre: CentrePick(p); break;
    case kViewFirstCorner:
      c.ZoomCorner = {p.shell.CursorX, p.shell.CursorY};
      c.ViewState = kViewSecondCorner;
      NextViewStep(p);
      break;
    case kViewSecondCorner: ZoomWindow(p); break;
    case kViewCentrePiece: CentreOnPiece(p); break;
    case kViewHalfMiddle: HalfAboutMiddle(p); break;
    case 108: case 109: case 110: case 111: PickCrossingSegment(p); break;
    default: break;
  }
}

}  // namespace

void ApplyView(Program& p, int16_t code) {
  geomutil::ViewScale& v = p.viewScale;
  const store::ViewRect w = p.drawing.ViewWindow;
  p.settings.EighthsDisplayOff = 1;
  v.CurrentZoom = geomutil::RoundForDisplay(p, Width(Home(p)) / Width(w));
  p.settings.EighthsDisplayOff = 0;
  if (platform::ui::Control* xy = geomutil::MainWindowControl(p, "XYMess"); xy && xy->panels.size() >= 2)
    xy->panels[1].text = vb::CStr(v.CurrentZoom);
  p.drawing.PickSize = Height(w) / v.DrawingAreaPixelHeight;
  p.geomutil.UnitsPerPixel = p.drawing.PickSize;
  if (platform::Canvas* canvas = p.drawing.devices.CadPict) {
    const float q = p.drawing.PickSize;
    canvas->ScaleLeft = w.XMin;
    canvas->ScaleWidth = Width(w) + q;
    canvas->ScaleTop = w.YMax;
    canvas->ScaleHeight = w.YMin - w.YMax - q;
  }
  store::ClearDrawingArea(p);
  const int16_t option = p.shell.layout.DrawAreaOption;
  if (option == 1 || option == 2) {
    const float k = static_cast<float>(3 - option);
    if (platform::ui::Control* hs = geomutil::MainWindowControl(p, "CadPictHScroll"))
      hs->value = vb::CLng(hs->width / platform::ui::kTwipsPerPixel / k);
    if (platform::ui::Control* vs = geomutil::MainWindowControl(p, "CadPictVScroll"))
      vs->value = vb::CLng(vs->height / platform::ui::kTwipsPerPixel / k);
  }
  store::RedrawAll(p);
  if (code == 0 || p.command.ViewState > 5) {
    FinishViewChange(p);
    return;
  }
  EndViewOperation(p);
}

void FinishViewChange(Program& p) {
  // A view operation that borrowed the prompt line and is overtaken by
  // another view change still gives the interrupted command back.
  if (p.command.savedView.CurrentStep != 0) {
    EndViewOperation(p);
    return;
  }
  p.command.ViewState = kViewNone;
}

void EndViewOperation(Program& p) {
  CommandState& c = p.command;
  RestoreSavedSteps(p);
  ShowStepPrompts(p);
  c.ViewState = kViewNone;
  const CommandRecord& r = c.record;
  if (r.StepCount == 0) return;
  if (r.CurrentStep >= 1 && r.CurrentStep <= kMaxSteps) {
    const int16_t op = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)];
    if (ViewChangeRerunsStepOperation(op) && r.CurrentStep <= r.StepCount) RunStepOperation(p);
  }
  FocusInputForStep(p, c.record.CurrentStep);
}

bool ViewChangeRerunsStepOperation(int16_t op) {
  // These entry operations open something that a view change must not open again.
  return !((op >= -35 && op <= -20) || op == -127 || op == -128);
}

void RunViewCommand(Program& p, int16_t code) {
  CommandState& c = p.command;
  EraseRubberBand(p);
  const store::ViewRect view = p.drawing.ViewWindow;
  switch (code) {
    case 0:
      p.drawing.ViewWindow = Home(p);
      ApplyView(p, 0);
      break;
    case 1:
      TakePromptLine(p, 22, 2);
      c.ViewState = kViewFirstCorner;
      break;
    case 2: {
      const float lifeZoom = p.viewScale.LifeSizeRatio;
      if (p.shell.layout.LifeSizeOption != 0 && lifeZoom > 0) {
        TakePromptLine(p, 24, 1);
        c.ViewState = kViewCentre;
        c.ZoomFactor = Width(view) / Width(Home(p)) * lifeZoom;
      } else {
        TakePromptLine(p, 23, 2);
        c.ViewState = kViewTypedFactor;
        if (p.shell.KbdFocusLost != 0 && p.os)
          if (platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd"))
            platform::ui::SetFocus(p.os->windows, *kbd);
      }
      break;
    }
    case 3:
    case 4:
      TakePromptLine(p, 24, 1);
      c.ViewState = kViewCentre;
      c.ZoomFactor = code == 3 ? 2.0f : 0.5f;
      break;
    case 6:
      NextInput(p);
      break;
    case 8:
      Fit(p);
      break;
    case 9:
    case 10:
      StepHistory(p, code);
      break;
    case 108:
    case 110:
      TakePromptLine(p, code == 108 ? 32 : 33, 2);
      c.ViewState = code;
      break;
    default:
      EndViewOperation(p);
      break;
  }
}

bool SelectSnap(Program& p, int16_t choice) {
  const geomutil::SnapChoice c = geomutil::SelectSnapMode(p, choice);
  if (c.view != 0) RunViewCommand(p, c.view);
  return c.snapKindWords;
}

}  // namespace tamsu::command
