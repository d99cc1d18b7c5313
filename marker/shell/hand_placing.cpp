// marker/shell: laying pieces by hand (hand_placing.h).
#include "marker/shell/hand_placing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/vb_number.h"
#include "common/vb_value.h"
#include "marker/command/auto_lay.h"
#include "marker/command/engine.h"
#include "marker/command/step_picks.h"
#include "marker/command/view_command.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/toolbars.h"
#include "marker/view/match.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/bell.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr int32_t kMagenta = 0xFF40FF;  // RGB(255, 64, 255)
constexpr float kDialX = 46, kDialY = 96, kDialRadius = 25;
constexpr std::string_view kCursorList = "CursorList";
constexpr int16_t kArrowCursor = 1, kPanCursor = 9;  // of CursorList; 9 is the four-arrow pointer

ui::Form* Main(Program& p) { return p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr; }

bool Valid(const Program& p, int16_t k) { return k >= 1 && k <= p.pieces.MarkerPieceCount; }

files::MarkerPiece& Piece(Program& p, int16_t k) { return p.pieces.Piece(k); }

// Mode 0 erases the piece; the view draws again the pieces laid against it.
void Draw(Program& p, int16_t k, int16_t mode) {
  if (!Valid(p, k)) return;
  view::DrawMarkerPieceInPlace(p, k, mode);
}

void EraseFeedback(Program& p) {
  command::MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown != 0) command::DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
}

// A step of the running command is waiting for its input.
bool StepCurrent(const Program& p) {
  const command::MarkerStepTable& s = p.steps;
  return s.StepCount >= 1 && s.CurrentStep >= 1 && s.CurrentStep <= s.StepCount;
}
int16_t StepKind(const Program& p) {
  return p.steps.Kind[static_cast<size_t>(std::clamp<int16_t>(p.steps.CurrentStep, 0, command::kMaxMarkerSteps))];
}

// The mouse pointer over `control` of the main window: CursorList picture n.
void ShowCursor(Program& p, const char* control, int16_t n) {
  ui::Form* f = Main(p);
  ui::Control* c = f ? f->Find(control) : nullptr;
  if (!c) return;
  c->mouseIcon = ListPicture(kCursorList, n);
}

// The fabric picture's pointer: the pan arrows or the cross.
void SetFabricCursor(Program& p, int16_t n) {
  p.placing.CursorPicture = n;
  ShowCursor(p, "FabricPict", n);
}

void HideTool(Program& p) {
  if (ui::Form* f = Main(p)) {
    ui::Control& t = f->Get("RtMr");
    t.visible = t.enabled = false;
  }
}

// Angle + d, to the nearest whole degree (halves to even), within 0..360.
float TurnedBy(float angle, float d) { return static_cast<float>(std::fmod(std::nearbyint(angle + d + 360.0), 360.0)); }

// The push direction from (x1, y1) toward (x2, y2): 0 toward smaller x,
// 90 larger y, 180 larger x, 270 smaller y.
float PushDirection(float x1, float y1, float x2, float y2) {
  double a = std::atan2(double{y2} - y1, double{x1} - x2) * 57.29577951308232;
  if (a < 0) a += 360;
  return static_cast<float>(a);
}

// The dial's angle of a point in the tool's pixels (y down), counter-
// clockwise from the right.
float DialAngle(float vx, float vy) {
  double a = std::atan2(double{kDialY} - vy, double{vx} - kDialX) * 57.29577951308232;
  if (a < 0) a += 360;
  return static_cast<float>(a);
}

void ShowPoint(Program& p, float x, float y) {
  view::MkRoundCursorXY(x, y);
  ui::Form* f = Main(p);
  if (!f) return;
  ui::Control& info = f->Get("InfoMess");
  if (info.panels.size() < 2) return;
  info.Panel(1).text = vb::CStr(x);
  info.Panel(2).text = vb::CStr(y);
}

// A carried piece goes back where it lay, or to stock when it came from
// there.
void PutBackCarried(Program& p) {
  command::MarkerStepTable& s = p.steps;
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (s.CarryState != 1 || !Valid(p, k)) return;
  files::MarkerPiece& mp = Piece(p, k);
  s.CarryState = 0;
  if (mp.PosX > 0 && mp.PosY > 0) {
    placement::PlacePieceGeometry(p, k);
    Draw(p, k, 1);
  } else {
    placement::DeleteCopiedPiece(p);
    UpdateStockCountLabels(p);
    placement::UpdateMarkerLength(p);
  }
  m.CurrentMarkerPiece = 0;
}

// What a drop or a push ends with.
void EndPlacing(Program& p, int16_t k, bool onFabric) {
  files::MarkerPieceSet& m = p.pieces;
  command::MarkerStepTable& s = p.steps;
  placement::UpdateMarkerLength(p);
  m.CurrentMarkerPiece = k;
  Draw(p, k, 1);
  placement::PushUndoStep(p);
  s.CarryState = 0;
  m.CurrentMarkerPiece = 0;
  s.FeedbackColour = kMagenta;
  ShowStockHint100(p);
  RefreshMarkerToolbars(p);
  p.placing.DialRotation = 0;
  m.MarkerModified = 1;
  if (onFabric && s.PanelPinned == 0) HideTool(p);
}

// Piece k alone selected and off the fabric for a push.
void LiftAlone(Program& p, int16_t k) {
  p.selection.Count = 1;
  p.selection.Pieces[1] = k;
  p.placing.SavedLaidFlag = Piece(p, k).LaidFlag;
  Piece(p, k).LaidFlag = 0;
}
void SetDown(Program& p, int16_t k) {
  p.selection.Count = 0;
  p.pieces.CurrentMarkerPiece = k;
  Piece(p, k).LaidFlag = p.placing.SavedLaidFlag;
}

// Step 5 of a push: the slide after it touched, or after a matched drop.
void SlideAfterPush(Program& p) {
  if (p.bump.SlidFromTouch != 0 || (p.shell.FreeDrop == 0 && p.matched.MatchApplied != 0)) {
    p.matched.MoveDeltaX = p.matched.MoveDeltaY = 0;
    placement::DrawSelection(p, -1);
    placement::SlideToContact(p);
  }
}

// The partners of piece k follow its move from (x0, y0).
void PartnersFollow(Program& p, int16_t k, float x0, float y0) {
  if (p.shell.settings.FixAssortFlag == 0 || !Valid(p, k)) return;
  p.pieces.CurrentMarkerPiece = k;
  p.matched.MoveDeltaX = Piece(p, k).PosX - x0;
  p.matched.MoveDeltaY = Piece(p, k).PosY - y0;
  placement::MoveAssortPartners(p);
  p.matched.MoveDeltaX = p.matched.MoveDeltaY = 0;
}

