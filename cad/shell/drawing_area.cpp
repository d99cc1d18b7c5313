// cad/shell: the drawing area's handlers (drawing_area.h).
#include "cad/shell/drawing_area.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/command/view.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/history.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/main_window.h"
#include "cad/shell/mouse_trace.h"
#include "cad/shell/swift_keys.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/words/not_built.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr std::string_view kSnapWindow = "SnapFrm";
constexpr int16_t kSnapSmart = 9;
constexpr int16_t kCommandListCode = 9000, kFormulaListCode = 9100;

ui::Form* LoadedMainWindow(Program& p) { return p.os ? ui::FindForm(p.os->windows, kMainWindow) : nullptr; }

bool StepCurrent(const Program& p) {
  const auto& r = p.command.record;
  return r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount && r.CurrentStep <= command::kMaxSteps;
}

int16_t CurrentKind(const Program& p) {
  return StepCurrent(p) ? p.command.record.StepKinds[static_cast<size_t>(p.command.record.CurrentStep - 1)]
                        : int16_t{0};
}

// The scroll bars' values and maxima; 0 without the main window.
struct ScrollState {
  int32_t h = 0, hMax = 0, v = 0, vMax = 0;
};

ScrollState Scrolls(Program& p) {
  ScrollState s;
  if (ui::Form* f = LoadedMainWindow(p)) {
    const ui::Control& hs = f->Get("CadPictHScroll");
    const ui::Control& vs = f->Get("CadPictVScroll");
    s = {hs.value, hs.max, vs.value, vs.max};
  }
  return s;
}

// After the view was rebuilt round PickPoint, the current step's entry
// operation runs again: its preview belongs to the new view. The view's end
// step has run it already unless it is one a view change leaves alone, so
// each operation runs once.
void RerunStepOperation(Program& p) {
  const auto& r = p.command.record;
  if (r.StepCount == 0 || r.CurrentStep < 1 || r.CurrentStep > command::kMaxSteps) return;
  const int16_t op = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)];
  if (op != 0 && !command::ViewChangeRerunsStepOperation(op)) command::RunStepOperation(p);
}

// Rebuilds the view round PickPoint with the zoom factor `factor`.
void ZoomAboutPickPoint(Program& p, float factor) {
  p.command.ZoomFactor = factor;
  p.command.ViewState = 2;
  command::RunViewCommand(p, 6);
  RerunStepOperation(p);
}

// The snap pop-up at the mouse, inside the main window: the pixel of the
// last mouse position in the picture, less the scroll, from the drawing
// area's corner of the window.
void OpenSnapWindow(Program& p) {
  ui::Form* snap = nullptr;
  if (p.os && p.os->windows.designs.contains(kSnapWindow)) snap = &ui::Load(p.os->windows, kSnapWindow);
  if (!snap) {
    words::RefuseNotBuilt(p, "shell::SnapFrm");
    return;
  }
  const ui::Form& main = MainWindow(p);
  const MainWindowMetrics& m = p.shell.metrics;
  const store::ViewRect& w = p.drawing.ViewWindow;
  const float q = p.drawing.PickSize;
  const ScrollState s = Scrolls(p);
  const float top = main.top + (w.YMax - p.shell.CursorY) / q * kTw + m.DrawAreaTopOffset -
                    static_cast<float>(s.v) * kTw - 660 - 165;
  const float left = main.left + (p.shell.CursorX - w.XMin) / q * kTw + m.DrawAreaLeftOffset -
                     static_cast<float>(s.h) * kTw - 1080;
  snap->topmost = true;
  // The size is the design's, which holds every button whole.
  ui::Move(p.os->windows, *snap, left, top, snap->width, snap->height);
  ui::Show(p.os->windows, *snap);
  FitSnapPopupToButtons(*snap);  // the frame is known once the window is up
}

void ScrollTo(Program& p, bool horizontal, int32_t value) {
  ui::Form* f = LoadedMainWindow(p);
  if (!f) return;
  ui::Control& cad = f->Get("CadPict");
  const MainWindowMetrics& m = p.shell.metrics;
  if (horizontal) ui::Move(p.os->windows, cad, (m.DrawAreaLeft - static_cast<float>(value)) * kTw, cad.top, cad.width, cad.height);
  else ui::Move(p.os->windows, cad, cad.left, (m.DrawAreaTop - static_cast<float>(value)) * kTw, cad.width, cad.height);
}

