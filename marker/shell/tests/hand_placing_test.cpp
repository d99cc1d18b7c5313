// Laying pieces by hand through the main window: the stock pick and the
// drop, the arrow keys' push and the Ctrl nudge, the undo ring behind UnDo
// and ReDo, the rotate/mirror codes and their rules, the tool and the
// toolbar buttons, and Relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marker/command/engine.h"
#include "marker/command/view_command.h"
#include "marker/files/file_panels.h"
#include "marker/files/marker_file.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/panels.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "platform/bell.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;
namespace placement = marker::placement;
using namespace marker::shell;

struct HandTest : protamsu::testing::MarkerFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  ui::Form* main = nullptr;
  int32_t slot = files::kFirstGarmentSlot;

  void SetUp() override {
    MarkerFixture::SetUp();
    p.fabric.FabricWidth = 100;
    p.fabric.MarkerLengthLimit = 5000;  // the frame starts at 0
    p.shell.settings.MarkerUnitFactor = 10;
    p.shell.FreeDrop = 1;  // a drop stays where it lands unless a case says otherwise
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    main = &run->Window();
  }

  // A line of `kinds` w x h rectangles (reference point at the lower left
  // corner, stored clockwise) and `copies` garments.
  void AddLine(const std::vector<std::pair<float, float>>& kinds, int16_t copies) {
    files::MarkerPieceSet& m = p.pieces;
    const int16_t line = ++m.AssortLineCount;
    files::AssortLine& l = m.Line(line);
    l.LineGarmentBase = "Shirt";
    l.LineCodeName = "C" + std::to_string(line);
    l.LinePieceCount = static_cast<int16_t>(kinds.size());
    l.LineGarmentCount = copies;
    for (int16_t g = 1; g <= copies; ++g)
      for (const auto& [w, h] : kinds) AddPiece(w, h);
    m.GarmentPieceCount = m.MarkerPieceCount;
    for (int16_t k = 1; k <= l.LinePieceCount; ++k) m.SlotStock(k, line) = copies;
  }
  int16_t AddPiece(float w, float h) {
    files::MarkerPieceSet& m = p.pieces;
    const int16_t n = ++m.MarkerPieceCount;
    files::MarkerPiece& piece = m.Piece(n);
    piece.FirstPoint = slot;
    const float xs[] = {0, 0, w, w, 0}, ys[] = {0, h, h, 0, 0};
    for (int i = 0; i < 5; ++i) {
      const size_t at = files::PointStore::At(slot++);
      m.MarkerPointStore.SourceX[at] = xs[i], m.MarkerPointStore.SourceY[at] = ys[i];
      m.MarkerPointStore.PointKind[at] = 1;
    }
    piece.OutlineCount = 5;
    piece.XMin = 0, piece.XMax = w, piece.YMin = 0, piece.YMax = h;
    piece.PieceArea = w * h;
    placement::PlacePieceGeometry(p, n);
    return n;
  }
  // The frame and the views for the pieces set; the line shown.
  void Open(int16_t line = 1) {
    marker::view::ResetMarkerFrame(p);
    p.pieces.CurrentStyleCode = line;
    RefreshStockPanel(p);
  }
  // Piece n laid at (x, y) as a hand drop leaves it.
  void Lay(int16_t n, float x, float y) {
    files::MarkerPiece& piece = p.pieces.Piece(n);
    piece.PosX = x, piece.PosY = y;
    piece.LaidFlag = 1;
    placement::PlacePieceGeometry(p, n);
    placement::RecountStockPieces(p);
  }
  files::MarkerPiece& Piece(int16_t n) { return p.pieces.Piece(n); }
  int16_t Stock(int16_t kind, int16_t line = 1) { return p.pieces.SlotStock(kind, line); }
  void Key(int16_t key, int16_t shift = 0) { ui::test::PressKey(t.ui, main->Get("FabricPict"), key, shift); }
  void Menu(const char* name) { ui::test::ClickMenu(t.ui, *main, name); }
  void Take(int16_t picture) { ui::test::Click(t.ui, main->Get("ArrP", picture)); }
  void Act(int16_t code) { ActRtMr(p, code); }
};

constexpr float kTol = 0.02f;  // a click's point through the view's pixels

TEST_F(HandTest, APieceTakenFromStockIsDroppedAtTheClickAndUndoRedoWalkIt) {
  AddLine({{10, 10}, {20, 10}}, 2);
  Open();
  Take(1);
  EXPECT_EQ(p.steps.CarryState, 1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 1);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(main->Get("N", 1).caption, "1");
  run->Click(50, 40);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  EXPECT_NEAR(Piece(1).PosX, 50, kTol);
  EXPECT_NEAR(Piece(1).PosY, 40, kTol);
  EXPECT_EQ(Piece(1).LaidFlag, 1);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  EXPECT_GT(p.fabric.UsedLength, 59);
  // The second copy is the one the picture gives next.
  Take(1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 3);
  EXPECT_EQ(Stock(1), 0);
  // Taking another piece while one is carried puts the carried one back.
  Take(2);
  EXPECT_EQ(Piece(3).LaidFlag, 0);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 2);
  run->Click(10, 10);
  // Undo: the second drop back to stock, then the first.
  Menu("DelStep");
  EXPECT_EQ(Piece(2).LaidFlag, 0);
  EXPECT_EQ(Stock(2), 2);
  Menu("DelStep");
  EXPECT_EQ(Piece(1).LaidFlag, 0);
  EXPECT_EQ(Piece(1).PosX, 0);
  EXPECT_EQ(Stock(1), 2);
  EXPECT_EQ(main->Get("N", 1).caption, "2");
  Menu("DelStep");  // nothing older is held
  EXPECT_EQ(Stock(1), 2);
  // Redo takes the piece out of stock again, to where it was dropped; one
  // carried then goes back to stock, and the status bar shows no piece's
  // angle and mirror any more.
  Take(2);
  ui::Control& status = main->Get("UseMess");
  ASSERT_FALSE(status.Panel(3).text.empty());
  Menu("RetStep");
  EXPECT_EQ(Piece(1).LaidFlag, 1);
  EXPECT_NEAR(Piece(1).PosX, 50, kTol);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(Piece(2).LaidFlag, 0);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(status.Panel(3).text, "");
  EXPECT_EQ(status.Panel(4).text, "");
  // A new step drops what an undo had left ahead of it.
  Take(2);
  run->Click(30, 60);
  Menu("RetStep");
  EXPECT_NEAR(Piece(2).PosX, 30, kTol);
  EXPECT_EQ(Stock(2), 1);
}

// A stock click that cannot be served rings the bell once and takes nothing;
// one that is served is silent; every click of the turn tool rings.
// A stock picture dragged onto the fabric takes its piece as it enters,
// and the piece lies where the button is let go.
TEST_F(HandTest, AStockPieceDraggedOntoTheFabricLiesWhereItIsLetGo) {
  AddLine({{10, 10}}, 2);
  Open();
  ui::Control& picture = main->Get("ArrP", 1);
  ui::Control& fabric = main->Get("FabricPict");
  // The fabric view's middle, in the stock picture's pixels.
  auto corner = [](const ui::Control& c, float& x, float& y) {
    x = y = 0;
    for (const ui::Control* k = &c; k; k = k->container)
      x += std::round(k->left / ui::kTwipsPerPixel), y += std::round(k->top / ui::kTwipsPerPixel);
  };
  float px = 0, py = 0, fx = 0, fy = 0;
  corner(picture, px, py);
  corner(fabric, fx, fy);
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  const float x = fx - px + static_cast<float>(w) / 2, y = fy - py + static_cast<float>(h) / 2;
  ui::MouseEvent down{ui::kLeftButton, 0, 5, 5}, move{ui::kLeftButton, 0, x, y}, up{ui::kLeftButton, 0, x, y};
  picture.on.MouseDown(picture, down);
  picture.on.MouseMove(picture, move);
  EXPECT_EQ(p.steps.CarryState, 1) << "taken as the drag enters the fabric";
  EXPECT_EQ(Stock(1), 1);
  picture.on.MouseUp(picture, up);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(Piece(1).LaidFlag, 1);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
}