// An arrow key's push of the current piece; `carried` when it was current
// at the key (its step opened at its pick), else picked by the key.
void PushByKey(Program& p, bool carried, float a) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  EraseFeedback(p);
  files::MarkerPiece& mp = Piece(p, k);
  const float x0 = mp.PosX, y0 = mp.PosY;
  if (carried && p.steps.CarryState == 1) {
    mp.PosX = p.steps.MarkerPickPoint[0], mp.PosY = p.steps.MarkerPickPoint[1];
    placement::PlacePieceGeometry(p, k);
  } else if (carried && p.steps.CarryState == 2) {
    Draw(p, k, 0);  // waiting for its push, it is drawn where it lies
  } else {
    if (carried) Draw(p, k, 0);  // current but lying where it is
    placement::BeginUndoStep(p);
  }
  LiftAlone(p, k);
  p.bump.SlidFromTouch = 0;
  placement::BumpPiece(p, a);
  m.CurrentMarkerPiece = k;
  SlideAfterPush(p);
  SetDown(p, k);
  PartnersFollow(p, k, x0 != 0 || y0 != 0 ? x0 : mp.PosX, x0 != 0 || y0 != 0 ? y0 : mp.PosY);
  EndPlacing(p, k, true);
}

// Ctrl with an arrow: the piece under the mouse one millimetre that way.
void Nudge(Program& p, int16_t key) {
  files::MarkerPieceSet& m = p.pieces;
  const float unit = p.shell.settings.MarkerUnitFactor;
  if (key < 37 || key > 40 || p.steps.CarryState != 0 || m.CurrentMarkerPiece != 0 || unit <= 0) return;
  placement::PickMarkerPiece(p);
  const int16_t k = m.CurrentMarkerPiece;
  if (!Valid(p, k)) return;
  const float step = 1 / unit;
  placement::BeginUndoStep(p);
  Draw(p, k, 0);
  files::MarkerPiece& mp = Piece(p, k);
  if (key == 37) mp.PosX -= step;
  if (key == 38) mp.PosY += step;
  if (key == 39) mp.PosX += step;
  if (key == 40) mp.PosY -= step;
  placement::PlacePieceGeometry(p, k);
  Draw(p, k, 1);
  placement::PushUndoStep(p);
  placement::UpdateMarkerLength(p);
  m.MarkerModified = 1;
  m.CurrentMarkerPiece = 0;
}

// A left press with nothing carried: the piece under the mouse is picked,
// or its group starts the group command.
void PickUp(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  command::MarkerStepTable& s = p.steps;
  if (p.selection.Count > 0) {
    placement::DrawSelection(p, 2);
    p.selection.Count = 0;
    m.CurrentMarkerPiece = 0;
  }
  placement::PickMarkerPiece(p);
  const int16_t k = m.CurrentMarkerPiece;
  if (!Valid(p, k)) return;
  placement::SelectPieceGroup(p, k);
  const bool slide = p.shell.SlideMode != 0;
  if (p.selection.Count > 1) {
    placement::DrawSelection(p, 1);
    s.MarkerCommandKeyword = slide ? "SlideGp" : "MoveGp";
    s.StepCount = 1;
    s.RepeatStep = 0;
    s.Kind[1] = command::kStepPoint;
    s.Code[1] = slide ? kSlideGroupCode : kMoveGroupCode;
    s.FeedbackColour = kMagenta;
    words::LoadMarkerCommandWords(p, 6, slide ? 6 : 5);
    command::StartMarkerStep(p);
  } else if (slide) {
    s.SlideAnchorX = Piece(p, k).PosX, s.SlideAnchorY = Piece(p, k).PosY;
    s.CarryState = 2;
    s.FeedbackColour = kMagenta;
    ShowStockHint104(p);
  } else {
    Draw(p, k, 0);
    placement::LoadPieceOutlineBuffer(p);
    s.CarryState = 1;
    s.FeedbackColour = view::MkPenColour(p, static_cast<int16_t>(Piece(p, k).LaidFlag + 1));
    ShowStockHint102(p);
  }
  RefreshMarkerToolbars(p);
  placement::BeginUndoStep(p);
}

// A left press with the current piece carried: it is dropped at the mouse
// (matched on the fabric view) and slid into contact unless FreeDrop.
void Drop(Program& p, bool onFabric) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  files::MarkerPiece& mp = Piece(p, k);
  const float x0 = mp.PosX, y0 = mp.PosY;
  float x = p.steps.MarkerPickPoint[0], y = p.steps.MarkerPickPoint[1];
  if (onFabric) view::ApplyMatchAfterDrop(p, x, y);
  mp.PosX = x, mp.PosY = y;
  placement::PlacePieceGeometry(p, k);
  p.matched.MoveDeltaX = p.matched.MoveDeltaY = 0;
  placement::MoveSelectionBy(p);
  if (p.shell.FreeDrop == 0) {
    LiftAlone(p, k);
    p.bump.SlidFromTouch = 0;
    placement::SlideToContact(p);
    SetDown(p, k);
  }
  if (x0 != 0 || y0 != 0) PartnersFollow(p, k, x0, y0);
  EndPlacing(p, k, onFabric);
}

// A left press with a piece waiting for its push: pushed toward the press.
void PushToward(Program& p, bool onFabric) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  files::MarkerPiece& mp = Piece(p, k);
  const float x0 = mp.PosX, y0 = mp.PosY;
  const float a = PushDirection(mp.PosX, mp.PosY, p.steps.MarkerPickPoint[0], p.steps.MarkerPickPoint[1]);
  Draw(p, k, 0);
  LiftAlone(p, k);
  p.bump.SlidFromTouch = 0;
  placement::BumpPiece(p, a);
  m.CurrentMarkerPiece = k;
  SlideAfterPush(p);
  SetDown(p, k);
  PartnersFollow(p, k, x0, y0);
  EndPlacing(p, k, onFabric);
}

// Steps 4.3 to 4.5 of a left press on either picture; false when the press
// went to something else.
void LeftPress(Program& p, bool onFabric) {
  command::MarkerStepTable& s = p.steps;
  EraseFeedback(p);
  if (s.MarkerViewState != 0) {
    if (s.MarkerViewState != 1 && s.MarkerViewState != 7) command::MarkerViewCommand(p, -1);
    return;
  }
  if (s.StepCount >= 1) {
    if (s.CurrentStep >= 1 && s.CurrentStep <= s.StepCount) {
      const int16_t kind = StepKind(p);
      if (kind == command::kStepPoint || kind > command::kStepAnswer) command::HandleMarkerStepPick(p);
      return;
    }
    if (StepKind(p) == command::kStepTracked) command::HandleMarkerStepPick(p);
  }
  if (p.output.ViewNcOption != 0) return;
  const int16_t k = p.pieces.CurrentMarkerPiece;
  if (s.CarryState == 0) PickUp(p);
  else if (s.CarryState == 1 && Valid(p, k)) Drop(p, onFabric);
  else if (s.CarryState == 2 && Valid(p, k)) PushToward(p, onFabric);
}