// The drawing point under the pointer of a CadPict mouse event (given in the
// picture's pixels). False without a raster.
bool DrawingPoint(const Program& p, const ui::MouseEvent& e, float& x, float& y) {
  const platform::Canvas* c = p.drawing.devices.CadPict;
  if (!c || c->Width() <= 0 || c->Height() <= 0) return false;
  x = static_cast<float>(c->ScaleLeft + e.x * c->ScaleWidth / c->Width());
  y = static_cast<float>(c->ScaleTop + e.y * c->ScaleHeight / c->Height());
  return true;
}

// A step that takes a typed entry: a value or a text, a point (every point
// step takes typed coordinates), a control point typed by its coordinates,
// the factor a view command waits for, or a line for the formula list.
bool TakesTypedEntry(const Program& p) {
  if (p.shell.FormulaKeyInMode != 0 || p.command.ViewState == 1) return true;
  if (p.command.ViewState != 0) return false;
  const int16_t kind = CurrentKind(p);
  return (kind >= command::kStepPoint && kind <= command::kStepString) || kind == command::kStepControlPoint;
}

// A printable character typed in the drawing area, which has no use for it,
// begins the entry on the command line, and the line takes the focus: a
// user who clicked the drawing and then types a point loses nothing. Keys
// that follow before the focus has moved are appended. False when the
// character stays the drawing area's (shortcut mode, trace placing, a step
// that takes no typed entry, no usable command line).
bool ForwardToCommandLine(Program& p, int16_t ascii) {
  if ((ascii >= 0 && ascii < 32) || ascii == 127 || p.shell.SwiftKeyMode != 0 || TracePlacing(p) ||
      !TakesTypedEntry(p))
    return false;
  ui::Form* f = LoadedMainWindow(p);
  ui::Control* kbd = f ? f->Find("Kbd") : nullptr;
  if (!kbd || !f->visible || !kbd->visible || !kbd->enabled || (kbd->container && !kbd->container->visible))
    return false;
  ui::Ui& u = p.os->windows;
  std::string text = u.focus == kbd ? kbd->text : std::string();
  if (ascii < 0 || ascii > 255) text.push_back(static_cast<char>((ascii >> 8) & 0xFF));  // a double-byte character
  text.push_back(static_cast<char>(ascii & 0xFF));
  ui::SetText(u, *kbd, text);
  kbd->selStart = static_cast<int32_t>(kbd->text.size());
  kbd->selLength = 0;
  ui::SetFocus(u, *kbd);
  return true;
}

}  // namespace

void SetDrawingAreaIcon(Program& p, int16_t n) { command::ShowDrawingCursor(p, n); }

void VisibleCentre(Program& p, float& cx, float& cy) {
  const store::ViewRect& w = p.drawing.ViewWindow;
  const float n = p.shell.layout.DrawAreaOption;
  const ScrollState s = Scrolls(p);
  const float h = s.hMax > 0 ? n * static_cast<float>(s.h) / static_cast<float>(s.hMax) : 0.0f;
  const float v = s.vMax > 0 ? n * static_cast<float>(s.v) / static_cast<float>(s.vMax) : 0.0f;
  cx = w.XMin + (w.XMax - w.XMin) * (h + 0.5f) / (n + 1);
  cy = w.YMin + (w.YMax - w.YMin) * (1 - (v + 0.5f) / (n + 1));
}