TEST_F(HandTest, AStockClickThatCannotBeServedBeepsAndTheToolBeepsAtEveryClick) {
  AddLine({{10, 10}, {20, 10}}, 1);
  Open();
  auto rings = [&](const auto& act) {
    const int64_t before = platform::BeepCount();
    act();
    return platform::BeepCount() - before;
  };
  EXPECT_EQ(rings([&] { Take(1); }), 0);  // served
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 1);
  run->Click(50, 40);
  EXPECT_EQ(rings([&] { Take(1); }), 1);  // its stock is empty
  EXPECT_EQ(p.steps.CarryState, 0);
  p.steps.MarkerViewState = 1;  // a view command waits
  EXPECT_EQ(rings([&] { Take(2); }), 1);
  EXPECT_EQ(Stock(2), 1);
  p.steps.MarkerViewState = 0;
  p.pieces.CurrentStyleCode = 0;  // no code shown
  EXPECT_EQ(rings([&] { StockPictureClick(p, 2); }), 1);
  EXPECT_EQ(Stock(2), 1);
  p.pieces.CurrentStyleCode = 1;
  // A command waiting for a point takes no piece from the stock.
  run->Define("Probe", {{marker::command::kStepPoint}});
  EXPECT_EQ(rings([&] { Take(2); }), 1);
  EXPECT_EQ(Stock(2), 1);
  EXPECT_EQ(p.steps.CarryState, 0);
  marker::command::CancelMarkerCommand(p);
  for (int16_t item : {0, 7, 15}) EXPECT_EQ(rings([&] { ImageRotMirClick(p, item); }), 1) << item;
}

// A view step that waits for a typed value (a zoom factor, a rotation)
// takes no press on the fabric for its answer, a value typed in the box
// but not yet entered included.
TEST_F(HandTest, APressOnTheFabricIsNoAnswerToATypedViewStep) {
  AddLine({{10, 10}}, 1);
  Lay(1, 20, 20);
  Open();
  for (int16_t state : {1, 7}) {
    SCOPED_TRACE(state);
    p.steps.MarkerViewState = state;
    p.steps.CurrentStep = 1;
    main->Get("Kbd").text = "2";
    run->Click(25, 25);
    EXPECT_EQ(p.steps.MarkerViewState, state);
    EXPECT_EQ(p.steps.CurrentStep, 1);
    EXPECT_EQ(p.steps.CarryState, 0);
  }
  p.steps.MarkerViewState = 0;
}

// As the mouse moves on the fabric, a step that waits for a typed value
// takes the keyboard to the box; a point step leaves it on the fabric.
TEST_F(HandTest, OnlyATypedStepTakesTheKeyboardAsTheMouseMoves) {
  AddLine({{10, 10}}, 1);
  Open();
  const struct {
    int16_t kind;
    bool box;
  } kCases[] = {{marker::command::kStepPoint, false}, {marker::command::kStepValue, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    run->Define("Probe", {{c.kind}});
    ui::SetFocus(p.os->windows, main->Get("FabricPict"));
    run->Move(50, 50);
    EXPECT_EQ(p.os->windows.focus == &main->Get("Kbd"), c.box);
    marker::command::CancelMarkerCommand(p);
  }
}

TEST_F(HandTest, SixteenUndosAndSixteenRedosGiveBackEachMarker) {
  AddLine({{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 1);
  for (int16_t n = 1; n <= 4; ++n) Lay(n, 10.0f * n, 10);
  Open();
  std::vector<std::string> dumps{run->Dump()};
  // Seventeen pushes, up and down in turn, each moving its piece: the
  // oldest falls out of the ring.
  for (int i = 0; i < 17; ++i) {
    const int16_t n = static_cast<int16_t>(i % 4 + 1);
    run->Move(Piece(n).PosX + 2, Piece(n).PosY + 2);
    Key(i / 4 % 2 == 0 ? ui::vk::kUp : ui::vk::kDown);
    dumps.push_back(run->Dump());
  }
  for (int i = 16; i >= 1; --i) {
    Menu("DelStep");
    EXPECT_EQ(run->Dump(), dumps[size_t(i)]) << "undo to step " << i;
  }
  Menu("DelStep");  // the first push is no longer held
  EXPECT_EQ(run->Dump(), dumps[1]);
  for (int i = 2; i <= 17; ++i) {
    Menu("RetStep");
    EXPECT_EQ(run->Dump(), dumps[size_t(i)]) << "redo to step " << i;
  }
  Menu("RetStep");
  EXPECT_EQ(run->Dump(), dumps[17]);
  // A push after three undos: nothing is left to redo.
  for (int i = 0; i < 3; ++i) Menu("DelStep");
  run->Move(Piece(2).PosX + 2, Piece(2).PosY + 2);
  Key(39);
  const std::string pushed = run->Dump();
  Menu("RetStep");
  EXPECT_EQ(run->Dump(), pushed);
}

TEST_F(HandTest, ArrowsPushThePieceUnderTheMouseAndCtrlNudgesItOneMillimetre) {
  AddLine({{10, 10}, {10, 30}}, 1);
  Lay(1, 50, 40);
  Lay(2, 20, 30);
  Open();
  run->Move(100, 90);
  Key(37);  // nothing under the mouse
  EXPECT_EQ(Piece(1).PosX, 50);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 0);
  run->Move(55, 45);
  Key(37);
  EXPECT_NEAR(Piece(1).PosX, 30, 1e-3);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  p.pieces.MarkerModified = 0;
  // Ctrl: one millimetre is 0.1 centimetre; the move is one undo step.
  run->Move(35, 45);
  Key(ui::vk::kUp, 2);
  EXPECT_NEAR(Piece(1).PosY, 40.1f, 1e-4);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 2);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  Menu("DelStep");
  EXPECT_NEAR(Piece(1).PosY, 40, 1e-4);
  // In millimetres the step is one unit.
  p.shell.settings.MarkerUnitFactor = 1;
  Key(ui::vk::kUp, 2);
  EXPECT_NEAR(Piece(1).PosY, 41, 1e-4);
  Menu("DelStep");
  p.shell.settings.MarkerUnitFactor = 10;
  // Ctrl with an arrow while a piece is carried does nothing.
  run->Click(35, 45);
  ASSERT_EQ(p.steps.CarryState, 1);
  Key(ui::vk::kLeft, 2);
  EXPECT_NEAR(Piece(1).PosX, 30, 1e-3);
  // An arrow while carried sets the piece at the mouse and pushes it.
  run->Move(60, 80);
  Key(40);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_NEAR(Piece(1).PosX, 60, kTol);
  EXPECT_NEAR(Piece(1).PosY, 0, 1e-3);
}

TEST_F(HandTest, TurnAndMirrorCodesFollowFixDirectionAndFixAssort) {
  AddLine({{10, 10}}, 1);
  Lay(1, 50, 40);
  Open();
  // Per rule: which codes act (angle 45 and flags 0 before each).
  const struct {
    int16_t fix, assort;
    std::vector<int16_t> acting;
  } kRules[] = {{0, 0, {1, 2, 3, 4, 5, 6, 10, 11, 12, 21}},
                {180, 0, {1, 3}},
                {90, 0, {1, 2, 3, 4}},
                {-180, 0, {1, 2, 3, 4, 5, 6, 21}},
                {360, 0, {}},
                {0, -1, {5, 6}}};
  const int16_t codes[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 19, 21};
  for (const auto& r : kRules) {
    p.shell.settings.FixDirection = r.fix;
    p.shell.settings.FixAssortFlag = r.assort;
    for (int16_t code : codes) {
      Piece(1).PieceAngle = 45;
      Piece(1).MirrorFlags = code == 10 ? 1 : 0;
      p.pieces.CurrentMarkerPiece = 1;
      Act(code);
      const bool acted = Piece(1).PieceAngle != 45 || Piece(1).MirrorFlags != (code == 10 ? 1 : 0);
      EXPECT_EQ(acted, std::find(r.acting.begin(), r.acting.end(), code) != r.acting.end())
          << "fix " << r.fix << " assort " << r.assort << " code " << code;
    }
  }
  p.shell.settings.FixDirection = 0;
  p.shell.settings.FixAssortFlag = 0;
  p.pieces.CurrentMarkerPiece = 1;
  const struct {
    float before;
    int16_t code;
    float after;
  } kTurns[] = {{359.6f, 5, 1}, {0, 6, 359}, {12.5f, 5, 14}, {13.5f, 21, 194}, {270, 21, 90}, {10, 3, 180}};
  for (const auto& c : kTurns) {
    Piece(1).PieceAngle = c.before;
    Act(c.code);
    EXPECT_FLOAT_EQ(Piece(1).PieceAngle, c.after) << c.before << " code " << c.code;
  }
  // A typed angle is kept as typed.
  t.windows.ExpectInput("12.5");
  Act(7);
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 12.5f);
  t.windows.ExpectInput("");
  Act(7);
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 12.5f);
  // The mirror codes: 12 state 1, 11 state 2, 10 state 0; placed y negated by 1.
  Act(12);
  EXPECT_EQ(Piece(1).MirrorFlags, 1);
  Act(11);
  EXPECT_EQ(Piece(1).MirrorFlags, 2);
  Act(10);
  EXPECT_EQ(Piece(1).MirrorFlags, 0);
}