// The tool centred on a right press at (x, y) of the fabric view.
void OpenTool(Program& p, float x, float y) {
  ui::Form* f = Main(p);
  if (!f) return;
  EraseFeedback(p);
  ui::Control& fabric = f->Get("FabricPict");
  ui::Control& tool = f->Get("RtMr");
  tool.visible = false;
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  const float px = fabric.scale.width != 0 ? (x - fabric.scale.left) * static_cast<float>(w) / fabric.scale.width : x;
  const float py = fabric.scale.height != 0 ? (y - fabric.scale.top) * static_cast<float>(h) / fabric.scale.height : y;
  tool.left = (px - tool.width / ui::kTwipsPerPixel / 2) * ui::kTwipsPerPixel;
  tool.top = (py - tool.height / ui::kTwipsPerPixel / 2) * ui::kTwipsPerPixel;
  view::MarkerView& v = p.view;
  const float upp = v.MarkerUnitsPerPixel;
  v.RotMirLeft = x - tool.width / ui::kTwipsPerPixel / 2 * upp;
  v.RotMirRight = v.RotMirLeft + tool.width / ui::kTwipsPerPixel * upp;
  v.RotMirTop = y + tool.height / ui::kTwipsPerPixel / 2 * upp;
  v.RotMirBottom = v.RotMirTop - tool.height / ui::kTwipsPerPixel * upp;
  tool.visible = tool.enabled = true;
}

// The screen layout window centred on a right press on an empty marker.
void OpenScreenLayout(Program& p, float x, float y) {
  if (!ShowToolWindow(p, "ScrnFrm", 10)) return;
  ui::Form* scr = ui::FindForm(p.os->windows, "ScrnFrm");
  ui::Form* f = Main(p);
  if (scr && f) {
    const view::MarkerView& v = p.view;
    const float upp = v.FabricUnitsPerPixel != 0 ? v.FabricUnitsPerPixel : 1;
    const float scroll = static_cast<float>(f->Get("FabricHScroll").value);
    float cx = 0, cy = 0;
    words::FabricScreenPlace(p, (x - v.MarkerFrameRect.XMin) / upp * 15 - scroll * 15,
                             (v.MarkerFrameRect.YMax - y) / upp * 15, cx, cy);
    ui::Move(p.os->windows, *scr, cx - scr->width / 2, cy - scr->height / 2, scr->width, scr->height);
  }
  words::LoadMarkerFileWords(p, 6, 0);
}

// The bed under (x, y) becomes the current bed; the length follows a change.
void FollowBed(Program& p, float x, float y) {
  command::MarkerFabric& f = p.fabric;
  int16_t bed = 0;
  float s = 0;
  for (int16_t i = 1; i <= std::min(f.BedCount, command::kMaxBeds); ++i) {
    const float len = f.BedLength[static_cast<size_t>(i)];
    if (s < x && x < s + len && y < f.BedWidth[static_cast<size_t>(i)]) {
      bed = i;
      break;
    }
    s += len;
  }
  if (bed != f.CurrentBed) {
    f.CurrentBed = bed;
    placement::UpdateMarkerLength(p);
  }
}

// A typed step, or a view command waiting for a value, takes the keys back.
void FocusRule(Program& p) {
  ui::Form* f = Main(p);
  const command::MarkerStepTable& s = p.steps;
  // Whether Kbd holds the focus now: KbdFocusLost follows the focus events
  // delivered, and the fabric's own SetFocus at the top of this move is not
  // told yet (judged by the flag, every other move left the focus on the
  // fabric, and a typed answer went there).
  if (!f || !StepCurrent(p) || p.os->windows.focus == f->Find("Kbd")) return;
  const int16_t kind = StepKind(p);
  if ((kind >= command::kStepValue && kind <= command::kStepAnswer) || s.MarkerViewState == 1 || s.MarkerViewState == 7)
    ui::SetFocus(p.os->windows, f->Get("Kbd"));
}

// The feedback moved to (x, y) on the fabric view (where 1) or the overview (2).
void MoveFeedback(Program& p, float x, float y, int16_t where) {
  command::MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown != 0 && s.FeedbackX == x && s.FeedbackY == y) return;
  EraseFeedback(p);
  s.StepFeedbackShown = where == 2 ? int16_t{2} : int16_t{0};
  command::DrawMarkerStepFeedback(p, x, y);
  s.StepFeedbackShown = where;
}

void Pan(Program& p, float x, float y) {
  ui::Form* f = Main(p);
  if (!f) return;
  placement::HandPlacingState& h = p.placing;
  ui::Control& fabric = f->Get("FabricPict");
  ui::Control& hs = f->Get("FabricHScroll");
  int32_t w = 0, hpx = 0;
  ui::ClientPixels(fabric, w, hpx);
  const float sw = fabric.scale.width != 0 ? fabric.scale.width : 1;
  const int32_t value = hs.value - static_cast<int32_t>(std::lround((x - h.PanStartX) / sw * static_cast<float>(w)));
  if (value >= 0 && value <= hs.max) {
    ui::SetValue(p.os->windows, hs, value);
  } else {
    // Past either end the view is centred on the point instead.
    command::MarkerStepTable& s = p.steps;
    s.MarkerViewState = 2;
    s.ViewPanFlag = 1;
    const view::MarkerWindow& vw = p.view.MarkerViewWindow;
    const float hmax = hs.max != 0 ? static_cast<float>(hs.max) : 1;
    s.MarkerPickPoint[0] = vw.XMin + (static_cast<float>(std::clamp(value, 0, hs.max)) / hmax + 0.5f) * (vw.XMax - vw.XMin) / 2;
    s.MarkerPickPoint[1] = (vw.YMin + vw.YMax) / 2;
    command::MarkerViewCommand(p, -1);
    if (s.Code[static_cast<size_t>(std::clamp<int16_t>(s.CurrentStep, 0, command::kMaxMarkerSteps))] != 0 || s.CarryState != 0)
      command::PrepareMarkerStep(p);
  }
  h.PanStartX = x, h.PanStartY = y;
}

// Of a turn or mirror code: the current piece takes angle `a` or flags `m`.
void SetAngle(Program& p, float a) { Piece(p, p.pieces.CurrentMarkerPiece).PieceAngle = a; }
void TurnBy(Program& p, float d) {
  files::MarkerPiece& mp = Piece(p, p.pieces.CurrentMarkerPiece);
  mp.PieceAngle = TurnedBy(mp.PieceAngle, d);
}

