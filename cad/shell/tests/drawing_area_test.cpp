// The drawing area: the click zoom keeps the clicked point in its place, a
// middle drag slides the picture and recentres once at the edge of the
// scroll range, the right button opens the snap pop-up at the mouse inside
// the main window or the word picker at a typed step, the double click acts
// only in the element snaps, a left click uses up a typed point offset, and
// the smart snap's target shows in the cursor and the status bar.
#include "cad/shell/drawing_area.h"

#include <array>
#include <cmath>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/shell/message_toolbar.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct DrawingAreaTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
  }
  ui::Control& Cad() { return Main().Get("CadPict"); }
  // The drawing point of pixel (px, py) of CadPict.
  std::pair<float, float> At(float px, float py) const {
    return {static_cast<float>(canvas.ScaleLeft + px * canvas.ScaleWidth / canvas.Width()),
            static_cast<float>(canvas.ScaleTop + py * canvas.ScaleHeight / canvas.Height())};
  }
  void Mouse(ui::MouseAction a, int16_t button, float px, float py, int16_t shift = 0) {
    ui::UserMouse(t.ui, Cad(), a, button, shift, px, py);
  }
  // A command whose first step is of kind `kind`, then a typed value.
  void Define(int16_t kind) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Dat_Fake";
    r.StepCount = 2;
    r.StepKinds[0] = kind;
    r.StepPickModes[0] = "Snap Free";
    r.StepKinds[1] = command::kStepValue;
    command::StartCommand(p);
  }
  // The drawing area of four screens, laid out and scaled again.
  void FourScreens() {
    p.shell.layout.DrawAreaOption = 1;
    shell::ResizeMainWindow(p);
    ui::DeliverPending(t.ui);
  }
  static float Fraction(float v, float lo, float hi) { return (v - lo) / (hi - lo); }
};

TEST_F(DrawingAreaTest, ClickZoomKeepsTheClickedPointInItsPlace) {
  // onLastView: the click lands on the view the row before left, whose
  // centre is off the drawing's origin.
  const struct { int16_t mode; float px, py; float factor; bool onLastView = false; } kCases[] = {
      {1, 0, 0, 1.25f}, {1, 40, 30, 1.25f}, {-1, 10, 50, 0.8f}, {1, 50, 20, 1.25f, true},
  };
  for (const auto& c : kCases) {
    if (!c.onLastView) geomutil::SetDrawingScale(p);
    const store::ViewRect before = p.drawing.ViewWindow;
    p.shell.ZoomClickMode = c.mode;
    // Case 0 clicks the visible centre.
    float cx = 0, cy = 0;
    shell::VisibleCentre(p, cx, cy);
    float x = cx, y = cy;
    if (c.px != 0) std::tie(x, y) = At(c.px, c.py);
    shell::DrawingAreaMouseDown(p, ui::kLeftButton, 0, x, y);
    const store::ViewRect& after = p.drawing.ViewWindow;
    EXPECT_NEAR((before.XMax - before.XMin) / (after.XMax - after.XMin), c.factor, 1e-4) << c.mode;
    EXPECT_NEAR(Fraction(x, after.XMin, after.XMax), Fraction(x, before.XMin, before.XMax), 1e-4) << c.px;
    EXPECT_NEAR(Fraction(y, after.YMin, after.YMax), Fraction(y, before.YMin, before.YMax), 1e-4) << c.py;
    EXPECT_EQ(p.command.ViewState, 0);
  }
  // The zoom click picks nothing.
  Define(command::kStepPoint);
  shell::DrawingAreaMouseDown(p, ui::kLeftButton, 0, 1, 1);
  EXPECT_EQ(p.command.record.CurrentStep, 1);
}