TEST_F(HandTest, KeysTurnAPieceWhereItLiesAsOneUndoStep) {
  AddLine({{10, 20}}, 1);
  Lay(1, 50, 40);
  Open();
  run->Move(52, 45);
  Key(32);  // Space: 180
  EXPECT_EQ(Piece(1).PieceAngle, 180);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  // Placed again: the turned outline lies below and left of the reference point.
  EXPECT_NEAR(Piece(1).PlacedXMax, 50, 1e-3);
  EXPECT_NEAR(Piece(1).PlacedYMin, 20, 1e-3);
  auto overIt = [&] {
    const auto& q = Piece(1);
    run->Move((q.PlacedXMin + q.PlacedXMax) / 2, (q.PlacedYMin + q.PlacedYMax) / 2);
  };
  overIt();
  Key(33);  // Page Up: mirror on
  EXPECT_EQ(Piece(1).MirrorFlags, 1);
  overIt();
  Key(33);  // and off
  EXPECT_EQ(Piece(1).MirrorFlags, 0);
  overIt();
  Key(ui::vk::kOemPlus);
  EXPECT_EQ(Piece(1).PieceAngle, 181);
  for (int i = 0; i < 4; ++i) Menu("DelStep");
  EXPECT_EQ(Piece(1).PieceAngle, 0);
  EXPECT_EQ(Piece(1).MirrorFlags, 0);
  EXPECT_NEAR(Piece(1).PlacedXMin, 50, 1e-3);
  // Picked to be pushed (slide mode), turned while it waits, then pushed by
  // an arrow: one step, whose undo gives back the piece as it was picked.
  p.shell.SlideMode = 1;
  run->Click(55, 50);
  ASSERT_EQ(p.steps.CarryState, 2);
  Key(32);
  EXPECT_EQ(Piece(1).PieceAngle, 180);
  Key(ui::vk::kLeft);
  EXPECT_EQ(p.steps.CarryState, 0);
  Menu("DelStep");
  EXPECT_EQ(Piece(1).PieceAngle, 0);
  EXPECT_NEAR(Piece(1).PosX, 50, 1e-3);
  EXPECT_NEAR(Piece(1).PosY, 40, 1e-3);
}

// The view's "palette" command puts the tool's corner where the user
// clicks; the commands that want a typed value give the command line the
// keys, the one of two clicks leaves them where they are.
TEST_F(HandTest, ThePaletteGoesWhereClickedAndATypedViewValueGoesToTheCommandLine) {
  AddLine({{10, 10}}, 1);
  Open();
  const float pixel = p.view.MarkerUnitsPerPixel;
  ASSERT_GT(pixel, 0);
  p.steps.ViewOffsetX = p.steps.ViewOffsetY = 0;
  marker::command::MarkerViewCommand(p, 5);
  run->Click(30, 40);
  EXPECT_EQ(p.steps.MarkerViewState, 0);
  EXPECT_NEAR(p.view.RotMirLeft, 30, pixel);
  EXPECT_NEAR(p.view.RotMirTop, 40, pixel);
  ui::Control& kbd = main->Get("Kbd");
  ui::Control& fabric = main->Get("FabricPict");
  for (const auto& [mode, typed] : {std::pair{1, true}, {7, true}, {2, false}}) {
    ui::SetFocus(t.ui, fabric);
    ui::DeliverPending(t.ui);
    marker::command::MarkerViewCommand(p, static_cast<int16_t>(mode));
    ui::DeliverPending(t.ui);
    EXPECT_EQ(t.ui.focus == &kbd, typed) << mode;
    marker::command::EndMarkerCommand(p);
  }
}

TEST_F(HandTest, TheToolOpensAtARightClickAndItsImagesAndTheToolbarAct) {
  AddLine({{10, 10}, {10, 10}}, 1);
  Lay(1, 50, 40);
  Open();
  ui::Control& tool = main->Get("RtMr");
  ui::Control& fabric = main->Get("FabricPict");
  ASSERT_FALSE(tool.visible);
  run->Click(55, 45);  // carried
  ASSERT_EQ(p.steps.CarryState, 1);
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  ui::test::ClickAt(t.ui, fabric, ui::kRightButton, 0, w / 2.0f, h / 2.0f);
  EXPECT_TRUE(tool.visible);
  Piece(1).PieceAngle = 30;
  ui::test::Click(t.ui, main->Get("ImageRotMir", 4));  // +1: the tool stays
  EXPECT_EQ(Piece(1).PieceAngle, 31);
  EXPECT_TRUE(tool.visible);
  ui::test::Click(t.ui, main->Get("ImageRotMir", 2));  // 180, and the tool closes
  EXPECT_EQ(Piece(1).PieceAngle, 180);
  EXPECT_FALSE(tool.visible);
  // The pin keeps it open, and shows it: picture 32 pinned, 31 not.
  const std::string pictures = "C:\\ProTamsu\\DazEdev\\Picture\\";
  ui::Control& pin = main->Get("ImageRotMir", 16);
  EXPECT_EQ(pin.picture, pictures + "RotMirList31.png");
  ui::test::ClickAt(t.ui, fabric, ui::kRightButton, 0, w / 2.0f, h / 2.0f);
  ui::test::Click(t.ui, pin);
  EXPECT_EQ(pin.picture, pictures + "RotMirList32.png");
  ui::test::Click(t.ui, main->Get("ImageRotMir", 0));
  EXPECT_EQ(Piece(1).PieceAngle, 0);
  EXPECT_TRUE(tool.visible);
  ui::test::Click(t.ui, pin);
  EXPECT_EQ(pin.picture, pictures + "RotMirList31.png");
  ui::test::Click(t.ui, pin);
  ui::test::Click(t.ui, main->Get("ImageRotMir", 15));
  EXPECT_FALSE(tool.visible);
  // The images lie apart above the dial (centre 46, 96, radius 25), each
  // with its picture, the turns' those of the parameter toolbar's buttons.
  EXPECT_EQ(main->Get("ImageRotMir", 0).picture, pictures + "MkParaList27.png");
  EXPECT_EQ(main->Get("ImageRotMir", 14).picture, pictures + "MkParaList48.png");
  for (int16_t i = 0; i <= 16; ++i) {
    const ui::Control& a = main->Get("ImageRotMir", i);
    EXPECT_FALSE(a.picture.empty()) << i;
    const float ax = a.left / ui::kTwipsPerPixel, ay = a.top / ui::kTwipsPerPixel;
    EXPECT_TRUE(ay + 16 <= 71 || ay >= 121) << i;
    EXPECT_LE(ax + 16, 92) << i;
    for (int16_t j = 0; j < i; ++j) {
      const ui::Control& b = main->Get("ImageRotMir", j);
      EXPECT_TRUE(a.left >= b.left + b.width || b.left >= a.left + a.width || a.top >= b.top + b.height ||
                  b.top >= a.top + a.height)
          << i << " over " << j;
    }
  }
  // The parameter toolbar: 28 sets 90, 43 FreeDrop on, 42 off.
  ui::Control& para = main->Get("ParaToolbar");
  ui::test::ClickButton(t.ui, para, 28);
  EXPECT_EQ(Piece(1).PieceAngle, 90);
  ui::test::ClickButton(t.ui, para, 42);
  EXPECT_EQ(p.shell.FreeDrop, 0);
  ui::test::ClickButton(t.ui, para, 43);
  EXPECT_EQ(p.shell.FreeDrop, 1);
  // 48 returns the carried piece to stock, as a step of its own that redo repeats.
  ui::test::ClickButton(t.ui, para, 48);
  EXPECT_EQ(Piece(1).LaidFlag, 0);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(p.steps.CarryState, 0);
  ui::Control& cmmd = main->Get("CmmdToolbar");
  ui::test::ClickButton(t.ui, cmmd, 25);
  EXPECT_EQ(Piece(1).LaidFlag, 1);
  EXPECT_EQ(Piece(1).PosX, 50);
  EXPECT_EQ(Stock(1), 0);
  ui::test::ClickButton(t.ui, cmmd, 26);
  EXPECT_EQ(Piece(1).LaidFlag, 0);
  EXPECT_EQ(Stock(1), 1);
}