// The turn and mirror codes, refused by the rules in their order; true when
// the piece changed.
bool TurnOrMirror(Program& p, int16_t f) {
  const int16_t fix = p.shell.settings.FixDirection;
  if (p.selection.Count > 0) return false;  // a group turns only in its own command
  if (p.shell.settings.FixAssortFlag == -1 && f != 5 && f != 6) return false;
  if (fix == 360) return false;
  if (f == 1 || f == 3) return SetAngle(p, f == 1 ? 0.0f : 180.0f), true;
  if (fix == 180) return false;
  if (f == 2 || f == 4) return SetAngle(p, f == 2 ? 90.0f : 270.0f), true;
  if (fix == 90) return false;
  if (f == 8) {
    float vx = 0, vy = 0;
    view::MkWorldToView(p, p.steps.MarkerPickPoint[0], p.steps.MarkerPickPoint[1], vx, vy);
    return SetAngle(p, DialAngle(vx, vy)), true;
  }
  if (f == 21) return TurnBy(p, 180), true;
  if (f == 5) return TurnBy(p, 1), true;
  if (f == 6) return TurnBy(p, -1), true;
  if (f == 7) {
    words::MarkerMessage(p, words::kMkMsgRotationAngle);
    const std::string text = p.words.messages.MarkerInputText;
    if (text.empty()) return false;
    const double a = vb::Val(text);
    if (!std::isfinite(a)) return false;
    return SetAngle(p, static_cast<float>(std::fmod(std::fmod(a, 360.0) + 360.0, 360.0))), true;
  }
  if (fix == -180) return false;
  if (f == 10 || f == 11 || f == 12) {
    Piece(p, p.pieces.CurrentMarkerPiece).MirrorFlags = f == 12 ? int16_t{1} : f == 11 ? int16_t{2} : int16_t{0};
    return true;
  }
  return false;
}

// The group command "MoveGp" waits for its click with two or more pieces
// selected: the tool then turns and mirrors the group about its centre.
bool GroupTurning(const Program& p) {
  const command::MarkerStepTable& s = p.steps;
  return p.selection.Count >= 2 && s.MarkerCommandKeyword == "MoveGp" && s.CurrentStep == 1 && s.StepCount >= 1 &&
         s.Code[1] == kMoveGroupCode;
}

// The turn d (or the mirror state) that code f gives the group, whose
// first piece's angle is the reference; the same refusals as one piece's.
bool GroupChange(Program& p, int16_t f, double& d, int16_t& mirror) {
  const int16_t fix = p.shell.settings.FixDirection;
  const double a0 = Piece(p, p.selection.Pieces[1]).PieceAngle;
  mirror = -1;
  if (p.shell.settings.FixAssortFlag == -1 && f != 5 && f != 6) return false;
  if (fix == 360) return false;
  if (f == 1 || f == 3) return d = (f == 1 ? 0 : 180) - a0, true;
  if (fix == 180) return false;
  if (f == 2 || f == 4) return d = (f == 2 ? 90 : 270) - a0, true;
  if (fix == 90) return false;
  if (f == 8) {
    float vx = 0, vy = 0;
    view::MkWorldToView(p, p.steps.MarkerPickPoint[0], p.steps.MarkerPickPoint[1], vx, vy);
    return d = DialAngle(vx, vy) - a0, true;
  }
  if (f == 21 || f == 5 || f == 6) return d = f == 21 ? 180 : f == 5 ? 1 : -1, true;
  if (f == 7) {
    words::MarkerMessage(p, words::kMkMsgRotationAngle);
    const std::string text = p.words.messages.MarkerInputText;
    const double a = text.empty() ? NAN : vb::Val(text);
    if (!std::isfinite(a)) return false;
    return d = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0) - a0, true;
  }
  if (fix == -180) return false;
  if (f == 11 || f == 12) return d = 0, mirror = f == 12 ? 1 : 2, true;
  return false;  // mirror state 0 changes nothing in a group
}

// Every member turned by d (its angle to the nearest whole degree) and its
// offset from the centre with it; or mirrored: flags 0 -> m, the other
// axis's flag to 0 with a half turn, its own to 0, the offset reflected
// across (m 1) or along (m 2) the line at the member's angle.
void TurnGroup(Program& p, int16_t f) {
  double d = 0;
  int16_t mirror = -1;
  if (!GroupChange(p, f, d, mirror)) return;
  const placement::SelectionBox box = placement::GetSelectionBox(p);
  placement::DrawSelection(p, -1);
  const double r = d * 3.14159265358979323846 / 180;
  for (int16_t i = 1; i <= p.selection.Count; ++i) {
    const int16_t n = p.selection.Pieces[static_cast<size_t>(i)];
    if (!Valid(p, n)) continue;
    files::MarkerPiece& mp = Piece(p, n);
    double dx = mp.PosX - box.CX, dy = mp.PosY - box.CY;
    const double a = mp.PieceAngle;
    if (mirror < 0) {
      mp.PieceAngle = static_cast<float>(std::fmod(std::nearbyint(a + d + 360), 360.0));
      const double x = dx * std::cos(r) - dy * std::sin(r), y = dx * std::sin(r) + dy * std::cos(r);
      dx = x, dy = y;
    } else {
      const int16_t other = mirror == 1 ? int16_t{2} : int16_t{1};
      if (mp.MirrorFlags == 0) {
        mp.MirrorFlags = mirror;
      } else {
        if (mp.MirrorFlags == other) mp.PieceAngle = static_cast<float>(std::fmod(std::nearbyint(a + 180), 360.0));
        mp.MirrorFlags = 0;
      }
      const double ux = std::cos(a * 3.14159265358979323846 / 180), uy = std::sin(a * 3.14159265358979323846 / 180);
      const double along = dx * ux + dy * uy;
      if (mirror == 1) dx = 2 * along * ux - dx, dy = 2 * along * uy - dy;
      else dx -= 2 * along * ux, dy -= 2 * along * uy;
    }
    mp.PosX = static_cast<float>(box.CX + dx), mp.PosY = static_cast<float>(box.CY + dy);
    placement::PlacePieceGeometry(p, n);
  }
  p.pieces.MarkerModified = 1;
  placement::DrawSelection(p, 1);
}

