// The view commands: zoom window, typed and fixed factors, fit, the view
// ring, and the interrupted command coming back with its steps, its prompts
// and its journal unchanged.
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/command/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/view_scale.h"
#include "cad/shell/snapshots.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using namespace tamsu::command;
using protamsu::testing::CommandDriver;

constexpr int16_t kMsgBadFactor = 21, kMsgZoomTooLarge = 22, kMsgBadExpression = 23;

struct ViewTest : protamsu::testing::ProgramFixture {
  CommandDriver run{p};
  ui::Control* kbd = nullptr;
  ui::Control* hscroll = nullptr;

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eTamsu.Mnu", menu / "eTamsu.Mnu");
    ui::Register(t.ui, std::string(tamsu::geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
      f.Add(ui::Kind::Toolbar, "ParaToolbar").buttons.resize(45);
      f.Add(ui::Kind::HScrollBar, "CadPictHScroll").width = 600 * ui::kTwipsPerPixel;
      f.Add(ui::Kind::VScrollBar, "CadPictVScroll").height = 300 * ui::kTwipsPerPixel;
    });
    ui::Form& main = ui::Load(t.ui, tamsu::geomutil::kMainWindow);
    kbd = &main.Get("Kbd");
    hscroll = &main.Get("CadPictHScroll");
    canvas.Resize(800, 400);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::command::SelectLayer(p, 8, 0);
    tamsu::geomutil::SetDrawingScale(p);  // home view x -400..400, y -200..200
    RegisterExecutor(p, ExecutorId::RunDartCommand, [](tamsu::Program& q) { q.command.record.CommandDone = 1; });
  }

  // A two-point command standing at its second step.
  void PointCommandAtStepTwo() {
    run.Define("Dat_Test", {{kStepPoint, "Snap Free"}, {kStepPoint, "Snap Free"}});
    p.command.record.StepPrompts[0] = "first point";
    p.command.record.StepPrompts[1] = "second point";
    run.Click(1, 1);
    ASSERT_EQ(p.command.record.CurrentStep, 2);
  }
  void ExpectCommandBack() {
    const auto& r = p.command.record;
    EXPECT_EQ(r.StepCount, 2);
    EXPECT_EQ(r.CurrentStep, 2);
    EXPECT_EQ(r.StepPrompts[0], "first point");
    EXPECT_EQ(r.StepPrompts[1], "second point");
    EXPECT_EQ(p.command.display.StatusPrompt, "2' second point");
    EXPECT_EQ(p.command.ViewState, 0);
    EXPECT_EQ(p.command.savedView.CurrentStep, 0);
  }
  tamsu::store::ViewRect& View() { return p.drawing.ViewWindow; }
  std::string ZoomText() { return tamsu::geomutil::MainWindowControl(p, "XYMess")->panels[1].text; }
};

void ExpectView(const tamsu::store::ViewRect& w, float x1, float x2, float y1, float y2) {
  EXPECT_FLOAT_EQ(w.XMin, x1);
  EXPECT_FLOAT_EQ(w.XMax, x2);
  EXPECT_FLOAT_EQ(w.YMin, y1);
  EXPECT_FLOAT_EQ(w.YMax, y2);
}

