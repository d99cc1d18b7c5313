// cad/command: the input road (router.h).
#include "cad/command/router.h"

#include <string>

#include "cad/command/internal.h"
#include "cad/command/journal.h"
#include "cad/command/view.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/draw_objects.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

constexpr int16_t kSnapSmart = 9;  // the live snap follows the mouse
constexpr int16_t kPanCursor = 9;  // the cursor of a middle-button pan
constexpr std::string_view kMainWindowForm = "Tamsu";
constexpr std::string_view kCursorPictures = "C:\\ProTamsu\\DazEdev\\Picture\\CursorList";

bool StepCurrent(const Program& p) {
  const auto& r = p.command.record;
  return r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount && r.CurrentStep <= kMaxSteps;
}

int16_t CurrentKind(const Program& p) { return StepCurrent(p) ? p.command.record.StepKinds[p.command.record.CurrentStep - 1] : int16_t{0}; }

// A piece picked at a step of kind 106 becomes the current object; the
// piece selected before is released first and, on a journaled layer, its
// release is journaled before anything the new selection writes.
void SelectPickedPiece(Program& p) {
  store::ElementStore& s = p.store;
  if (s.CurrentObject != 0) {
    geomutil::UpdateObjectBounds(p, s.CurrentObject);
    store::DrawTempPoints(p, 0);
    store::DrawObjectOfKind(p, s.CurrentObject, -1);
    s.InsertAnchors[1] = 0;
    s.ClearedObject = s.ClearedObjectEnd = 0;
    if (s.NumberingLayer > 6) WriteJournalWord(p, "UsPcs=0" + p.command.SessionDateStamp);
  }
  s.CurrentObject = p.command.input.StepPickObject[p.command.record.CurrentStep - 1];
  store::LoadCurveToTempPoints(p, s.CurrentObject);
  store::DrawObjectOfKind(p, s.CurrentObject, 5);
  store::DrawTempPoints(p, 1);
}

// True when the pick was taken.
bool ActOnPick(Program& p) {
  const int16_t kind = CurrentKind(p);
  switch (geomutil::ValidatePick(p)) {
    case geomutil::PickVerdict::Accepted:
      if (kind == kStepPieceSelection) SelectPickedPiece(p);
      AdvanceStep(p);
      return true;
    case geomutil::PickVerdict::NoListPoints:
      CancelPreselection(p);  // the list a pre-selection step picks from is empty
      return false;
    case geomutil::PickVerdict::Refused:
      return false;
  }
  return false;
}

}  // namespace

void OnLeftClick(Program& p, float x, float y) {
  p.shell.CursorX = x;
  p.shell.CursorY = y;
  EraseRubberBand(p);
  const int16_t view = p.command.ViewState;
  if (view == 0) {
    const int16_t kind = CurrentKind(p);
    if (kind == kStepPoint || kind > 5) ActOnPick(p);
  } else if (view >= 2) {
    RunViewCommand(p, 6);  // the view command's next click
  }
}

void OnMouseMove(Program& p, float x, float y) {
  auto& rb = p.command.rubber;
  p.shell.CursorX = x;
  p.shell.CursorY = y;
  if (rb.RubberBandPoint[0] == x && rb.RubberBandPoint[1] == y) return;
  if (CurrentKind(p) == kStepPoint && p.viewScale.SnapMode == kSnapSmart) geomutil::HandleMousePick(p);
  EraseRubberBand(p);
  rb.RubberBandPoint = {x, y};
  DrawRubberBand(p, x, y);
  rb.RubberBandShown = 1;
  FocusInputForStep(p, p.command.record.CurrentStep);
}