// Piece k to (x, y, angle, flags): out of stock or back to stock as the
// place says, drawn there.
void PutPiece(Program& p, int16_t k, float x, float y, float angle, int16_t flags) {
  files::MarkerPieceSet& m = p.pieces;
  m.CurrentMarkerPiece = k;
  placement::DecodePieceNumber(p, k);
  const int16_t line = m.CurrentPieceLine, slot = m.CurrentPieceSlot;
  files::MarkerPiece& mp = Piece(p, k);
  if (x == 0 && y == 0) {
    if (mp.PosX != 0) {
      Draw(p, k, 0);
      placement::DeleteCopiedPiece(p);
    }
    if (line == m.CurrentStyleCode) UpdateStockCountLabels(p);
    m.CurrentMarkerPiece = 0;
    return;
  }
  if (mp.PosX == 0) {
    if (line >= 1 && slot >= 1) {
      int16_t& stock = m.SlotStock(slot, line);
      if (stock > 0) --stock;
      if (line == m.CurrentStyleCode) {
        int16_t all = 0;
        DrawStockPieces(p, all);
        UpdateStockCountLabels(p);
      }
      mp.LaidFlag = line;
    } else {
      mp.LaidFlag = 1;
    }
  } else {
    Draw(p, k, 0);
  }
  mp.PosX = x, mp.PosY = y, mp.PieceAngle = angle, mp.MirrorFlags = flags;
  placement::PlacePieceGeometry(p, k);
  Draw(p, k, 1);
  m.CurrentMarkerPiece = 0;
  ShowStockHint100(p);
}

}  // namespace

void UndoPlacementStep(Program& p) {
  command::CancelMarkerCommand(p);
  placement::PlacementUndoRing& r = p.placing.Undo;
  // Entries whose piece was removed since are passed over.
  while (r.StepsBack > 0) {
    const placement::UndoEntry e = r.Entries[static_cast<size_t>(std::clamp<int16_t>(r.UndoPosition, 1, placement::kUndoSteps))];
    r.UndoPosition = static_cast<int16_t>(r.UndoPosition - 1 < 1 ? placement::kUndoSteps : r.UndoPosition - 1);
    --r.StepsBack;
    ++r.StepsAhead;
    if (!Valid(p, e.UndoPiece)) continue;
    PutPiece(p, e.UndoPiece, e.BeforeX, e.BeforeY, e.BeforeAngle, e.BeforeFlags);
    // The piece erased where it lay took the frame's and its neighbours'
    // lines there with it: the views are drawn again whole.
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
    RefreshMarkerToolbars(p);
    placement::UpdateMarkerLength(p);
    p.pieces.MarkerModified = 1;
    return;
  }
}

void RedoPlacementStep(Program& p) {
  command::CancelMarkerCommand(p);
  placement::PlacementUndoRing& r = p.placing.Undo;
  while (r.StepsAhead > 0) {
    r.UndoPosition = static_cast<int16_t>(r.UndoPosition % placement::kUndoSteps + 1);
    --r.StepsAhead;
    ++r.StepsBack;
    const placement::UndoEntry e = r.Entries[static_cast<size_t>(r.UndoPosition)];
    if (!Valid(p, e.UndoPiece)) continue;
    PutPiece(p, e.UndoPiece, e.AfterX, e.AfterY, e.AfterAngle, e.AfterFlags);
    // The piece erased where it lay took the frame's and its neighbours'
    // lines there with it: the views are drawn again whole.
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
    RefreshMarkerToolbars(p);
    placement::UpdateMarkerLength(p);
    p.pieces.MarkerModified = 1;
    return;
  }
}

namespace {

// The carried piece leaves the lattice match's pick list, and "StartMatch"
// runs again from its first step (the drop is not executed).
void RestartLatticeMatch(Program& p, int16_t piece) {
  command::MatchGroupTable& t = p.match;
  const int16_t n = std::min(t.PickCount, command::kMaxMatchPicks);
  for (int16_t i = 1; i <= n; ++i) {
    if (t.PickPiece[static_cast<size_t>(i)] != piece) continue;
    for (int16_t j = i; j < n; ++j) {
      t.PickPiece[static_cast<size_t>(j)] = t.PickPiece[static_cast<size_t>(j + 1)];
      t.PickNotch[static_cast<size_t>(j)] = t.PickNotch[static_cast<size_t>(j + 1)];
    }
    t.PickPiece[static_cast<size_t>(n)] = t.PickNotch[static_cast<size_t>(n)] = 0;
    --t.PickCount;
    break;
  }
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword.clear();
  // From the last step the engine goes back to the repeat step; from the
  // drop of a three-step match it would go on to the notch of a piece that
  // is back in stock.
  s.CurrentStep = s.StepCount;
  command::AdvanceMarkerStep(p);
  s.MarkerCommandKeyword = "StartMatch";
}

}  // namespace

void ActRtMr(Program& p, int16_t& code) {
  files::MarkerPieceSet& m = p.pieces;
  command::MarkerStepTable& s = p.steps;
  const int16_t f = code;
  EraseFeedback(p);
  const int16_t k = m.CurrentMarkerPiece;
  if (f >= 15 && f <= 20) {
    if (f == 15) p.shell.FreeDrop = 0;
    if (f == 16) p.shell.FreeDrop = 1;
    if (f == 17 && p.shell.SlideMode == 1) {
      p.shell.SlideMode = 0;
      if (s.CarryState == 2 && Valid(p, k)) {
        Draw(p, k, 0);
        placement::LoadPieceOutlineBuffer(p);
        s.CarryState = 1;
        s.FeedbackColour = view::MkPenColour(p, static_cast<int16_t>(Piece(p, k).LaidFlag + 1));
        ShowStockHint102(p);
      }
    }
    if (f == 18 && p.shell.SlideMode == 0) {
      p.shell.SlideMode = 1;
      if (s.CarryState == 1 && Valid(p, k) && Piece(p, k).PosX != 0 && Piece(p, k).PosY != 0) {
        Draw(p, k, 1);
        s.SlideAnchorX = Piece(p, k).PosX, s.SlideAnchorY = Piece(p, k).PosY;
        s.CarryState = 2;
        s.FeedbackColour = kMagenta;
        ShowStockHint104(p);
      }
    }
    // While a lattice match drops its piece, the piece leaves the picks and
    // the match starts over at its first step; no undo step is open then.
    const bool matching = f == 20 && StepCurrent(p) && StepKind(p) == command::kStepDrop;
    if (matching) RestartLatticeMatch(p, k);
    if (f == 20 && s.CarryState != 0 && Valid(p, k)) {
      // Back to stock: the step is pushed after the return, so that its after
      // position is (0, 0) and a redo returns the piece to stock again. Pushed
      // before it, as the older program did, the step kept the piece's place
      // on the fabric as its after position and a redo laid it there instead.
      if (s.CarryState == 2) Draw(p, k, 0);
      const bool copy = k > m.GarmentPieceCount;
      m.CurrentMarkerPiece = k;
      placement::DeleteCopiedPiece(p);
      if (!copy && !matching) placement::PushUndoStep(p);
      if (!matching) m.MarkerModified = 1;
      s.CarryState = 0;
      m.CurrentMarkerPiece = 0;
      s.FeedbackColour = kMagenta;
      UpdateStockCountLabels(p);
      placement::UpdateMarkerLength(p);
      ShowStockHint100(p);
    }
  } else if (GroupTurning(p)) {
    TurnGroup(p, f);
  } else if (Valid(p, k)) {
    const bool shown = s.CarryState == 2;  // a piece waiting for its push lies drawn
    if (shown) Draw(p, k, 0);
    if (TurnOrMirror(p, f)) {
      if (p.shell.settings.FixAssortFlag != 0) placement::MoveAssortPartners(p);
      else view::ApplyMatchTurnRule(p);
      m.CurrentMarkerPiece = k;
      placement::PlacePieceGeometry(p, k);
    }
    if (shown) Draw(p, k, 1);
  }
  RefreshMarkerToolbars(p);
  if (f != 5 && f != 6 && s.PanelPinned == 0) HideTool(p);
  if (Valid(p, m.CurrentMarkerPiece)) placement::LoadPieceOutlineBuffer(p);
  if (s.CarryState != 0) {
    s.StepFeedbackShown = 0;
    command::DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
  }
}