TEST_F(DrawingAreaTest, AMiddleDragScrollsInsideTheRangeAndRecentresOncePastIt) {
  FourScreens();
  ui::Control& hs = Main().Get("CadPictHScroll");
  ui::Control& vs = Main().Get("CadPictVScroll");
  const int32_t h0 = hs.value, v0 = vs.value;
  ASSERT_GT(h0, 20);
  // The mouse at (sx, sy) of the visible area: the picture under it has slid
  // by the scroll values.
  auto screen = [&](ui::MouseAction a, float sx, float sy) {
    Mouse(a, ui::kMiddleButton, sx + static_cast<float>(hs.value), sy + static_cast<float>(vs.value));
  };
  const store::ViewRect view = p.drawing.ViewWindow;
  screen(ui::MouseAction::Down, 10, 10);
  EXPECT_EQ(p.command.DrawingCursorIndex, shell::kPanCursorImage);
  EXPECT_EQ(Cad().mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList09.png");

  screen(ui::MouseAction::Move, 17, 13);
  EXPECT_EQ(hs.value, h0 - 7);
  EXPECT_EQ(vs.value, v0 - 3);
  EXPECT_EQ(Cad().left, (p.shell.metrics.DrawAreaLeft - static_cast<float>(h0 - 7)) * 15);
  EXPECT_EQ(Cad().top, (p.shell.metrics.DrawAreaTop - static_cast<float>(v0 - 3)) * 15);
  screen(ui::MouseAction::Move, 17, 13);  // the grabbed point is under the mouse: nothing moves
  EXPECT_EQ(hs.value, h0 - 7);
  EXPECT_EQ(vs.value, v0 - 3);
  EXPECT_EQ(p.drawing.ViewWindow.XMin, view.XMin);  // nothing redrawn

  // Past the left end: the view is rebuilt once, round what shows moved by
  // the whole travel, so the grabbed point is under the mouse again and
  // stays the anchor.
  float cx = 0, cy = 0;
  shell::VisibleCentre(p, cx, cy);
  const float q = p.drawing.PickSize;
  const std::array<float, 2> grabbed = p.shell.PanStartPoint;
  const float x = At(17 + static_cast<float>(2 * h0 - 7), 0).first;
  screen(ui::MouseAction::Move, 17 + static_cast<float>(h0), 13);
  const store::ViewRect& w = p.drawing.ViewWindow;
  EXPECT_NEAR((w.XMin + w.XMax) / 2, cx - (x - grabbed[0]), q);
  EXPECT_NEAR((w.YMin + w.YMax) / 2, cy, q);
  EXPECT_NEAR(w.XMax - w.XMin, view.XMax - view.XMin, q);
  EXPECT_EQ(p.shell.PanStartPoint, grabbed);
  EXPECT_EQ(p.command.ViewState, 0);
  const store::ViewRect recentred = w;
  const int32_t h1 = hs.value;
  screen(ui::MouseAction::Move, 15 + static_cast<float>(h0), 13);
  EXPECT_NE(hs.value, h1);
  EXPECT_EQ(p.drawing.ViewWindow.XMin, recentred.XMin);  // only scrolled

  screen(ui::MouseAction::Up, 15, 13);
  EXPECT_NE(p.command.DrawingCursorIndex, shell::kPanCursorImage);
  EXPECT_EQ(Cad().mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList0" +
                                 std::to_string(p.command.DrawingCursorIndex) + ".png");
}

// A picture no larger than the visible area has nothing to slide: every
// move of the drag moves the view itself by the pointer's travel, and the
// picture keeps its place.
TEST_F(DrawingAreaTest, AMiddleDragOnOneScreenMovesTheViewWithThePointer) {
  p.shell.layout.DrawAreaOption = 0;
  shell::ResizeMainWindow(p);
  ui::DeliverPending(t.ui);
  const float left = Cad().left, top = Cad().top;
  const struct { float dx, dy; } kCases[] = {{-100, -100}, {60, 0}, {0, 45}, {-30, 80}};
  for (const auto& c : kCases) {
    const store::ViewRect view = p.drawing.ViewWindow;
    const auto [x0, y0] = At(200, 150);
    const auto [x1, y1] = At(200 + c.dx, 150 + c.dy);
    Mouse(ui::MouseAction::Down, ui::kMiddleButton, 200, 150);
    Mouse(ui::MouseAction::Move, ui::kMiddleButton, 200 + c.dx, 150 + c.dy);
    Mouse(ui::MouseAction::Up, ui::kMiddleButton, 200 + c.dx, 150 + c.dy);
    const store::ViewRect& w = p.drawing.ViewWindow;
    const float q = p.drawing.PickSize;
    EXPECT_NEAR(w.XMin, view.XMin - (x1 - x0), q) << c.dx;
    EXPECT_NEAR(w.YMax, view.YMax - (y1 - y0), q) << c.dy;
    EXPECT_NEAR(w.XMax - w.XMin, view.XMax - view.XMin, q);
    // The point grabbed is under the pointer again.
    EXPECT_NEAR(At(200 + c.dx, 150 + c.dy).first, x0, q) << c.dx;
    EXPECT_NEAR(At(200 + c.dx, 150 + c.dy).second, y0, q) << c.dy;
    EXPECT_EQ(Cad().left, left);
    EXPECT_EQ(Cad().top, top);
  }
}

TEST_F(DrawingAreaTest, TheRightButtonOpensTheSnapPopUpAtTheMouseInsideTheMainWindow) {
  ui::Register(t.ui, "SnapFrm", [](ui::Form& f) { f.borderStyle = ui::BorderStyle::FixedToolWindow; });
  FourScreens();
  ui::Form& main = Main();
  const auto [x, y] = At(30, 20);
  p.shell.CursorX = x, p.shell.CursorY = y;  // the last mouse move
  shell::DrawingAreaMouseDown(p, ui::kRightButton, 0, x, y);
  ui::Form* snap = ui::FindForm(t.ui, "SnapFrm");
  ASSERT_TRUE(snap && snap->visible);
  const auto& m = p.shell.metrics;
  const float h = static_cast<float>(main.Get("CadPictHScroll").value);
  const float v = static_cast<float>(main.Get("CadPictVScroll").value);
  const float q = p.drawing.PickSize;
  const store::ViewRect& w = p.drawing.ViewWindow;
  EXPECT_FLOAT_EQ(snap->left, main.left + (x - w.XMin) / q * 15 + m.DrawAreaLeftOffset - h * 15 - 1080);
  EXPECT_FLOAT_EQ(snap->top, main.top + (w.YMax - y) / q * 15 + m.DrawAreaTopOffset - v * 15 - 825);
  EXPECT_EQ(snap->width, 4800);  // the size its design gives
  EXPECT_EQ(snap->height, 3600);
  EXPECT_TRUE(snap->topmost);
  ui::Unload(t.ui, *snap);

  // At a typed step the word picker of the code names opens instead; while
  // a view command runs nothing opens.
  Define(command::kStepValue);
  shell::DrawingAreaMouseDown(p, ui::kRightButton, 0, x, y);
  EXPECT_EQ(ui::FindForm(t.ui, "SnapFrm"), nullptr);
  ui::Form* picker = ui::FindForm(t.ui, "SzWdFrm");
  ASSERT_TRUE(picker && picker->visible);
  EXPECT_EQ(p.shell.WordPickerKind, 0);
  ui::Unload(t.ui, *picker);
  command::ClearCommand(p);
  p.command.ViewState = 2;
  shell::DrawingAreaMouseDown(p, ui::kRightButton, 0, x, y);
  EXPECT_EQ(ui::FindForm(t.ui, "SnapFrm"), nullptr);
  p.command.ViewState = 0;
  EXPECT_EQ(p.shell.PickShift, 0);
  shell::DrawingAreaMouseDown(p, ui::kRightButton, 5, x, y);
  EXPECT_EQ(p.shell.PickShift, 5);
}

TEST_F(DrawingAreaTest, TheDoubleClickActsOnlyInTheElementSnaps) {
  const struct { int16_t snap; bool cancels; } kCases[] = {{0, false}, {1, false}, {10, false}, {2, true}, {9, true}};
  for (const auto& c : kCases) {
    Define(command::kStepPoint);
    p.viewScale.SnapMode = c.snap;
    // Layer 7 keeps a journal but there is no size table: the history
    // needs one, so only the cancel happens.
    shell::DrawingAreaDblClick(p);
    EXPECT_EQ(p.command.record.StepCount == 0, c.cancels) << c.snap;
    EXPECT_EQ(ui::FindForm(t.ui, "UndoFrm"), nullptr) << c.snap;
  }
}

TEST_F(DrawingAreaTest, ALeftClickUsesUpTheTypedPointOffset) {
  shell::ClickMessToolbarButton(p, shell::kViewPickOffset);
  p.shell.PickOffsetActive = 1;
  p.shell.PickOffsetX = 2, p.shell.PickOffsetY = -1;
  Define(command::kStepPoint);
  const auto [x, y] = At(20, 20);
  shell::DrawingAreaMouseDown(p, ui::kLeftButton, 0, x, y);
  EXPECT_EQ(p.command.input.StepX[0], x + 2);  // the offset went into the pick first
  EXPECT_EQ(p.shell.PickOffsetActive, 0);
  EXPECT_EQ(p.shell.PickOffsetX, 0);
  ui::Control& info = Main().Get("InfoMess");
  EXPECT_EQ(info.Panel(1).text, " 0");
  EXPECT_EQ(info.Panel(2).text, " 0");
}

TEST_F(DrawingAreaTest, AMoveToTheRubberBandPointOnlyShowsThePosition) {
  Define(command::kStepPoint);
  Mouse(ui::MouseAction::Move, 0, 30, 20);
  const auto band = p.command.rubber.RubberBandPoint;
  Main().Get("XYMess").Panel(1).text.clear();
  p.command.rubber.RubberBandShown = 0;  // a redraw would set it again
  Mouse(ui::MouseAction::Move, 0, 30, 20);
  EXPECT_FALSE(Main().Get("XYMess").Panel(1).text.empty());
  EXPECT_EQ(p.command.rubber.RubberBandShown, 0);
  EXPECT_EQ(p.command.rubber.RubberBandPoint, band);
}

TEST_F(DrawingAreaTest, TheSmartSnapShowsItsTargetInTheCursorAndInInfoMess) {
  p.store.NumberingLayer = p.layers.CurrentLayer;
  const auto [x, y] = At(30, 20);
  store::AddPoint(p, store::ElemPoint, x, y, 0, 0);
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 6);  // the smart snap, with its pick-kind words
  ASSERT_EQ(p.viewScale.SnapMode, 9);
  Define(command::kStepPoint);
  Mouse(ui::MouseAction::Move, 0, 31, 21);
  EXPECT_NE(p.command.input.StepPickElement[0], 0);
  EXPECT_EQ(p.command.SnapCursorShown, shell::kSnapTargetCursorImage);
  EXPECT_EQ(Cad().mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList12.png");
  EXPECT_FALSE(p.shell.InfoPanels[0].empty());
  EXPECT_EQ(Main().Get("InfoMess").Panel(1).text, p.shell.InfoPanels[0]);
  // Away from it the drawing cursor comes back.
  Mouse(ui::MouseAction::Move, 0, 60, 60);
  EXPECT_EQ(p.command.SnapCursorShown, 0);
  EXPECT_NE(Cad().mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList12.png");
}

// The zoom click rebuilds the view round the click; the current step's
// entry operation then shows its preview on the new view once, at the last
// step a command can have as at the first, in a command of one step as of
// many: one the view's own end runs again (94) as one it leaves alone
// (-27). With no command's steps left, none runs.
TEST_F(DrawingAreaTest, TheClickZoomRunsTheStepsEntryOperationOnce) {
  static int runs = 0;
  const struct {
    int16_t count, step;
    int runs;
  } kCases[] = {{command::kMaxSteps, 1, 1}, {command::kMaxSteps, command::kMaxSteps, 1}, {1, 1, 1}, {0, 1, 0}};
  for (const int16_t op : {int16_t{94}, int16_t{-27}}) {
    ASSERT_TRUE(command::RegisterStepOperation(p, op, [](Program&, int16_t) { ++runs; }));
    for (const auto& c : kCases) {
      Define(command::kStepPoint);
      auto& r = p.command.record;
      r.StepCount = c.count;
      r.CurrentStep = c.step;
      r.StepOps[static_cast<size_t>(c.step - 1)] = op;
      runs = 0;
      p.shell.ZoomClickMode = 1;
      const auto [x, y] = At(20, 20);
      shell::DrawingAreaMouseDown(p, ui::kLeftButton, 0, x, y);
      EXPECT_EQ(runs, c.runs) << op << " at step " << c.step << " of " << c.count;
    }
  }
}

TEST_F(DrawingAreaTest, WithoutThePopUpsDesignTheRightButtonSaysItIsNotBuilt) {
  t.ui.designs.erase("SnapFrm");
  t.windows.ExpectMessage(ui::kAnswerOk, "shell::SnapFrm");
  shell::DrawingAreaMouseDown(p, ui::kRightButton, 0, 0, 0);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_EQ(ui::FindForm(t.ui, "SnapFrm"), nullptr);
}

// A picture of a single column still maps the pointer to the drawing.
TEST_F(DrawingAreaTest, APictureOnePixelWideStillTakesAClick) {
  ASSERT_TRUE(canvas.Resize(1, 64));
  Define(command::kStepPoint);
  Mouse(ui::MouseAction::Down, ui::kLeftButton, 0, 20);
  EXPECT_EQ(p.command.record.CurrentStep, 2);
}

// Four screens: the centre of what shows moves with each scroll bar over
// the whole of its range, a range of one pixel included.
TEST_F(DrawingAreaTest, TheVisibleCentreFollowsTheScrollBarsToTheirEnds) {
  FourScreens();
  ui::Control& hs = Main().Get("CadPictHScroll");
  ui::Control& vs = Main().Get("CadPictVScroll");
  // fx: the centre's fraction of the width from the left; fy: of the
  // height from the bottom.
  const struct { int32_t h, hMax, v, vMax; float fx, fy; } kCases[] = {
      {0, 0, 0, 0, 0.25f, 0.75f},    {0, 1, 1, 1, 0.25f, 0.25f},       {1, 1, 0, 1, 0.75f, 0.75f},
      {20, 40, 10, 40, 0.5f, 0.625f}, {40, 40, 40, 40, 0.75f, 0.25f},
  };
  const store::ViewRect& w = p.drawing.ViewWindow;
  for (const auto& c : kCases) {
    hs.max = c.hMax, hs.value = c.h;
    vs.max = c.vMax, vs.value = c.v;
    float cx = 0, cy = 0;
    shell::VisibleCentre(p, cx, cy);
    EXPECT_NEAR(Fraction(cx, w.XMin, w.XMax), c.fx, 1e-5) << c.h << "/" << c.hMax;
    EXPECT_NEAR(Fraction(cy, w.YMin, w.YMax), c.fy, 1e-5) << c.v << "/" << c.vMax;
  }
}

// A character typed in the drawing area at a step that takes a typed entry
// begins the command line's entry, which takes the focus; what the line
// held from before goes. Any other character stays the drawing area's and
// the line keeps its text.
TEST_F(DrawingAreaTest, ACharacterTypedInTheDrawingBeginsTheCommandLinesEntry) {
  enum State { kPointStep, kNoStep, kFormulaLine, kViewFactor, kShortcutMode };
  const struct { State state; int16_t ascii; bool forwarded; } kCases[] = {
      {kPointStep, '7', true},   {kPointStep, ' ', true},    {kPointStep, 13, false},  {kPointStep, 0, false},
      {kPointStep, 127, false},  {kNoStep, '7', false},      {kFormulaLine, 'a', true}, {kViewFactor, '2', true},
      {kShortcutMode, '7', false},
  };
  ui::Control& kbd = Main().Get("Kbd");
  for (const auto& c : kCases) {
    command::ClearCommand(p);
    if (c.state == kPointStep || c.state == kShortcutMode) Define(command::kStepPoint);
    p.shell.FormulaKeyInMode = c.state == kFormulaLine ? 1 : 0;
    p.command.ViewState = c.state == kViewFactor ? 1 : 0;
    p.shell.SwiftKeyMode = c.state == kShortcutMode ? -1 : 0;
    ui::SetFocus(t.ui, Cad());
    ui::DeliverPending(t.ui);
    kbd.text = "9";  // left from an earlier entry
    const int16_t left = ui::UserKeyPress(t.ui, Cad(), c.ascii);
    const std::string what = std::to_string(c.state) + " " + std::to_string(c.ascii);
    EXPECT_EQ(left, c.forwarded ? 0 : c.ascii) << what;
    EXPECT_EQ(kbd.text, c.forwarded ? std::string(1, static_cast<char>(c.ascii)) : "9") << what;
    EXPECT_EQ(t.ui.focus == &kbd, c.forwarded) << what;
  }
  // A key that follows before the focus has moved goes on the same entry.
  p.shell.SwiftKeyMode = 0;
  Define(command::kStepPoint);
  ui::SetFocus(t.ui, Cad());
  ui::DeliverPending(t.ui);
  for (const char ch : {'1', '2'}) ui::UserKeyPress(t.ui, Cad(), ch);
  EXPECT_EQ(kbd.text, "12");
}

// In an element snap the double click opens the command and formula lists
// on the history, where there is one: a journaled layer, a current size
// and no replay running. Elsewhere it only cancels.
TEST_F(DrawingAreaTest, TheDoubleClickOpensTheListsWhereThereIsAHistory) {
  auto& s = p.sizeTable;
  s.SizeCount = 1;
  s.SizeNames = {"M"};
  s.CurrentSize = s.BaseSize = 1;
  const struct { int16_t layer, busy; bool opens; } kCases[] = {
      {7, command::kBusyNone, true}, {6, command::kBusyNone, false}, {7, command::kBusyReplay, false}};
  for (const auto& c : kCases) {
    for (const char* list : {"UndoFrm", "FormulaFrm"})
      if (ui::Form* f = ui::FindForm(t.ui, list)) ui::Unload(t.ui, *f);
    ASSERT_EQ(p.shell.UndoWindowOpen, 0);
    Define(command::kStepPoint);
    p.viewScale.SnapMode = 9;
    p.command.MacroLayer = c.layer;
    p.command.BusyMode = c.busy;
    shell::DrawingAreaDblClick(p);
    for (const char* list : {"UndoFrm", "FormulaFrm"}) {
      const ui::Form* f = ui::FindForm(t.ui, list);
      EXPECT_EQ(f && f->visible, c.opens) << list << " " << c.layer << " " << c.busy;
    }
    p.command.BusyMode = command::kBusyNone;
  }
}


}  // namespace
}  // namespace shelltest