namespace {

// The line of Kbd is the zoom factor a view command waits for.
bool ViewFactorWaits(Program& p) {
  return p.command.ViewState == 1 && p.shell.FormulaKeyInMode == 0 && geomutil::MainWindowControl(p, "Kbd");
}

// A control point typed on the command line is picked where it lies, as a
// click there picks it (the list point at those coordinates, journaled by
// its number). False when the line holds no coordinate pair: it is then the
// keyboard entry's.
bool PickTypedControlPoint(Program& p, std::string_view text) {
  platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
  if (!kbd || p.shell.FormulaKeyInMode != 0 || p.command.ViewState != 0 || CurrentKind(p) != kStepControlPoint)
    return false;
  auto& in = p.command.input;
  const auto values = in.TypedValueList;
  const int16_t count = in.TypedValueCount;
  if (geomutil::ParseCoordinateList(p, text) != 2) {
    in.TypedValueList = values, in.TypedValueCount = count;
    return false;
  }
  float x = in.TypedValueList[0], y = in.TypedValueList[1];
  if (p.keyboard.CoordinateMarkerX) x += p.keyboard.LastPickX;
  if (p.keyboard.CoordinateMarkerY) y += p.keyboard.LastPickY;
  in.TypedValueList = values, in.TypedValueCount = count;
  kbd->text = std::string(text);
  p.shell.CursorX = x;
  p.shell.CursorY = y;
  if (ActOnPick(p)) {  // the line is ready for the next entry; a refused point stays to be mended
    kbd->text.clear();
    kbd->selStart = kbd->selLength = 0;
  }
  return true;
}

}  // namespace

void OnValueEntered(Program& p, std::string_view text) {
  if (PickTypedControlPoint(p, text)) return;
  const bool factor = ViewFactorWaits(p);
  if (geomutil::AcceptKeyboardEntry(p, text)) AdvanceStep(p);
  else if (factor) RunViewCommand(p, 6);
}

void OnToolbarValue(Program& p, std::string_view text) {
  const bool factor = ViewFactorWaits(p);
  if (geomutil::EnterKeyboardToolbarValue(p, text)) AdvanceStep(p);
  else if (factor) RunViewCommand(p, 6);
}

int16_t CursorForBackground(int32_t colour) {
  const int32_t r = colour % 256, g = (colour / 256) % 256, b = colour / 65536;
  int16_t c = 1;
  if (r > 63) {
    if ((r > 190 && g > 190) || (g > 190 && b > 190) || (b > 190 && r > 190)) c = 2;
    if (g < 64 || b < 64) c = 3;
  }
  return c;
}

void SetDrawingCursor(Program& p) {
  int16_t& cursor = p.command.DrawingCursorIndex;
  if (cursor == kPanCursor) return;
  const int16_t c = CursorForBackground(p.shell.layout.BackgroundColour);
  if (c == cursor) return;
  p.command.SnapCursorShown = 0;
  cursor = c;
  ShowDrawingCursor(p, c);
}

void ShowDrawingCursor(Program& p, int16_t n) {
  if (!p.os || n < 1) return;
  platform::ui::Form* main = platform::ui::FindForm(p.os->windows, kMainWindowForm);
  platform::ui::Control* cad = main ? main->Find("CadPict") : nullptr;
  if (!cad) return;
  const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
  cad->mouseIcon = std::string(kCursorPictures) + number + ".png";
}

void FocusInputForStep(Program& p, int16_t step) {
  if (!p.os) return;
  platform::ui::Ui& u = p.os->windows;
  platform::ui::Form* main = platform::ui::FindForm(u, kMainWindowForm);
  if (!main) return;
  // The value-entry window the step's operation opened takes the step's
  // values: the keys stay in its field.
  if (const platform::ui::Control* held = u.focus; held && held->form && held->form->visible &&
                                                   held->form->name == "EnterFrm")
    return;
  auto& sh = p.shell;
  if (step > 0 && step <= kMaxSteps && sh.AutoFocus == 1) {
    const int16_t kind = step <= p.command.record.StepCount ? p.command.record.StepKinds[step - 1] : int16_t{0};
    const bool typed = (kind >= kStepValue && kind <= kStepString) ||
                       (kind == kStepPoint && p.viewScale.SnapMode == geomutil::kSnapTypedCoordinates) ||
                       p.command.ViewState == 1;
    platform::ui::Control* kbd = main->Find("Kbd");
    // In the shortcut mode the keys belong to the shortcuts, not to the line.
    if (typed && sh.SwiftKeyMode == 0 && kbd && main->visible && kbd->visible && kbd->enabled) platform::ui::SetFocus(u, *kbd);
    platform::ui::DoEvents(u);
  }
  platform::ui::Control* cad = main->Find("CadPict");
  if (sh.DrawAreaFocusLost && sh.AutoFocus == 1 && cad && main->visible && cad->visible) platform::ui::SetFocus(u, *cad);
}

}  // namespace tamsu::command