void MarkerKeyPreview(void* context, int16_t& key, int16_t) {
  Program& p = *static_cast<Program*>(context);
  if (key != platform::ui::vk::kEscape) return;
  // Escape ends a running lay (it keeps its best lay) or puts a carried piece
  // back, whichever window holds the focus and wherever the pointer is.
  if (p.autoLay.Laying != 0 || p.steps.CarryState != 0) {
    command::EndMarkerCommand(p);
    key = 0;
    return;
  }
  // In the marker window or a command panel it ends the command asked for
  // and clears the message row of its prompt, or of a finished one's words.
  const platform::ui::Control* focus = p.os->windows.focus;
  const std::string_view window = focus && focus->form ? std::string_view(focus->form->name) : std::string_view();
  static constexpr std::string_view kPanels[] = {"Marker",    "FabricFrm", "ContextFrm", "LatticeFrm", "CpyPcsFrm",
                                                 "PartFrm",   "GroupFrm",  "AutoFrm",    "MeasureFrm"};
  if (std::find(std::begin(kPanels), std::end(kPanels), window) == std::end(kPanels)) return;
  const command::MarkerStepTable& s = p.steps;
  if (s.StepCount >= 1 || !s.MarkerCommandKeyword.empty()) {
    command::EndMarkerCommand(p);
    key = 0;
  }
  if (platform::ui::Form* main = platform::ui::FindForm(p.os->windows, "Marker"))
    if (platform::ui::Control* op = main->Find("OpMess"); op && !op->panels.empty()) op->Panel(1).text.clear();
}

void FabricKeyDown(Program& p, int16_t key, int16_t shift) {
  files::MarkerPieceSet& m = p.pieces;
  if (shift == 2) {
    Nudge(p, key);
    return;
  }
  if (shift != 0) return;
  const int16_t entry = m.CurrentMarkerPiece;
  // Only a carried piece takes the keys; otherwise they act on the piece
  // under the pointer, whatever was current last.
  const bool picked = p.steps.CarryState == 0 || !Valid(p, entry);
  if (picked) {
    m.CurrentMarkerPiece = 0;
    placement::PickMarkerPiece(p);
    if (!Valid(p, m.CurrentMarkerPiece)) return;
  }
  const int16_t k = m.CurrentMarkerPiece;
  if (key >= 37 && key <= 40) {
    if (picked) Draw(p, k, 0);
    static constexpr float kDirections[] = {0, 90, 180, 270};
    PushByKey(p, !picked, kDirections[key - 37]);
    return;
  }
  int16_t code = 0;
  placement::HandPlacingState& h = p.placing;
  switch (key) {
    case 32: code = 21; break;
    case 33: h.MirrorKeyOn = h.MirrorKeyOn != 0 ? 0 : 1, code = h.MirrorKeyOn != 0 ? 12 : 10; break;
    case 34: h.FlipKeyOn = h.FlipKeyOn != 0 ? 0 : 1, code = h.FlipKeyOn != 0 ? 11 : 10; break;
    case 187: code = 5; break;
    case 189: code = 6; break;
    default: break;
  }
  if (code == 0) {
    if (picked) m.CurrentMarkerPiece = 0;
    return;
  }
  if (picked) {
    // A piece turned where it lies is one undo step of its own.
    Draw(p, k, 0);
    placement::BeginUndoStep(p);
  }
  ActRtMr(p, code);
  if (picked) {
    m.CurrentMarkerPiece = k;
    placement::PlacePieceGeometry(p, k);
    placement::UpdateMarkerLength(p);
    Draw(p, k, 1);
    placement::PushUndoStep(p);
    m.MarkerModified = 1;
    m.CurrentMarkerPiece = 0;
  } else {
    m.CurrentMarkerPiece = entry;
  }
}

void FabricMouseDown(Program& p, const ui::MouseEvent& e) {
  p.steps.MarkerPickPoint[0] = e.x, p.steps.MarkerPickPoint[1] = e.y;
  float x = e.x, y = e.y;
  view::MkRoundCursorXY(x, y);
  ShowPoint(p, e.x, e.y);
  placement::HandPlacingState& h = p.placing;
  if (e.button == ui::kMiddleButton) {
    SetFabricCursor(p, kPanCursor);
    h.PanStartX = x, h.PanStartY = y;
    return;
  }
  SetFabricCursor(p, kArrowCursor);
  if (e.button == ui::kLeftButton) {
    LeftPress(p, true);
  } else if (e.button == ui::kRightButton) {
    if (p.pieces.MarkerPieceCount > 0) OpenTool(p, e.x, e.y);
    else OpenScreenLayout(p, e.x, e.y);
  }
}

void FabricMouseMove(Program& p, const ui::MouseEvent& e) {
  if (ui::Form* f = Main(p)) ui::SetFocus(p.os->windows, f->Get("FabricPict"));
  p.steps.MarkerPickPoint[0] = e.x, p.steps.MarkerPickPoint[1] = e.y;
  float x = e.x, y = e.y;
  view::MkRoundCursorXY(x, y);
  ShowPoint(p, e.x, e.y);
  placement::HandPlacingState& h = p.placing;
  if ((e.button & ui::kMiddleButton) != 0 && h.CursorPicture == kPanCursor) {
    Pan(p, x, y);
    return;
  }
  SetFabricCursor(p, kArrowCursor);
  const command::MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown != 0 && s.FeedbackX == e.x && s.FeedbackY == e.y) return;
  MoveFeedback(p, e.x, e.y, 1);
  FollowBed(p, x, y);
  FocusRule(p);
}

void OverviewMouseDown(Program& p, const ui::MouseEvent& e) {
  p.steps.MarkerPickPoint[0] = e.x, p.steps.MarkerPickPoint[1] = e.y;
  if (e.button == 0) return;
  LeftPress(p, false);
}