TEST_F(HandTest, ARightClickOnAnEmptyMarkerOpensTheScreenLayout) {
  RegisterScreenDialog(p);  // as the start-up does
  Open(0);
  ui::Control& fabric = main->Get("FabricPict");
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  ui::test::ClickAt(t.ui, fabric, ui::kRightButton, 0, w / 2.0f, h / 2.0f);
  ui::Form* screen = ui::FindForm(t.ui, "ScrnFrm");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->visible);
  EXPECT_FALSE(main->Get("RtMr").visible);
}

TEST_F(HandTest, ADropSlidesToContactUnlessFreeAndTheOverviewDropIsAStep) {
  AddLine({{10, 10}, {10, 30}}, 1);
  Lay(2, 20, 30);
  Open();
  p.shell.FreeDrop = 0;
  Take(1);
  run->Click(60, 42);
  EXPECT_NEAR(Piece(1).PosX, 30, 1e-3);  // slid to the piece at 20..30
  EXPECT_NEAR(Piece(1).PosY, 42, kTol);
  // Slide mode: a pick waits for the point it is pushed toward.
  p.shell.SlideMode = 1;
  run->Click(35, 45);
  EXPECT_EQ(p.steps.CarryState, 2);
  run->Click(35, 95);
  EXPECT_NEAR(Piece(1).PosY, 90, 1e-3);
  EXPECT_GT(Piece(1).PosX, 30);  // on along the edge it touched, never slid back toward the start
  EXPECT_EQ(p.steps.CarryState, 0);
  p.shell.SlideMode = 0;
  p.shell.FreeDrop = 1;
  p.pieces.MarkerModified = 0;
  const int16_t before = p.placing.Undo.UndoPosition;
  run->Click(Piece(1).PosX + 5, 95);
  ASSERT_EQ(p.steps.CarryState, 1);
  run->ClickOverview(70, 50);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  EXPECT_EQ(p.placing.Undo.UndoPosition, before + 1);
}

TEST_F(HandTest, RelayEmptiesAMarkerWithTwoPairsOfCopies) {
  AddLine({{10, 10}, {10, 10}}, 2);
  for (int16_t n = 1; n <= 3; ++n) Lay(n, 15.0f * n, 10);
  for (int i = 0; i < 4; ++i) Lay(AddPiece(5, 5), 70.0f + 5 * i, 50);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 8);
  Open();
  EXPECT_EQ(Stock(1), 0);
  t.windows.ExpectMessage(ui::kAnswerYes);
  Menu("Relay");
  EXPECT_EQ(p.pieces.MarkerPieceCount, 4);
  for (int16_t n = 1; n <= 4; ++n) {
    EXPECT_EQ(Piece(n).LaidFlag, 0) << n;
    EXPECT_EQ(Piece(n).PosX, 0) << n;
  }
  EXPECT_EQ(Stock(1), 2);
  EXPECT_EQ(Stock(2), 2);
  EXPECT_EQ(main->Get("N", 1).caption, "2");
  EXPECT_EQ(p.fabric.UsedLength, 0);
}

TEST_F(HandTest, DeletingACopyClosesUpThePiecesAndRenumbersTheRing) {
  AddLine({{10, 10}}, 1);
  const int16_t a = AddPiece(4, 4), b = AddPiece(4, 4), c = AddPiece(6, 6), d = AddPiece(7, 7);
  ASSERT_EQ(a, 2);
  for (int16_t n : {int16_t{1}, a, b, c, d}) Lay(n, 10.0f * n, 10);
  Open();
  // Steps for pieces 1, 2 (of the removed pair) and 4 (which moves up to 2).
  for (int16_t n : {int16_t{1}, a, c}) {
    run->Move(Piece(n).PosX + 1, Piece(n).PosY + 1);
    Key(38);
  }
  const float cx = Piece(c).PosX, cy = Piece(c).PosY;
  p.pieces.CurrentMarkerPiece = b;
  placement::DeleteCopiedPiece(p);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 3);
  EXPECT_EQ(Piece(2).PosX, cx);
  EXPECT_EQ(Piece(2).PosY, cy);
  EXPECT_EQ(Piece(2).FirstPoint, files::kFirstGarmentSlot + 5);
  EXPECT_EQ(Piece(3).FirstPoint, files::kFirstGarmentSlot + 10);
  const size_t corner = files::PointStore::At(Piece(3).FirstPoint + 2);
  EXPECT_EQ(p.pieces.MarkerPointStore.SourceX[corner], 7);
  const auto& ring = p.placing.Undo.Entries;
  EXPECT_EQ(ring[1].UndoPiece, 1);
  EXPECT_EQ(ring[2].UndoPiece, 0);
  EXPECT_EQ(ring[3].UndoPiece, 2);
  // Undo passes over the cleared entry: the second undo is piece 1's.
  Menu("DelStep");
  EXPECT_EQ(Piece(2).PosY, 10);
  Menu("DelStep");
  EXPECT_EQ(Piece(1).PosY, 10);
}

}  // namespace