TEST_F(ViewTest, AZoomWindowInTheMiddleOfACommandLeavesItAtItsStep) {
  PointCommandAtStepTwo();
  RunViewCommand(p, 1);
  EXPECT_EQ(p.command.ViewState, 3);
  EXPECT_EQ(p.command.display.StatusPrompt, "1' Zoom window: pick the first corner");
  run.Click(10, 10);
  EXPECT_EQ(p.command.display.StatusPrompt, "2' Zoom window: pick the opposite corner");
  run.Click(30, 20);
  ExpectView(View(), 10, 30, 10, 20);
  EXPECT_EQ(p.viewScale.CurrentZoom, 40);
  EXPECT_EQ(ZoomText(), "40");
  EXPECT_FLOAT_EQ(p.drawing.PickSize, 10.0f / 400);
  EXPECT_FLOAT_EQ(p.geomutil.UnitsPerPixel, 10.0f / 400);
  EXPECT_FLOAT_EQ(static_cast<float>(canvas.ScaleLeft), 10);
  EXPECT_FLOAT_EQ(static_cast<float>(canvas.ScaleTop), 20);
  // The picture spans the view and one pixel more, y running down.
  EXPECT_FLOAT_EQ(static_cast<float>(canvas.ScaleWidth), 20 + 10.0f / 400);
  EXPECT_FLOAT_EQ(static_cast<float>(canvas.ScaleHeight), -10 - 10.0f / 400);
  ExpectCommandBack();

  // The command finishes and journals as it does without the zoom.
  run.Click(5, 6);
  const std::vector<std::string> zoomed = run.Journal();
  ASSERT_GE(zoomed.size(), 3u);
  run.Define("Dat_Test", {{kStepPoint, "Snap Free"}, {kStepPoint, "Snap Free"}});
  run.Click(1, 1);
  run.Click(5, 6);
  const std::vector<std::string> plain = run.Journal();
  ASSERT_EQ(plain.size(), zoomed.size() + 3);
  EXPECT_EQ(std::vector<std::string>(zoomed.end() - 2, zoomed.end()),
            std::vector<std::string>(plain.end() - 2, plain.end()));  // the picks; the record line counts commands
  EXPECT_EQ(zoomed.end()[-3], "0,\"Dat_Test\",2,0,1");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ViewTest, ZoomWindowCornersOrderAndDrawingAreaOption) {
  // Drawn backwards with option 0 the window is the same.
  RunViewCommand(p, 1);
  run.Click(30, 20);
  run.Click(10, 10);
  ExpectView(View(), 10, 30, 10, 20);

  // Drawn backwards with option 1 it zooms out about the current view.
  RunViewCommand(p, 0);
  p.shell.layout.DrawAreaOption = 1;
  RunViewCommand(p, 1);
  run.Click(30, 20);
  run.Click(10, 10);
  ExpectView(View(), -795, 795, -397.5f, 397.5f);
  EXPECT_EQ(hscroll->value, 300);  // the scroll bars back in the middle

  // Forwards with option 1 the window is the visible middle of the picture.
  RunViewCommand(p, 0);
  RunViewCommand(p, 1);
  run.Click(10, 10);
  run.Click(30, 20);
  ExpectView(View(), 0, 40, 5, 25);

  // Off the picture's aspect (2:1) the window grows across its short side.
  p.shell.layout.DrawAreaOption = 0;
  const struct {
    float x1, y1, x2, y2;
    tamsu::store::ViewRect view;
  } kShapes[] = {{0, 0, 40, 2, {0, 40, -9, 11}}, {0, 0, 2, 40, {-39, 41, 0, 40}}};
  for (const auto& c : kShapes) {
    RunViewCommand(p, 0);
    RunViewCommand(p, 1);
    run.Click(c.x1, c.y1);
    run.Click(c.x2, c.y2);
    ExpectView(View(), c.view.XMin, c.view.XMax, c.view.YMin, c.view.YMax);
  }

  // A window without width or height changes nothing.
  p.shell.layout.DrawAreaOption = 0;
  RunViewCommand(p, 0);
  RunViewCommand(p, 1);
  run.Click(10, 10);
  run.Click(10, 20);
  ExpectView(View(), -400, 400, -200, 200);
  EXPECT_EQ(p.command.ViewState, 0);

  // Narrower than the home view's 1/512: held at zoom 512.
  RunViewCommand(p, 1);
  run.Click(0, 0);
  run.Click(0.5f, 0.25f);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgZoomTooLarge});
  EXPECT_EQ(p.viewScale.CurrentZoom, 512);
  // The home view's 1/512 about the window's middle (0.25, 0.125).
  ExpectView(View(), 0.25f - 800.0f / 512 / 2, 0.25f + 800.0f / 512 / 2, 0.125f - 400.0f / 512 / 2,
             0.125f + 400.0f / 512 / 2);
}