void DrawingAreaMouseDown(Program& p, int16_t button, int16_t shift, float x, float y) {
  ShellState& sh = p.shell;
  command::CommandState& c = p.command;
  if ((sh.ZoomClickMode == 1 || sh.ZoomClickMode == -1) && button == ui::kLeftButton) {
    const float factor = sh.ZoomClickMode == 1 ? 1.25f : 0.8f;
    float cx = 0, cy = 0;
    VisibleCentre(p, cx, cy);
    // The clicked point keeps its place on the screen.
    sh.CursorX = x - (x - cx) / factor;
    sh.CursorY = y - (y - cy) / factor;
    ZoomAboutPickPoint(p, factor);
    return;
  }
  if (button == ui::kMiddleButton) {
    SetDrawingAreaIcon(p, kPanCursorImage);
    sh.PanStartPoint = {x, y};
    c.DrawingCursorIndex = kPanCursorImage;
    c.SnapCursorShown = 0;
    return;
  }
  sh.PickShift = shift;
  if (button == ui::kLeftButton) {
    geomutil::ToggleLastPointMarker(p, x, y, 1);
    const bool picking = c.ViewState == 0;
    command::OnLeftClick(p, x, y);
    ShowPickDetails(p);
    if (picking && c.BusyMode == command::kBusyDigitizing && sh.MouseTraceActive == 1) TakeMouseTracePoint(p, shift);
    if (sh.PickOffsetActive != 0) {
      sh.PickOffsetActive = 0;
      sh.PickOffsetX = sh.PickOffsetY = 0;
      if (sh.MessToolbarMode == 24)
        if (ui::Form* f = LoadedMainWindow(p)) {
          ui::Control& info = f->Get("InfoMess");
          info.Panel(1).text = info.Panel(2).text = " 0";
        }
    }
    return;
  }
  if (button == ui::kRightButton && c.ViewState == 0) {
    const int16_t kind = CurrentKind(p);
    if (kind >= 2 && kind <= 5) ShowInputHelper(p, 0);
    else OpenSnapWindow(p);
  }
}

void DrawingAreaMouseMove(Program& p, int16_t button, float x, float y) {
  ShellState& sh = p.shell;
  command::CommandState& c = p.command;
  if (button == ui::kMiddleButton && c.DrawingCursorIndex == kPanCursorImage) {
    ui::Form* f = LoadedMainWindow(p);
    const platform::Canvas* canvas = p.drawing.devices.CadPict;
    if (!f || !canvas || canvas->Width() <= 0 || canvas->Height() <= 0) return;
    ui::Control& hs = f->Get("CadPictHScroll");
    ui::Control& vs = f->Get("CadPictVScroll");
    // The mouse's travel in pixels of the picture.
    const double nh = hs.value - (x - sh.PanStartPoint[0]) / canvas->ScaleWidth * canvas->Width();
    const double nv = vs.value - (y - sh.PanStartPoint[1]) / canvas->ScaleHeight * canvas->Height();
    const bool hIn = nh >= 0 && nh <= hs.max, vIn = nv >= 0 && nv <= vs.max;
    if (hIn) ui::SetValue(p.os->windows, hs, vb::CLng(nh));
    if (vIn) ui::SetValue(p.os->windows, vs, vb::CLng(nv));
    if (hIn && vIn) return;
    // The picture reached an edge: the view is rebuilt round what shows,
    // moved along the blocked direction so that the point taken at the press
    // comes under the pointer again; it stays the pan's anchor.
    float cx = 0, cy = 0;
    VisibleCentre(p, cx, cy);
    if (!hIn) cx -= x - sh.PanStartPoint[0];
    if (!vIn) cy -= y - sh.PanStartPoint[1];
    sh.CursorX = cx, sh.CursorY = cy;
    ZoomAboutPickPoint(p, 1);
    return;
  }
  float rx = x, ry = y;
  geomutil::RoundCursorXY(rx, ry);
  if (ui::Form* f = LoadedMainWindow(p)) f->Get("XYMess").Panel(1).text = vb::CStr(rx) + ", " + vb::CStr(ry);
  const auto& rb = c.rubber;
  if (rb.RubberBandPoint[0] == x && rb.RubberBandPoint[1] == y) {
    sh.CursorX = x;
    sh.CursorY = y;
    return;
  }
  const bool smart = CurrentKind(p) == command::kStepPoint && p.viewScale.SnapMode == kSnapSmart;
  command::OnMouseMove(p, x, y);
  if (smart) {
    ShowPickDetails(p);
    const bool found = p.command.input.StepPickElement[static_cast<size_t>(p.command.record.CurrentStep - 1)] != 0;
    if (found != (c.SnapCursorShown == kSnapTargetCursorImage)) {
      SetDrawingAreaIcon(p, found ? kSnapTargetCursorImage : c.DrawingCursorIndex);
      c.SnapCursorShown = found ? kSnapTargetCursorImage : int16_t{0};
    }
  }
}