namespace {

TEST_F(HandTest, APressOnAGroupStartsItsCommandWithItsPromptInBothLanguages) {
  AddLine({{10, 10}, {10, 10}, {10, 10}}, 1);
  for (int16_t n = 1; n <= 3; ++n) Lay(n, 15.0f * n, 10);
  Open();
  p.ranges.Count = 1;
  p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 3;
  const struct {
    char language;
    int16_t slide;
    const char *keyword, *prompt;
  } kCases[] = {{'e', 0, "MoveGp", "1' Click where the group goes"},
                {'e', 1, "SlideGp", "1' Click the point the group is pushed toward"},
                {'c', 0, "MoveGp", "1' \xC2\x49\xBF\xEF\xB8\x73\xB2\xD5\xAD\x6E\xA9\xF1\xAA\xBA\xA6\xEC\xB8\x6D"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    p.shell.SlideMode = c.slide;
    run->Click(50, 15);
    EXPECT_EQ(p.steps.MarkerCommandKeyword, c.keyword);
    EXPECT_EQ(p.selection.Count, 2);
    EXPECT_EQ(p.steps.CarryState, 0);
    EXPECT_EQ(run->Prompt(), c.prompt) << c.language << c.slide;
    marker::command::EndMarkerCommand(p);
  }
  // A piece of no group is carried alone.
  p.shell.SlideMode = 0;
  run->Click(35, 15);
  EXPECT_EQ(p.steps.CarryState, 1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 2);
}

// Waiting for its click, a group turns and mirrors as one about its centre:
// each member keeps its place in the group, and a member mirrored the other
// way takes the half turn that mirror and mirror give.
TEST_F(HandTest, TheToolTurnsAndMirrorsAGroupAsOne) {
  AddLine({{10, 10}, {10, 10}, {10, 10}}, 1);
  Open();
  p.ranges.Count = 1;
  p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 3;
  struct Member {
    float x, y, angle;
    int16_t flags;
  };
  const struct {
    const char* what;
    int16_t code;
    int16_t flags1;  // piece 1's mirror before
    Member one, three;
  } kCases[] = {
      {"a half turn", 21, 0, {55, 20, 180, 0}, {25, 20, 180, 0}},
      {"one degree", 5, 0, {15.0903f, 9.6517f, 1, 0}, {45.0857f, 10.1753f, 1, 0}},
      {"mirrored across", 12, 0, {15, 20, 0, 1}, {45, 20, 0, 1}},
      {"mirrored along", 11, 0, {55, 10, 0, 2}, {25, 10, 0, 2}},
      // Piece 1 mirrored along reaches back from its point: the group spans 5 to 55.
      {"mirrored across, one member along", 12, 2, {15, 20, 180, 0}, {45, 20, 0, 1}},
      {"mirrored along, one member along", 11, 2, {45, 10, 0, 0}, {15, 10, 0, 2}},
  };
  for (const auto& c : kCases) {
    for (int16_t n = 1; n <= 3; ++n) Piece(n).PieceAngle = 0, Piece(n).MirrorFlags = 0, Lay(n, 15.0f * n, 10);
    Piece(1).MirrorFlags = c.flags1;
    placement::PlacePieceGeometry(p, 1);
    p.pieces.MarkerModified = 0;
    run->Click(50, 15);
    ASSERT_EQ(p.steps.MarkerCommandKeyword, "MoveGp") << c.what;
    int16_t code = c.code;
    Act(code);
    for (const auto& [n, want] : {std::pair{1, c.one}, std::pair{3, c.three}}) {
      const files::MarkerPiece& q = Piece(static_cast<int16_t>(n));
      EXPECT_NEAR(q.PosX, want.x, 1e-3) << c.what << " piece " << n;
      EXPECT_NEAR(q.PosY, want.y, 1e-3) << c.what << " piece " << n;
      EXPECT_EQ(q.PieceAngle, want.angle) << c.what << " piece " << n;
      EXPECT_EQ(q.MirrorFlags, want.flags) << c.what << " piece " << n;
    }
    EXPECT_EQ(p.pieces.MarkerModified, 1) << c.what;
    marker::command::EndMarkerCommand(p);
  }
}

}  // namespace

namespace {

TEST_F(HandTest, AHandLaidMarkerSavesOpensAndSavesAgainByteForByte) {
  InstallWords('e');
  AddLine({{10, 10}, {12, 8}, {6, 14}}, 2);
  p.fabric.MarkerLengthLimit = 16000;  // what a read sets for centimetres
  Open();
  Take(1), run->Click(40, 30);
  Take(2), run->Click(70, 20);
  Take(3), run->Click(90, 60);
  run->Move(Piece(3).PosX + 1, Piece(3).PosY + 1);
  Key(38);
  run->Move(Piece(2).PosX + 1, Piece(2).PosY + 1);
  Key(ui::vk::kSpace);
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Hand.Mak");
  files::SaveMarkerFile(p);
  const std::string first = Get("Temp/Hand.Mak");
  ASSERT_FALSE(first.empty());
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Hand.Mak");
  files::OpenMarkerFile(p);
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Again.Mak");
  files::SaveMarkerFile(p);
  EXPECT_EQ(Get("Temp/Again.Mak"), first);
}

TEST_F(HandTest, TheSaveTellsTheTotalOverlapAndAListThatIsNotComplete) {
  InstallWords('e');
  p.shell.settings.ShowOverlapFlag = 1;
  AddLine({{10, 10}, {10, 10}, {10, 10}}, 1);
  Lay(1, 20, 20);
  Lay(2, 25, 20);  // 5 x 10 over piece 1
  Lay(3, 60, 60);  // apart: a single pair is told as well
  Open();
  t.windows.ExpectMessage(ui::kAnswerOk, "1,2\r\nArea:50\r\nTotal overlap area:50");
  t.windows.ExpectFileCancel();
  files::SaveMarkerFile(p);
  Lay(3, 27, 25);  // 8 x 5 over piece 2, 3 x 5 over piece 1
  t.windows.ExpectMessage(ui::kAnswerOk, "1,2\r\nArea:50\r\nTotal overlap area:105");
  t.windows.ExpectFileCancel();
  files::SaveMarkerFile(p);
  // Fifteen pieces on one place: 105 pairs, more than the list holds.
  AddLine(std::vector<std::pair<float, float>>(12, {4, 4}), 1);
  for (int16_t n = 1; n <= 15; ++n) Lay(n, 50, 50);
  t.windows.ExpectMessage(ui::kAnswerOk, "Total overlap area:1932\r\nMore pairs overlap than listed");
  t.windows.ExpectFileCancel();
  files::SaveMarkerFile(p);
}

}  // namespace

namespace {

TEST_F(HandTest, TurnsFollowTheMatchOfTheFirstGarmentAndAStockPieceTakesIt) {
  AddLine({{10, 10}, {10, 10}}, 2);  // pieces 1, 2 of garment 1; 3, 4 of garment 2
  Lay(1, 20, 20);
  Lay(3, 50, 20);
  Open();
  marker::command::MatchGroupTable& g = p.match;
  g.GroupCount = 1;
  g.CodeValue[1] = 1 * 100 + 2;
  g.Mode[1] = 1;
  g.EntrySlot[1] = 1, g.EntrySlot[2] = 2;
  const size_t e1 = 1 * 81 + 1, e2 = 2 * 81 + 1;
  g.RefDx[e1] = 3, g.RefDy[e1] = 4;
  g.RefAngle[e2] = 90, g.RefMirror[e2] = 1;
  p.pieces.CurrentMarkerPiece = 1;
  Act(21);  // garment 1 turned half round: the match follows, its offsets flip
  EXPECT_EQ(Piece(1).PieceAngle, 180);
  EXPECT_EQ(g.RefAngle[e1], 180);
  EXPECT_EQ(g.RefDx[e1], -3);
  EXPECT_EQ(g.RefDy[e1], -4);
  Act(2);  // a quarter turn is taken back
  EXPECT_EQ(Piece(1).PieceAngle, 180);
  Act(12);  // a mirror at the match's angle stays
  EXPECT_EQ(Piece(1).MirrorFlags, 1);
  Act(10);
  p.pieces.CurrentMarkerPiece = 3;
  Act(12);  // but not on another garment's piece
  EXPECT_EQ(Piece(3).MirrorFlags, 0);
  Act(21);  // another garment's piece keeps the match of the first
  EXPECT_EQ(Piece(3).PieceAngle, 180);
  Act(5);
  EXPECT_EQ(Piece(3).PieceAngle, 180);
  EXPECT_EQ(g.RefDx[e1], -3);
  // With "Fix 180" the rule does not act.
  p.shell.settings.FixDirection = 180;
  Act(1);
  EXPECT_EQ(Piece(3).PieceAngle, 0);
  p.shell.settings.FixDirection = 0;
  p.pieces.CurrentMarkerPiece = 0;
  // Out of stock, kind 2 lies as its match says.
  Take(2);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 2);
  EXPECT_EQ(Piece(2).PieceAngle, 90);
  EXPECT_EQ(Piece(2).MirrorFlags, 1);
}

}  // namespace

namespace {

TEST_F(HandTest, TheDialTurnsTheCarriedPieceAndTheStockTipNamesThePiece) {
  AddLine({{10, 10}, {10, 10}}, 1);
  Piece(1).NameLabel.Text = "Front";
  Piece(1).AnnotationLabel.Text = "Cut 2";
  p.pieces.SlotTextB(1, 1) = "Left";  // the kind's default sub-name
  Open();
  ui::Control& picture = main->Get("ArrP", 1);
  ui::UserMouse(t.ui, picture, ui::MouseAction::Move, 0, 0, 5, 5);
  EXPECT_EQ(picture.toolTip, "Front  /  Left  /  Cut 2");
  Take(1);
  ASSERT_EQ(p.steps.CarryState, 1);
  ui::Control& fabric = main->Get("FabricPict");
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  ui::test::ClickAt(t.ui, fabric, ui::kRightButton, 0, w / 2.0f, h / 2.0f);
  ui::Control& tool = main->Get("RtMr");
  ASSERT_TRUE(tool.visible);
  ui::test::ClickAt(t.ui, tool, ui::kLeftButton, 0, 50, 96);  // inside the dial: turning on
  EXPECT_EQ(p.placing.DialRotation, 1);
  ui::UserMouse(t.ui, tool, ui::MouseAction::Move, 0, 0, 46, 86);  // straight above the centre
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 90);
  EXPECT_EQ(tool.mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList01.png");  // the cross
  ui::UserMouse(t.ui, tool, ui::MouseAction::Move, 0, 0, 46, 121);  // 25 from the centre: the four arrows
  EXPECT_EQ(tool.mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList09.png");
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 90);
  ui::UserMouse(t.ui, tool, ui::MouseAction::Move, 0, 0, 36, 96);  // to its left
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 180);
  // With "Fix 90" the dial does not turn.
  p.shell.settings.FixDirection = 90;
  ui::UserMouse(t.ui, tool, ui::MouseAction::Move, 0, 0, 46, 86);
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 180);
  p.shell.settings.FixDirection = 0;
  // The redraw keeps the carried outline for the feedback.
  p.outline.Count = 0;
  marker::view::RedrawMarker(p);
  EXPECT_EQ(p.outline.Count, 5);
  // A drop ends the dial's turning.
  run->Click(60, 50);
  EXPECT_EQ(p.placing.DialRotation, 0);
  EXPECT_FLOAT_EQ(Piece(1).PieceAngle, 180);
}

}  // namespace