TEST_F(ViewTest, TypedZoomFactors) {
  const struct {
    const char* typed;
    std::vector<int16_t> messages;
    float zoom;  // after the centre pick; 0 when refused
  } kCases[] = {
      {"4", {kMsgZoomTooLarge}, 400},
      {"10", {kMsgZoomTooLarge}, 512},
      {"2", {}, 200},
      {"0", {kMsgBadFactor}, 0},
      {"-3", {kMsgBadFactor}, 0},
      {"", {kMsgBadFactor}, 0},
      {"2+", {kMsgBadExpression, kMsgBadFactor}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    PointCommandAtStepTwo();
    View() = {-4, 4, -2, 2};
    p.viewScale.CurrentZoom = 100;
    RunViewCommand(p, 2);
    EXPECT_EQ(p.command.ViewState, 1);
    EXPECT_EQ(p.command.display.StatusPrompt, "1' Type the zoom factor");
    run.Type(c.typed);
    EXPECT_EQ(kbd->text, "");
    EXPECT_EQ(messages, c.messages);
    if (c.zoom == 0) {
      ExpectCommandBack();
      ExpectView(View(), -4, 4, -2, 2);
      continue;
    }
    EXPECT_EQ(p.command.display.StatusPrompt, "2' Pick the centre of the new view");
    run.Click(1, 1);
    EXPECT_FLOAT_EQ(p.viewScale.CurrentZoom, c.zoom);
    EXPECT_FLOAT_EQ((View().XMin + View().XMax) / 2, 1);
    ExpectCommandBack();
  }
  // While the centre is awaited a typed line is no centre: the zoom waits on.
  PointCommandAtStepTwo();
  View() = {-4, 4, -2, 2};
  RunViewCommand(p, 2);
  run.Type("2");
  ASSERT_EQ(p.command.display.StatusPrompt, "2' Pick the centre of the new view");
  run.Type("3");
  EXPECT_EQ(p.command.display.StatusPrompt, "2' Pick the centre of the new view");
  ExpectView(View(), -4, 4, -2, 2);
}

TEST_F(ViewTest, FixedFactorsLifeSizeAndTheRing) {
  RunViewCommand(p, 9);  // the ring not started: the home view
  ExpectView(View(), -400, 400, -200, 200);
  EXPECT_EQ(p.command.ViewState, 0);

  // Six zooms in by 2 fill the ring; stepping back six times comes round.
  for (int k = 0; k < 7; ++k) {
    RunViewCommand(p, 3);
    EXPECT_EQ(p.command.display.StatusPrompt, "1' Pick the centre of the new view");
    run.Click(0, 0);
  }
  EXPECT_EQ(p.viewScale.CurrentZoom, 128);
  const tamsu::store::ViewRect last = View();
  RunViewCommand(p, 9);
  EXPECT_EQ(p.viewScale.CurrentZoom, 64);
  for (int k = 0; k < 5; ++k) RunViewCommand(p, 9);
  ExpectView(View(), last.XMin, last.XMax, last.YMin, last.YMax);
  RunViewCommand(p, 9);
  EXPECT_EQ(p.viewScale.CurrentZoom, 64);
  RunViewCommand(p, 10);  // on from the ring's last entry: round to its first
  ExpectView(View(), last.XMin, last.XMax, last.YMin, last.YMax);
  RunViewCommand(p, 10);
  EXPECT_EQ(p.viewScale.CurrentZoom, 4);  // the oldest entry kept, the second zoom

  RunViewCommand(p, 4);
  run.Click(0, 0);
  EXPECT_EQ(p.viewScale.CurrentZoom, 2);

  // Life size: the zoom after the centre pick is the life-size zoom.
  p.shell.layout.LifeSizeOption = 1;
  p.viewScale.LifeSizeRatio = 3;
  RunViewCommand(p, 2);
  EXPECT_EQ(p.command.ViewState, 2);
  run.Click(0, 0);
  EXPECT_FLOAT_EQ(p.viewScale.CurrentZoom, 3);
  // Without a life-size ratio the factor is typed.
  p.viewScale.LifeSizeRatio = 0;
  RunViewCommand(p, 2);
  EXPECT_EQ(p.command.ViewState, 1);
  EXPECT_EQ(p.command.display.StatusPrompt, "1' Type the zoom factor");
  RunViewCommand(p, 5);

  // Fit on an empty layer is the home view.
  RunViewCommand(p, 8);
  ExpectView(View(), -400, 400, -200, 200);
  EXPECT_EQ(p.viewScale.CurrentZoom, 1);
}

TEST_F(ViewTest, FitTakesTheObjectsOfTheLayers) {
  // An object header keeps its x range, the element after it its y range.
  auto& s = p.store;
  auto& L = p.layers;
  constexpr int16_t h = 10, n = 11, end = 12;
  s.ElemX[h] = -1000, s.ElemY[h] = 200;
  s.ElemNext[h] = n;
  s.ElemX[n] = -50, s.ElemY[n] = 900;
  s.ElemAttr[h] = end;
  L.LayerObjectFirst[L.CurrentLayer] = h;
  L.LayerObjectLast[L.CurrentLayer] = h;
  const struct {
    int16_t option;
    tamsu::store::ViewRect view;
  } kCases[] = {
      // x -1000..400 (the home view only grows), y -200..900; the aspect widens x by 800.
      {0, {-1400, 800, -200, 900}},
      // The picture twice the area: the home view's middle half (x -200..200,
      // y -100..100) grows to x -1000..200, y -100..900, which becomes the
      // middle half of the picture, widened to the aspect.
      {1, {-2400, 1600, -600, 1400}},
      // Three times: the middle third, x -133..133, y -67..67, to x
      // -1000..200, y -67..900, as the middle third.
      {2, {-3300, 2500, -1000 - 100.0f / 3, 1800 + 200.0f / 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.option);
    p.shell.layout.DrawAreaOption = c.option;
    RunViewCommand(p, 8);
    EXPECT_NEAR(View().XMin, c.view.XMin, 0.01);
    EXPECT_NEAR(View().XMax, c.view.XMax, 0.01);
    EXPECT_NEAR(View().YMin, c.view.YMin, 0.01);
    EXPECT_NEAR(View().YMax, c.view.YMax, 0.01);
    EXPECT_EQ(p.command.ViewState, 0);
  }
}

TEST_F(ViewTest, ViewOperationsNeverLeaveSavedStepsBehind) {
  const struct {
    const char* name;
    std::vector<int16_t> after;  // view codes after a zoom window was started
    int16_t stateBefore;         // set before the last code, as the digitizer does; 0 none
  } kCases[] = {
      {"home", {0}, 0},
      {"fit", {8}, 0},
      {"previous", {9}, 0},
      {"next", {10}, 0},
      {"other code", {5}, 0},
      {"end code", {-1}, 0},
      {"crossing end", {109}, 0},
      {"a new zoom, then its pick", {3, 6}, 0},
      {"a new zoom window, ended", {1, 7}, 0},
      {"digitizer centre on nothing", {6}, 6},
      {"digitizer half", {6}, 7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PointCommandAtStepTwo();
    RunViewCommand(p, 1);
    run.Click(10, 10);
    for (size_t k = 0; k < c.after.size(); ++k) {
      if (k + 1 == c.after.size() && c.stateBefore != 0) p.command.ViewState = c.stateBefore;
      RunViewCommand(p, c.after[k]);
    }
    ExpectCommandBack();
  }

  // With no command running and the record at step 0, as a grading replay
  // leaves it, the zoom window's steps go with it.
  ClearCommand(p);
  p.command.record.CurrentStep = 0;
  RunViewCommand(p, 1);
  run.Click(10, 10);
  run.Click(30, 20);
  ExpectView(View(), 10, 30, 10, 20);
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.command.record.StepPrompts[0], "");
  EXPECT_EQ(p.command.savedView.CurrentStep, 0);

  // The digitizer's halving keeps the view's middle.
  View() = {-4, 4, -2, 2};
  p.command.ViewState = 7;
  RunViewCommand(p, 6);
  ExpectView(View(), -2, 2, -1, 1);

  // Clearing the command drops the saved steps: nothing comes back later.
  PointCommandAtStepTwo();
  RunViewCommand(p, 1);
  ClearCommand(p);
  EXPECT_EQ(p.command.savedView.CurrentStep, 0);
  RunViewCommand(p, 5);
  EXPECT_EQ(p.command.record.StepCount, 0);

  // Code 6 with nothing waiting does nothing.
  const tamsu::store::ViewRect before = View();
  RunViewCommand(p, 6);
  ExpectView(View(), before.XMin, before.XMax, before.YMin, before.YMax);
}

// A command cleared while a zoom window waits is cleared whole, not only in
// the two steps the zoom borrowed: its later prompts and checks do not stay
// for the next command, which has fewer steps and gets its third prompt
// only from an answer, and its cursor guide comes back.
TEST_F(ViewTest, ClearingACommandWhileAZoomWindowWaitsClearsAllOfItsSteps) {
  const auto threeSteps = [&] {  // as a palette defines it: the prompts of steps 1 and 2
    ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Dat_Three";
    r.StepCount = 3;
    for (size_t i = 0; i < 3; ++i) r.StepKinds[i] = kStepPoint;
    r.StepPrompts[0] = "centre", r.StepPrompts[1] = "side";
    StartCommand(p);
    return p.command.display.PromptItems[2];
  };
  const std::string onItsOwn = threeSteps();
  ClearCommand(p);
  run.Define("Dat_Four", {{kStepPoint, "Snap Free", "", 0, "first"}, {kStepPoint, "Snap Free", "", 0, "second"},
                          {kStepPoint, "Snap Free", "Not Same Prev. 1Pt", 0, "third"},
                          {kStepPoint, "Snap Free", "", 0, "fourth"}});
  run.Click(1, 1);
  run.Click(2, 2);
  ASSERT_EQ(p.command.record.CurrentStep, 3);
  p.shell.layout.CursorShape = 3;
  RunViewCommand(p, 1);
  ClearCommand(p);
  const auto& r = p.command.record;
  EXPECT_EQ(r.StepCount, 0);
  EXPECT_EQ(p.shell.layout.CursorShape, 3);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.StepPrompts[i], "") << i + 1;
    EXPECT_EQ(r.StepChecks[i], "") << i + 1;
    EXPECT_EQ(r.StepKinds[i], 0) << i + 1;
  }
  EXPECT_EQ(threeSteps(), onItsOwn);
}