void DrawingAreaMouseUp(Program& p, int16_t button) {
  if (button != ui::kMiddleButton) return;
  p.command.DrawingCursorIndex = 0;
  command::SetDrawingCursor(p);
  SetDrawingAreaIcon(p, p.command.DrawingCursorIndex);
}

void DrawingAreaDblClick(Program& p) {
  const int16_t snap = p.viewScale.SnapMode;
  if (snap < 2 || snap > 9) return;
  command::CancelCommand(p);
  ShellState& sh = p.shell;
  const bool listsLoaded = sh.UndoWindowOpen != 0 && sh.FormulaWindowOpen != 0;
  if (!listsLoaded && (p.command.BusyMode != 0 || p.command.MacroLayer <= 6 || p.sizeTable.SizeCount == 0 ||
                       p.sizeTable.CurrentSize == 0))
    return;
  if (sh.UndoWindowOpen == 0) ShowToolForm(p, kCommandListCode);
  if (sh.FormulaWindowOpen == 0) ShowToolForm(p, kFormulaListCode);
  if (p.os) ui::DoEvents(p.os->windows);
  grading::ShowHistoryCommand(p, 1);
}


void AttachDrawingArea(Program& p, ui::Form& f) {
  ui::Control& cad = f.Get("CadPict");
  cad.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) {
    if (p.grading.DemoRunning == 1) p.grading.DemoStopRequested = 1;  // any button ends the demo
    float x = 0, y = 0;
    if (DrawingPoint(p, e, x, y)) DrawingAreaMouseDown(p, e.button, e.shift, x, y);
  };
  cad.on.MouseMove = [&p](ui::Control&, ui::MouseEvent& e) {
    float x = 0, y = 0;
    if (DrawingPoint(p, e, x, y)) DrawingAreaMouseMove(p, e.button, x, y);
  };
  cad.on.MouseUp = [&p](ui::Control&, ui::MouseEvent& e) { DrawingAreaMouseUp(p, e.button); };
  cad.on.Click = [&p](ui::Control&) { FollowMainWindowMove(p); };
  cad.on.DblClick = [&p](ui::Control&) { DrawingAreaDblClick(p); };
  cad.on.GotFocus = [&p](ui::Control&) {
    p.shell.DrawAreaFocusLost = false;
    if (TracePlacing(p)) ShowTracePlacing(p);
  };
  cad.on.LostFocus = [&p](ui::Control&) { p.shell.DrawAreaFocusLost = true; };
  // The area's own keys: the shortcut keys first, then Escape, which ends
  // the command as in the command line, then those of trace placing.
  // A key taken here is used up: its character does not go on to the
  // command line.
  cad.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    const SwiftKey& toggle = p.shell.SwiftKeyTable[0];
    const bool toggles = p.shell.SwiftKeysOpen != 0 && toggle.Mask == e.shift && toggle.Key == e.keyCode;
    if (DispatchSwiftKey(p, e.keyCode, e.shift) || toggles) {
      e.keyCode = 0;
      return;
    }
    if (e.keyCode == ui::vk::kEscape) return EndCommand(p);
    if (TracePlacing(p)) {
      TracePlacingKey(p, e.keyCode);
      e.keyCode = 0;
    }
  };
  cad.on.KeyPress = [&p](ui::Control&, int16_t& ascii) {
    if (ForwardToCommandLine(p, ascii)) ascii = 0;
  };
  ui::Control& hs = f.Get("CadPictHScroll");
  ui::Control& vs = f.Get("CadPictVScroll");
  hs.on.Change = hs.on.Scroll = [&p](ui::Control& bar) { ScrollTo(p, true, bar.value); };
  vs.on.Change = vs.on.Scroll = [&p](ui::Control& bar) { ScrollTo(p, false, bar.value); };
}

}  // namespace tamsu::shell