namespace {

TEST_F(HandTest, EndingACommandPutsAPieceCarriedFromStockBackIntoStock) {
  AddLine({{10, 10}}, 2);
  Open();
  Take(1);
  ASSERT_EQ(Stock(1), 1);
  Menu("DelStep");  // undo ends the carry first; nothing is recorded yet
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(Piece(1).LaidFlag, 0);
  EXPECT_EQ(Stock(1), 2);
  EXPECT_EQ(main->Get("N", 1).caption, "2");
  Take(1);
  run->Click(30, 30);
  Take(1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 2);
  ui::test::ClickButton(t.ui, main->Get("CmmdToolbar"), 27);  // the end-command button
  EXPECT_EQ(Piece(2).LaidFlag, 0);
  EXPECT_EQ(Piece(1).LaidFlag, 1);
  EXPECT_EQ(Stock(1), 1);
}

}  // namespace

namespace {

TEST_F(HandTest, TheMouseFollowsTheBedsAndRedrawsNothingAtTheSamePointAndTheNcViewTakesNoClick) {
  AddLine({{10, 10}}, 1);
  Lay(1, 20, 20);
  p.fabric.BedCount = 2;
  p.fabric.BedLength[1] = 40, p.fabric.BedWidth[1] = 60;
  p.fabric.BedLength[2] = 60, p.fabric.BedWidth[2] = 100;
  Open();
  const struct {
    float x, y;
    int16_t bed;
  } kPoints[] = {{10, 30, 1}, {10, 70, 0}, {50, 70, 2}, {30, 50, 1}, {120, 10, 0}};
  for (const auto& c : kPoints) {
    run->Move(c.x, c.y);
    EXPECT_EQ(p.fabric.CurrentBed, c.bed) << c.x << "," << c.y;
  }
  run->Click(25, 25);
  ASSERT_EQ(p.steps.CarryState, 1);
  run->Move(60, 60);
  EXPECT_EQ(p.steps.StepFeedbackShown, 1);
  const uint64_t drawn = fabric.ChangeCount();
  run->Move(60, 60);
  EXPECT_EQ(fabric.ChangeCount(), drawn);
  run->Click(60, 60);
  ASSERT_EQ(p.steps.CarryState, 0);
  p.output.ViewNcOption = 1;
  run->Click(65, 65);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
}

}  // namespace