TEST_F(ViewTest, TheCursorGuideIsOffWhileAZoomWindowRuns) {
  PointCommandAtStepTwo();
  p.shell.layout.CursorShape = 3;
  RunViewCommand(p, 1);
  EXPECT_EQ(p.shell.layout.CursorShape, 0);
  RunViewCommand(p, 5);
  EXPECT_EQ(p.shell.layout.CursorShape, 3);
  ExpectCommandBack();
}

// A zoom window gives the command its step back: the step's entry operation
// shows its preview again on the new view, unless it opens something a view
// change must not open a second time (the set-ups -20 to -35, the
// connection's and the chain's proposals -127 and -128).
TEST_F(ViewTest, AZoomWindowRunsTheStepsEntryOperationAgainUnlessItOpensSomething) {
  static int runs = 0;
  const struct {
    int16_t op;
    int runs;
  } kCases[] = {{94, 1},  {-12, 1}, {-20, 0},  {-27, 0},  {-35, 0},  {-36, 1},
                {-98, 1}, {-127, 0}, {-128, 0}, {-201, 1}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(RegisterStepOperation(p, c.op, [](tamsu::Program&, int16_t) { ++runs; }));
    PointCommandAtStepTwo();
    p.command.record.StepOps[1] = c.op;
    runs = 0;
    RunViewCommand(p, 1);
    run.Click(10, 10);
    run.Click(30, 20);
    ExpectView(View(), 10, 30, 10, 20);
    EXPECT_EQ(runs, c.runs) << c.op;
  }
}