void OverviewMouseMove(Program& p, const ui::MouseEvent& e) {
  p.steps.MarkerPickPoint[0] = e.x, p.steps.MarkerPickPoint[1] = e.y;
  ShowPoint(p, e.x, e.y);
  const command::MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown != 0 && s.FeedbackX == e.x && s.FeedbackY == e.y) return;
  MoveFeedback(p, e.x, e.y, 2);
  float x = e.x, y = e.y;
  view::MkRoundCursorXY(x, y);
  FollowBed(p, x, y);
  FocusRule(p);
}

namespace {

// A picture box's client starts inside its border, as the window system
// draws it; its children stand at their places from its outer corner.
float BorderPixels(const ui::Control& c) { return c.kind == ui::Kind::PictureBox && c.borderStyle != 0 ? 2 : 0; }

// Pixel (x, y) of stock picture `picture` (its scale is pixels) as the fabric view's mouse event
// at that place; false when the place is not on the fabric view.
bool OnFabric(Program& p, int16_t picture, float x, float y, int16_t button, ui::MouseEvent& on) {
  ui::Form* f = Main(p);
  ui::Control* from = f ? f->Find("ArrP", picture) : nullptr;
  ui::Control* fabric = f ? f->Find("FabricPict") : nullptr;
  if (!from || !fabric || !fabric->visible) return false;
  x += BorderPixels(*from), y += BorderPixels(*from);
  for (const ui::Control* c = from; c; c = c->container) x += std::round(c->left / ui::kTwipsPerPixel), y += std::round(c->top / ui::kTwipsPerPixel);
  for (const ui::Control* c = fabric; c; c = c->container) x -= std::round(c->left / ui::kTwipsPerPixel), y -= std::round(c->top / ui::kTwipsPerPixel);
  x -= BorderPixels(*fabric), y -= BorderPixels(*fabric);
  int32_t w = 0, h = 0;
  ui::ClientPixels(*fabric, w, h);
  if (x < 0 || y < 0 || x >= static_cast<float>(w) || y >= static_cast<float>(h)) return false;
  on.button = button, on.shift = 0;
  ui::PixelsToScale(*fabric, x, y, on.x, on.y);
  return true;
}

// The drag from `picture` is on the fabric at `on`: the first time, the
// picture's piece is taken as a click on it takes it; the carried piece
// follows the pointer.
void DragOnFabric(Program& p, int16_t picture, const ui::MouseEvent& on) {
  placement::HandPlacingState& h = p.placing;
  if (h.DragTook == 0) {
    h.DragTook = 1;  // once: a refused take rings once, not at every move
    StockPictureClick(p, picture);
  }
  if (p.steps.CarryState == 1) FabricMouseMove(p, on);
}

}  // namespace

void StockPictureDown(Program& p, int16_t picture, const ui::MouseEvent& e) {
  placement::HandPlacingState& h = p.placing;
  h.DragPicture = e.button == ui::kLeftButton ? picture : 0;
  h.DragTook = 0;
}

void StockPictureUp(Program& p, int16_t picture, const ui::MouseEvent& e) {
  placement::HandPlacingState& h = p.placing;
  const bool dragged = h.DragPicture == picture && h.DragTook != 0 && e.button == ui::kLeftButton;
  h.DragPicture = 0;
  h.DragTook = 0;
  ui::MouseEvent on{};
  if (!dragged || !OnFabric(p, picture, e.x, e.y, ui::kLeftButton, on) || p.steps.CarryState != 1) return;
  FabricMouseMove(p, on);
  FabricMouseDown(p, on);
}

void StockPictureMove(Program& p, int16_t picture, const ui::MouseEvent& e) {
  placement::HandPlacingState& h = p.placing;
  if (h.DragPicture == picture && (e.button & ui::kLeftButton) != 0) {
    ui::MouseEvent on{};
    if (OnFabric(p, picture, e.x, e.y, e.button, on)) return DragOnFabric(p, picture, on);
  }
  files::MarkerPieceSet& m = p.pieces;
  const int16_t c = m.CurrentStyleCode;
  if (picture == h.TipPicture || c < 1 || c > m.AssortLineCount || picture < 1 || picture > files::kMaxKinds) return;
  h.TipPicture = picture;
  const int16_t kind = m.StockSlotOrder(picture, c);
  int32_t n = kind;
  for (int16_t j = 1; j < c; ++j) n += int32_t{m.Line(j).LinePieceCount} * m.Line(j).LineGarmentCount;
  if (kind < 1 || n < 1 || n > m.MarkerPieceCount) return;
  const files::MarkerPiece& mp = m.Piece(static_cast<int>(n));
  const std::string name = !mp.NameLabel.Text.empty() ? mp.NameLabel.Text : m.SlotTextA(kind, c);
  const std::string sub = !mp.CategoryLabel.Text.empty() ? mp.CategoryLabel.Text : m.SlotTextB(kind, c);
  std::string tip;
  for (const std::string* part : {&name, &sub, &mp.AnnotationLabel.Text}) {
    if (part->empty()) continue;
    if (!tip.empty()) tip += "  /  ";
    tip += *part;
  }
  if (ui::Form* f = Main(p))
    if (ui::Control* pic = f->Find("ArrP", picture)) pic->toolTip = tip;
}

void StockPictureClick(Program& p, int16_t picture) {
  files::MarkerPieceSet& m = p.pieces;
  command::MarkerStepTable& s = p.steps;
  if (p.output.ViewNcOption != 0) return;
  EraseFeedback(p);
  const int16_t c = m.CurrentStyleCode;
  // A click the stock cannot serve rings the bell and changes nothing.
  if (picture < 1 || picture > files::kMaxKinds || c < 1 || c > m.AssortLineCount) return platform::Beep();
  const int16_t kind = m.StockSlotOrder(picture, c);
  const int16_t kinds = m.Line(c).LinePieceCount;
  if (kind < 1 || kind > kinds) return;
  if (s.MarkerViewState != 0) return platform::Beep();
  // While the garment window's symmetry buttons are on, a click marks the
  // kind for the NC cut instead of taking it.
  if (p.shell.NcSymmetryMode == 1 || p.shell.NcSymmetryMode == 2) {
    MarkStockSymmetry(p, picture, p.shell.NcSymmetryMode);
    return;
  }
  if (m.SlotStock(kind, c) <= 0) return platform::Beep();
  const bool stepping = StepCurrent(p);
  if (stepping && StepKind(p) != command::kStepPickUp) return platform::Beep();
  PutBackCarried(p);
  int32_t base = 0;
  for (int16_t j = 1; j < c; ++j) base += int32_t{m.Line(j).LinePieceCount} * m.Line(j).LineGarmentCount;
  int32_t n = base + kind;
  if (n > m.MarkerPieceCount) return;
  if (stepping && m.Piece(static_cast<int>(n)).LaidFlag != 0) return;
  for (int16_t g = 1; g < m.Line(c).LineGarmentCount && m.Piece(static_cast<int>(n)).LaidFlag != 0; ++g) n += kinds;
  if (n > m.MarkerPieceCount || m.Piece(static_cast<int>(n)).LaidFlag != 0) return;
  const int16_t k = static_cast<int16_t>(n);
  m.CurrentMarkerPiece = k;
  view::TakeMatchTurn(p);
  m.CurrentMarkerPiece = k;
  placement::PlacePieceGeometry(p, k);
  --m.SlotStock(kind, c);
  if (m.SlotStock(kind, c) == 0) {
    int16_t all = 0;
    Piece(p, k).LaidFlag = c;  // drawn as laid: the picture stays empty
    DrawStockPieces(p, all);
  }
  if (p.shell.settings.FixAssortFlag != 0) placement::MoveAssortPartners(p);
  RefreshMarkerToolbars(p);
  UpdateStockCountLabels(p);
  Piece(p, k).LaidFlag = c;
  m.CurrentMarkerPiece = k;
  placement::LoadPieceOutlineBuffer(p);
  s.CarryState = 1;
  s.FeedbackColour = view::MkPenColour(p, static_cast<int16_t>(c + 1));
  if (stepping) {
    command::AdvanceMarkerStep(p);
  } else {
    ShowStockHint102(p);
    placement::BeginUndoStep(p);
  }
}