namespace {

TEST_F(HandTest, TheMiddleButtonPansTheFabricView) {
  AddLine({{10, 10}}, 1);
  Open();
  ui::Control& fabric = main->Get("FabricPict");
  ui::Control& scroll = main->Get("FabricHScroll");
  ASSERT_GT(scroll.max, 20);
  ui::SetValue(t.ui, scroll, 10);
  int32_t w = 0, h = 0;
  ui::ClientPixels(fabric, w, h);
  ui::UserMouse(t.ui, fabric, ui::MouseAction::Down, ui::kMiddleButton, 0, 30, 20);
  EXPECT_EQ(p.placing.CursorPicture, 9);
  EXPECT_EQ(fabric.mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList09.png");
  ui::UserMouse(t.ui, fabric, ui::MouseAction::Move, ui::kMiddleButton, 0, 26, 20);  // 4 pixels left
  EXPECT_EQ(scroll.value, 14);
  ui::UserMouse(t.ui, fabric, ui::MouseAction::Move, ui::kMiddleButton, 0, 29, 20);
  EXPECT_EQ(scroll.value, 11);
  ui::UserMouse(t.ui, fabric, ui::MouseAction::Up, ui::kMiddleButton, 0, 29, 20);
  ui::UserMouse(t.ui, fabric, ui::MouseAction::Move, 0, 0, 20, 20);
  EXPECT_EQ(p.placing.CursorPicture, 1);
  EXPECT_EQ(fabric.mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList01.png");
  EXPECT_EQ(scroll.value, 11);
}

}  // namespace

namespace {

// "Start Match" (two steps, and three with "Notch Match"): item 14 of the
// tool while the taken piece waits for its drop sends it back to stock and
// the match over from its pick-up, records no undo step and leaves the
// piece out of the picks.
TEST_F(HandTest, BackToStockDuringALatticeMatchStartsTheMatchOver) {
  AddLine({{10, 10}, {20, 10}}, 1);
  Lay(2, 40, 40);
  RegisterCommandPanels(p);
  marker::command::RegisterMarkerCommands(p);
  Open();
  for (int16_t notch : {0, 1}) {
    p.shell.settings.LatticeOptions[0] = notch;
    int16_t panel = 2300;
    ShowSidePanel(p, panel);
    ui::Form* lattice = ui::FindForm(t.ui, SidePanelWindow(2300));
    ASSERT_NE(lattice, nullptr);
    ui::test::Click(t.ui, lattice->Get("StartMatch"));  // every piece back in stock
    ASSERT_EQ(p.steps.StepCount, notch != 0 ? 3 : 2);
    p.match.PickCount = 2;
    p.match.PickPiece[1] = 1, p.match.PickPiece[2] = 2;
    p.match.PickNotch[1] = 4, p.match.PickNotch[2] = 5;
    const int16_t undo = p.placing.Undo.StepsBack;
    Take(1);
    ASSERT_EQ(p.steps.CurrentStep, 2) << notch;
    ASSERT_EQ(p.steps.Kind[2], marker::command::kStepDrop);
    ASSERT_EQ(Stock(1), 0);
    p.pieces.MarkerModified = 0;
    ImageRotMirClick(p, 14);
    EXPECT_EQ(p.steps.MarkerCommandKeyword, "StartMatch") << notch;
    EXPECT_EQ(p.steps.CurrentStep, 1) << notch;
    EXPECT_EQ(p.steps.CarryState, 0);
    EXPECT_EQ(Piece(1).LaidFlag, 0);
    EXPECT_EQ(Stock(1), 1);
    EXPECT_EQ(main->Get("N", 1).caption, "1");
    EXPECT_EQ(p.match.PickCount, 1) << notch;
    EXPECT_EQ(p.match.PickPiece[1], 2);
    EXPECT_EQ(p.match.PickNotch[1], 5);
    EXPECT_EQ(p.match.PickPiece[2], 0);
    EXPECT_EQ(p.placing.Undo.StepsBack, undo) << notch;
    EXPECT_EQ(p.pieces.MarkerModified, 0);
    // The match goes on: the piece is taken again.
    Take(1);
    EXPECT_EQ(p.steps.CurrentStep, 2) << notch;
    EXPECT_EQ(p.pieces.CurrentMarkerPiece, 1);
    marker::command::CancelMarkerCommand(p);
  }
}

// The garment window's "Hor. Sym." and "Vert. Sym." make a stock click mark
// the kind for the NC cut, in every line of the garment, and take nothing;
// "End Sym." gives the pictures back to taking.
TEST_F(HandTest, SymmetryButtonsMarkStockKindsInEveryLineOfTheGarment) {
  AddLine({{10, 10}, {20, 10}}, 1);
  AddLine({{10, 10}, {20, 10}}, 2);  // the same garment "Shirt"
  AddLine({{30, 10}, {20, 10}}, 1);
  p.pieces.Line(3).LineGarmentBase = "Coat";
  marker::files::RegisterGarmentPanel(p);
  Open(2);
  Menu("GarFileMnu");
  ui::Form* garment = ui::FindForm(t.ui, "GarFileFrm");
  ASSERT_NE(garment, nullptr);
  ui::test::Click(t.ui, garment->Get("NCVertSym"));
  Take(2);
  EXPECT_EQ(p.steps.CarryState, 0);
  EXPECT_EQ(Stock(2, 2), 2);
  EXPECT_EQ(p.pieces.SlotStockMark(2, 2), 2);
  EXPECT_EQ(p.pieces.SlotStockMark(2, 1), 2);
  EXPECT_EQ(p.pieces.SlotStockMark(2, 3), 0);
  EXPECT_EQ(p.pieces.SlotStockMark(1, 2), 0);
  EXPECT_EQ(main->Get("L", 2).foreColor, 0xFF0000);  // blue
  Take(2);  // the same mark again takes it off
  EXPECT_EQ(p.pieces.SlotStockMark(2, 2), 0);
  EXPECT_EQ(p.pieces.SlotStockMark(2, 1), 0);
  EXPECT_EQ(main->Get("L", 2).foreColor, 0xFFFFFF);
  ui::test::Click(t.ui, garment->Get("NCHorSym"));
  Take(1);
  EXPECT_EQ(p.pieces.SlotStockMark(1, 1), 1);
  EXPECT_EQ(main->Get("L", 1).foreColor, 0x00FF00);  // green
  ui::test::Click(t.ui, garment->Get("NCVertSym"));
  Take(1);  // another mark replaces it
  EXPECT_EQ(p.pieces.SlotStockMark(1, 2), 2);
  ui::test::Click(t.ui, garment->Get("EndtNCSymmetry"));
  Take(1);
  EXPECT_EQ(p.steps.CarryState, 1);
  EXPECT_EQ(Stock(1, 2), 1);
  EXPECT_EQ(p.pieces.SlotStockMark(1, 2), 2);
  // A redraw of the panel keeps the colour.
  marker::command::CancelMarkerCommand(p);
  int16_t all = 0;
  DrawStockPieces(p, all);
  EXPECT_EQ(main->Get("L", 1).foreColor, 0xFF0000);
  // The first line shown takes marks as well.
  ChooseStockCode(p, 1);
  ui::test::Click(t.ui, garment->Get("NCHorSym"));
  Take(2);
  EXPECT_EQ(p.pieces.SlotStockMark(2, 1), 1);
  EXPECT_EQ(main->Get("L", 2).foreColor, 0x00FF00);
}

}  // namespace

namespace {

// Two pieces laid edge to edge: whatever a hand action erases and draws,
// the fabric view and the overview end as a full redraw draws them.
TEST_F(HandTest, EveryHandActionLeavesThePictureOfAFullRedraw) {
  AddLine({{10, 10}, {10, 20}}, 1);
  fabric.Resize(400, 400);
  overview.Resize(400, 100);
  for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
  p.shell.layout.BackgroundColour = 0x808000;
  marker::view::RegisterPlacementDrawing();  // as the program starts: a push draws its steps
  Open();
  p.view.OverviewEcho = 1;
  auto pictures = [&] {
    std::vector<uint32_t> v(fabric.Pixels(), fabric.Pixels() + fabric.Width() * fabric.Height());
    v.insert(v.end(), overview.Pixels(), overview.Pixels() + overview.Width() * overview.Height());
    return v;
  };
  auto redrawn = [&] {
    marker::view::ClearMarkerViews(p);
    marker::view::RedrawMarker(p);
    return pictures();
  };
  // Piece 1 lies at (20, 40), 10 wide; piece 2 starts at (x, 40).
  const struct {
    const char* action;
    float x;
    std::function<void()> run;
  } kCases[] = {
      {"an arrow pushes the piece under the pointer off its neighbour", 30, [&] { run->Move(35, 45), Key(40); }},
      {"an arrow pushes the carried piece", 30, [&] { run->Click(35, 45), run->Move(35, 45), Key(38); }},
      {"a click drops the carried piece away", 30, [&] { run->Click(35, 45), run->Click(70, 40); }},
      {"Space turns the piece where it lies", 30, [&] { run->Move(25, 45), Key(32); }},
      {"PgUp mirrors the piece where it lies", 30, [&] { run->Move(25, 45), Key(33); }},
      {"UnDo takes back a push against the neighbour", 70,
       [&] { run->Move(75, 45), Key(37), Menu("DelStep"); }},
      {"ReDo takes the piece off its neighbour again", 30,
       [&] { run->Move(35, 45), Key(40), Menu("DelStep"), Menu("RetStep"); }},
  };
  // In one colour, piece 2 in a pen of its own (its laid flag), and piece 2
  // greyed in a range group (then only the actions that leave it where a
  // click would take its group): the edge the two share shows the colour of
  // the piece a redraw draws last.
  enum Look { kSame, kOwnPen, kGrouped };
  for (const Look look : {kSame, kOwnPen, kGrouped})
    for (const auto& c : kCases) {
      if (look == kGrouped && std::string(c.action).find("carried") != std::string::npos) continue;
      for (int16_t k : {1, 2}) Piece(k).PieceAngle = 0, Piece(k).MirrorFlags = 0;
      p.ranges.Count = look == kGrouped ? 1 : 0;
      p.ranges.Groups[1].fill(0);
      if (look == kGrouped) p.ranges.Groups[1][0] = 1, p.ranges.Groups[1][1] = 2;
      Lay(1, 20, 40);
      Lay(2, c.x, 40);
      if (look == kOwnPen) Piece(2).LaidFlag = 2;
      redrawn();
      c.run();
      ASSERT_EQ(p.steps.CarryState, 0) << c.action;
      const std::vector<uint32_t> after = pictures();
      EXPECT_TRUE(after == redrawn()) << c.action << " (look " << look << ")";
    }
  p.ranges.Count = 0;
}

}  // namespace

namespace {

// A take, from the fabric or from stock, cancelled by Escape: nothing stays
// carried, and every key then does what it does with no take before it, on
// the piece under the pointer or on none, drawn at once, undone by UnDo,
// marking the marker changed and saved as it shows.
TEST_F(HandTest, AKeyAfterATakeCancelledByEscapeActsAsWithNoTake) {
  InstallWords('e');
  AddLine({{10, 10}, {10, 20}, {6, 6}}, 1);
  p.fabric.MarkerLengthLimit = 16000;
  fabric.Resize(400, 400);
  overview.Resize(400, 100);
  for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
  p.shell.layout.BackgroundColour = 0x808000;
  marker::view::RegisterPlacementDrawing();
  Open();
  p.view.OverviewEcho = 1;
  auto pictures = [&] {
    std::vector<uint32_t> v(fabric.Pixels(), fabric.Pixels() + fabric.Width() * fabric.Height());
    v.insert(v.end(), overview.Pixels(), overview.Pixels() + overview.Width() * overview.Height());
    return v;
  };
  auto redrawn = [&] {
    marker::view::ClearMarkerViews(p);
    marker::view::RedrawMarker(p);
    return pictures();
  };
  struct Place {
    float x, y, angle;
    int16_t mirror, laid;
    bool operator==(const Place&) const = default;
  };
  auto places = [&] {
    std::vector<Place> v;
    for (int16_t k = 1; k <= 3; ++k) v.push_back({Piece(k).PosX, Piece(k).PosY, Piece(k).PieceAngle, Piece(k).MirrorFlags, Piece(k).LaidFlag});
    return v;
  };
  // Pieces 1 and 2 laid, 1 under 2, piece 3 in stock, nothing done yet.
  auto start = [&] {
    for (int16_t k = 1; k <= 3; ++k) Piece(k).PieceAngle = 0, Piece(k).MirrorFlags = 0;
    Piece(3).PosX = Piece(3).PosY = 0, Piece(3).LaidFlag = 0;
    placement::PlacePieceGeometry(p, 3);
    Lay(1, 52, 10);
    Lay(2, 50, 40);
    placement::EmptyUndoRing(p);
    p.placing.MirrorKeyOn = p.placing.FlipKeyOn = 0;
    p.pieces.MarkerModified = 0;
    RefreshStockPanel(p);
    redrawn();
  };
  auto saved = [&] {
    t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Esc.Mak");
    files::SaveMarkerFile(p);
    return Get("Temp/Esc.Mak");
  };
  const struct {
    const char* take;
    std::function<void()> run;
  } kTakes[] = {
      {"from the fabric", [&] { run->Click(55, 15); }},
      {"from stock", [&] { Take(3); }},
  };
  const struct {
    const char* where;
    float x, y;
  } kPointers[] = {{"on empty fabric", 80, 80}, {"on another piece", 55, 50}};
  const int16_t kKeys[] = {ui::vk::kSpace, 37, 38, 39, 40, 33, 34};
  for (const auto& where : kPointers) {
    for (const int16_t key : kKeys) {
      // What the key does with no take before it.
      start();
      const std::vector<Place> before = places();
      run->Move(where.x, where.y);
      Key(key);
      const std::vector<Place> expected = places();
      const std::string expectedFile = saved();
      const bool changes = expected != before;
      for (const auto& take : kTakes) {
        const std::string c = std::string(take.take) + ", Escape, key " + std::to_string(key) + " " + where.where;
        start();
        take.run();
        ASSERT_NE(p.steps.CarryState, 0) << c;
        Key(ui::vk::kEscape);
        ASSERT_EQ(p.steps.CarryState, 0) << c;
        EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0) << c;
        EXPECT_TRUE(places() == before) << c << ": Escape puts the piece back as it was";
        EXPECT_EQ(Stock(3), 1) << c;
        p.pieces.MarkerModified = 0;
        run->Move(where.x, where.y);
        Key(key);
        EXPECT_TRUE(places() == expected) << c;
        EXPECT_EQ(p.pieces.MarkerModified != 0, changes) << c;
        const std::vector<uint32_t> after = pictures();
        EXPECT_TRUE(after == redrawn()) << c << ": drawn at once";
        EXPECT_EQ(saved(), expectedFile) << c;
        if (changes) {
          Menu("DelStep");
          EXPECT_TRUE(places() == before) << c << ": UnDo takes it back";
        }
      }
    }
  }
  // A piece turned and mirrored while carried and then put back by Escape
  // lies as it was taken: nothing changed, nothing to save.
  for (const int16_t key : {ui::vk::kSpace, int16_t{33}, int16_t{34}}) {
    start();
    const std::vector<Place> before = places();
    run->Click(55, 15);
    Key(key);
    ASSERT_NE(p.steps.CarryState, 0) << key;
    Key(ui::vk::kEscape);
    EXPECT_TRUE(places() == before) << key;
    EXPECT_EQ(p.pieces.MarkerModified, 0) << key;
    const std::vector<uint32_t> after = pictures();
    EXPECT_TRUE(after == redrawn()) << key;
  }
}

}  // namespace

namespace {

// Relay answered No and Save Temp, from the menu as from the toolbar, put a
// carried piece back first: the working copy holds it in stock.
TEST_F(HandTest, RelayAndSaveTempPutTheCarriedPieceBackFirst) {
  InstallWords('e');
  AddLine({{10, 10}, {10, 20}}, 1);
  p.fabric.MarkerLengthLimit = 16000;
  Open();
  Lay(1, 20, 40);
  RefreshStockPanel(p);
  ui::Control& toolbar = main->Get("CmmdToolbar");
  const struct {
    const char* how;
    bool saves;
    std::function<void()> run;
  } kCases[] = {
      {"menu Relay, No", false, [&] { t.windows.ExpectMessage(ui::kAnswerNo); Menu("Relay"); }},
      {"toolbar Relay, No", false, [&] { t.windows.ExpectMessage(ui::kAnswerNo); ui::test::ClickButton(t.ui, toolbar, 23); }},
      {"menu Save Temp", true, [&] { Menu("SaveTemp"); }},
      {"toolbar Save Temp", true, [&] { ui::test::ClickButton(t.ui, toolbar, 9); }},
  };
  files::SaveTempMarker(p);
  const std::string unCarried = Get("Temp/Temp.Mak");
  ASSERT_FALSE(unCarried.empty());
  for (const auto& c : kCases) {
    for (const bool fromStock : {true, false}) {
      const std::string what = std::string(c.how) + (fromStock ? " with a piece from stock" : " with a piece from the fabric");
      if (fromStock) Take(2);
      else run->Click(25, 45);
      ASSERT_NE(p.steps.CarryState, 0) << what;
      c.run();
      EXPECT_EQ(p.steps.CarryState, 0) << what;
      EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0) << what;
      EXPECT_EQ(Stock(2), 1) << what;
      EXPECT_EQ(Piece(1).PosX, 20) << what;
      if (c.saves) {
        EXPECT_EQ(Get("Temp/Temp.Mak"), unCarried) << what;
      }
      marker::command::EndMarkerCommand(p);  // the next case from a marker with nothing carried
    }
  }
}

}  // namespace