// After the zoom window the keys go back to where the step takes them: the
// keyboard line for a step that takes a typed value.
TEST_F(ViewTest, AZoomWindowGivesTheKeysBackToATypedStep) {
  p.shell.AutoFocus = 1;
  ui::Show(t.ui, *kbd->form);
  PointCommandAtStepTwo();
  p.command.record.StepKinds[1] = kStepValue;
  RunViewCommand(p, 1);
  run.Click(10, 10);
  run.Click(30, 20);
  EXPECT_EQ(t.ui.focus, kbd);
}

// The pixels of the rectangle of the drawing area from pixel (sx, sy), w x h.
std::vector<uint32_t> Pixels(const platform::ui::RasterView& r, int sx, int sy, int w, int h) {
  std::vector<uint32_t> v;
  for (int y = sy; y < sy + h; ++y)
    for (int x = sx; x < sx + w; ++x) v.push_back(r.pixels[static_cast<size_t>(y) * static_cast<size_t>(r.stride) + static_cast<size_t>(x)] & 0xFFFFFF);
  return v;
}

TEST_F(ViewTest, ZoomWindowsFromTheKeyboardToolbarFillSixPictureCopies) {
  tamsu::shell::RegisterSnapshotWindows(p);
  p.files.GraphFileName = "C:\\Work\\Coat.Gph";
  p.shell.PictureListSource = 4;
  PointCommandAtStepTwo();
  canvas.Line(-20, 5, 30, 15, 0x0000FF);
  const std::vector<uint32_t> original = Pixels(canvas.View(), 380, 180, 60, 30);  // x -20..40, y -10..20
  ASSERT_NE(std::count(original.begin(), original.end(), original.front()), static_cast<long>(original.size()));
  const auto copyWindow = [&](int k) { return ui::FindForm(t.ui, "CpyPictFrm" + std::to_string(k)); };
  const auto copy = [&] {
    RunViewCommand(p, 1);
    run.Click(-20, -10);
    run.Click(40, 20);
  };
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    copy();
    EXPECT_EQ(p.command.CopyPictureSlots[static_cast<size_t>(k)], 1);
    ui::Form* f = copyWindow(k);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->visible);
    EXPECT_TRUE(f->topmost);
    EXPECT_EQ(f->borderStyle, ui::BorderStyle::FixedSingle);  // a copy is not resized
    EXPECT_EQ(f->caption, "Coat.Gph");
    const ui::RasterView* r = f->Get("CpyPictBox").raster;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 60);
    EXPECT_EQ(r->height, 30);
    EXPECT_EQ(Pixels(*r, 0, 0, 60, 30), original);
    ExpectView(View(), -400, 400, -200, 200);  // no zoom
    ExpectCommandBack();
  }
  // The seventh zooms; the copies keep their pixels through the redraw.
  copy();
  EXPECT_NEAR(p.viewScale.CurrentZoom, 800.0f / 60, 0.01);
  EXPECT_EQ(copyWindow(7), nullptr);
  EXPECT_EQ(Pixels(*copyWindow(1)->Get("CpyPictBox").raster, 0, 0, 60, 30), original);

  // Closing window 3 frees slot 3 for the next copy; a rectangle without
  // area takes no slot.
  ASSERT_TRUE(ui::Unload(t.ui, *copyWindow(3)));
  EXPECT_EQ(p.command.CopyPictureSlots[3], 0);
  RunViewCommand(p, 1);
  run.Click(0, 0);
  run.Click(0, 10);
  EXPECT_EQ(p.command.CopyPictureSlots[3], 0);
  copy();
  EXPECT_EQ(p.command.CopyPictureSlots[3], 1);
  ASSERT_NE(copyWindow(3), nullptr);
  ExpectCommandBack();

  // From the parameter toolbar a zoom window always zooms.
  ASSERT_TRUE(ui::Unload(t.ui, *copyWindow(4)));
  p.shell.PictureListSource = 2;
  RunViewCommand(p, 0);
  copy();
  EXPECT_EQ(p.command.CopyPictureSlots[4], 0);
  EXPECT_NEAR(p.viewScale.CurrentZoom, 800.0f / 60, 0.01);

  // Without a drawing area to copy from the keyboard's rectangle zooms too.
  p.shell.PictureListSource = 4;
  p.drawing.devices.CadPict = nullptr;
  RunViewCommand(p, 0);
  copy();
  EXPECT_EQ(p.command.CopyPictureSlots[4], 0);
  EXPECT_EQ(copyWindow(4), nullptr);
}

}  // namespace