std::string ListPicture(std::string_view list, int16_t n) {
  return "C:\\ProTamsu\\DazEdev\\Picture\\" + std::string(list) + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

void ImageRotMirClick(Program& p, int16_t item) {
  static constexpr int16_t kCodes[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17, 18, 20};
  platform::Beep();  // every click of the tool is heard
  if (item >= 0 && item <= 14) {
    int16_t code = kCodes[item];
    ActRtMr(p, code);
  } else if (item == 15) {
    HideTool(p);
  } else if (item == 16) {
    const bool pinned = p.steps.PanelPinned != 0;
    p.steps.PanelPinned = pinned ? 0 : 1;
    if (ui::Form* f = Main(p))
      if (ui::Control* pin = f->Find("ImageRotMir", 16))
        pin->picture = ListPicture("RotMirList", pinned ? kRotMirUnpinned : kRotMirPinned);
  }
}

void RtMrMouseDown(Program& p, const ui::MouseEvent& e) {
  if (e.button == ui::kRightButton) return;
  command::MarkerStepTable& s = p.steps;
  EraseFeedback(p);
  view::MkViewToWorld(p, e.x, e.y, s.MarkerPickPoint[0], s.MarkerPickPoint[1]);
  if (s.MarkerViewState >= 2) {
    command::MarkerViewCommand(p, -1);
    return;
  }
  if (std::hypot(e.x - kDialX, e.y - kDialY) < kDialRadius && s.CarryState == 1) {
    if (p.placing.DialRotation != 0) {
      int16_t code = 8;
      ActRtMr(p, code);
    }
    p.placing.DialRotation = p.placing.DialRotation != 0 ? 0 : 1;
    return;
  }
  // Anywhere else the tool is dragged (view command 5, from this offset).
  s.ViewOffsetX = s.MarkerPickPoint[0] - p.view.RotMirLeft;
  s.ViewOffsetY = s.MarkerPickPoint[1] - p.view.RotMirTop;
  command::MarkerViewCommand(p, 5);
}

void RtMrMouseMove(Program& p, const ui::MouseEvent& e) {
  command::MarkerStepTable& s = p.steps;
  float x = 0, y = 0;
  view::MkViewToWorld(p, e.x, e.y, x, y);
  s.MarkerPickPoint[0] = x, s.MarkerPickPoint[1] = y;
  ShowPoint(p, x, y);
  if (s.StepFeedbackShown != 0 && s.FeedbackX == x && s.FeedbackY == y) return;
  const int16_t k = p.pieces.CurrentMarkerPiece;
  // The cross over the dial, the four arrows where a press drags the tool.
  const bool dial = std::hypot(e.x - kDialX, e.y - kDialY) < kDialRadius;
  ShowCursor(p, "RtMr", dial ? kArrowCursor : kPanCursor);
  if (dial && p.placing.DialRotation != 0 &&
      p.shell.settings.FixDirection == 0 && s.CarryState == 1 && Valid(p, k)) {
    EraseFeedback(p);
    Piece(p, k).PieceAngle = DialAngle(e.x, e.y);
    placement::PlacePieceGeometry(p, k);
    RefreshMarkerToolbars(p);
    placement::LoadPieceOutlineBuffer(p);
  }
  MoveFeedback(p, x, y, 1);
  FocusRule(p);
}

void ReleaseAllPieces(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.MarkerPieceCount == 0) return;
  // Outside the automatic lay its rules, kind rules and range groups go
  // with the pieces, and the user is told: a lay after it no longer keeps
  // them.
  command::MarkerStepTable& s = p.steps;
  const std::string keyword = s.MarkerCommandKeyword;
  const bool releasing = keyword.rfind("Auto_", 0) != 0;
  const bool rulesGo = releasing && command::AutoLayRulesSet(p);
  if (releasing) {
    for (const char* release : {"Auto_ReleaseRt", "Auto_ReleaseCd", "Auto_ReleaseGp"}) {
      s.MarkerCommandKeyword = release;
      command::ExecuteMarkerCommand(p);
    }
  }
  command::CancelMarkerCommand(p);
  s.MarkerCommandKeyword = keyword;
  for (int16_t i = m.MarkerPieceCount; i > m.GarmentPieceCount && i <= m.MarkerPieceCount; i = static_cast<int16_t>(i - 2)) {
    m.CurrentMarkerPiece = i;
    placement::DeleteCopiedPiece(p);
  }
  for (int16_t i = 1; i <= m.MarkerPieceCount; ++i) {
    files::MarkerPiece& mp = Piece(p, i);
    if (mp.LaidFlag != 0) {
      m.CurrentMarkerPiece = i;
      placement::LoadPieceOutlineBuffer(p);
      placement::DeleteCopiedPiece(p);
    }
    mp.PosX = mp.PosY = mp.PieceAngle = 0;
    mp.MirrorFlags = 0;
    mp.FixAssortAngle = 0, mp.FixAssortFlags = 0;
    mp.LaidFlag = 0;
  }
  m.MarkerModified = 1;
  RefreshMarkerToolbars(p);
  int16_t all = 0;
  DrawStockPieces(p, all);
  UpdateStockCountLabels(p);
  placement::UpdateMarkerLength(p);
  view::ResetMarkerFrame(p);
  if (rulesGo) words::MarkerMessage(p, words::kMkMsgAutoRulesReleased);
}

}  // namespace marker::shell