namespace {

// With the garment kept together, a moved piece takes the laid pieces of
// its own garment copy along by the same step: not those of another copy or
// line, nor one in stock or one laid at no place.
TEST_F(HandTest, APieceMovedTakesItsLaidGarmentPartnersAlong) {
  AddLine({{10, 10}, {8, 8}, {6, 6}}, 1);        // pieces 1-3
  AddLine({{5, 5}, {4, 4}, {3, 3}, {2, 2}}, 2);  // pieces 4-7 the first copy, 8-11 the second
  for (int16_t n = 1; n <= 11; ++n) Lay(n, 20.0f * n, 10);
  Piece(3).LaidFlag = 0;  // back in stock, its last place kept
  Piece(7).PosX = 0;      // laid at no place
  const struct {
    int16_t moved;
    std::vector<int16_t> along;
  } kCases[] = {
      {1, {2}}, {2, {1}}, {4, {5, 6}}, {9, {8, 10, 11}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.moved);
    std::vector<float> before;
    for (int16_t n = 1; n <= 11; ++n) before.push_back(Piece(n).PosX);
    p.pieces.CurrentMarkerPiece = c.moved;
    p.matched.MoveDeltaX = 3, p.matched.MoveDeltaY = 2;
    placement::MoveAssortPartners(p);
    for (int16_t n = 1; n <= 11; ++n) {
      const bool along = std::find(c.along.begin(), c.along.end(), n) != c.along.end();
      EXPECT_FLOAT_EQ(Piece(n).PosX, before[static_cast<size_t>(n - 1)] + (along ? 3 : 0)) << n;
      if (along) {
        EXPECT_FLOAT_EQ(Piece(n).PlacedXMin, Piece(n).PosX) << n;
      }
    }
  }
  EXPECT_FLOAT_EQ(Piece(2).PosY, 12);
  EXPECT_FLOAT_EQ(Piece(3).PosX, 60);
}

// Deleting copies: the selection and the range groups keep every piece
// left, renumbered; the current piece, when it was one of the last pair, is
// none. A piece put back into an empty stock of the line shown shows its
// count again. A step pushed with none begun is no step.
TEST_F(HandTest, DeletingCopiesKeepsTheSelectionAndGroupsAndBackToStockShowsTheCount) {
  AddLine({{10, 10}}, 1);
  const int16_t a = AddPiece(4, 4), b = AddPiece(4, 4), c = AddPiece(6, 6), d = AddPiece(7, 7);
  for (int16_t n : {int16_t{1}, a, b, c, d}) Lay(n, 10.0f * n, 10);
  Open();
  auto& sel = p.selection;
  sel.Count = 3, sel.Pieces[1] = 1, sel.Pieces[2] = a, sel.Pieces[3] = c;
  p.ranges.Count = 1;
  p.ranges.Groups[1].fill(0);
  p.ranges.Groups[1][0] = 3, p.ranges.Groups[1][1] = b, p.ranges.Groups[1][2] = 1, p.ranges.Groups[1][3] = d;
  p.pieces.CurrentMarkerPiece = a;
  placement::DeleteCopiedPiece(p);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 3);
  EXPECT_EQ(sel.Count, 2);
  EXPECT_EQ(sel.Pieces[1], 1);
  EXPECT_EQ(sel.Pieces[2], 2);
  EXPECT_EQ(p.ranges.Groups[1][0], 2);
  EXPECT_EQ(p.ranges.Groups[1][1], 1);
  EXPECT_EQ(p.ranges.Groups[1][2], 3);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, a);  // now the first copy left
  p.pieces.CurrentMarkerPiece = 3;
  placement::DeleteCopiedPiece(p);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  // The garment piece back to stock: its count shows 1 again.
  ASSERT_EQ(Stock(1), 0);
  UpdateStockCountLabels(p);
  ASSERT_EQ(main->Get("N", 1).caption, "0");
  p.pieces.CurrentMarkerPiece = 1;
  placement::DeleteCopiedPiece(p);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(main->Get("N", 1).caption, "1");
  // No step begun: the push leaves the ring as it was.
  placement::EmptyUndoRing(p);
  Lay(1, 10, 10);
  p.pieces.CurrentMarkerPiece = 1;
  placement::PushUndoStep(p);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 0);
  EXPECT_EQ(p.placing.Undo.StepsBack, 0);
  placement::BeginUndoStep(p);
  placement::PushUndoStep(p);
  EXPECT_EQ(p.placing.Undo.StepsBack, 1);
}

}  // namespace
