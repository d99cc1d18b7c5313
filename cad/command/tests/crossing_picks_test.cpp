// The segment picks of the crossing snaps: two clicks near piece outlines in
// the middle of a point command, the outline of the current piece kept, the
// command's step 12 untouched, and the next point pick carrying the snap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/view.h"
#include "cad/command/tests/square_piece_fixture.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"

namespace {

namespace ui = platform::ui;
using namespace tamsu::command;

struct CrossingPickTest : commandtest::SquarePieceFixture {
  protamsu::testing::CommandDriver run{p};
  int16_t b = 0;
  ui::Control* para = nullptr;

  void MoreControls(ui::Form& f) override { f.Add(ui::Kind::Toolbar, "ParaToolbar").buttons.resize(45); }
  void BeforeCurrent() override {
    para = &mainWindow->Get("ParaToolbar");
    b = Piece({{100, 0}, {110, 0}, {110, 10}, {100, 10}});  // beyond the reach of a search from a
    run.Define("Dat_Test", {{kStepPoint, "Snap Free"}});
    p.command.record.StepPrompts[0] = "a point";
  }
  const CrossingSegment& First() const { return p.command.CrossingSegmentFirst; }
  const CrossingSegment& Second() const { return p.command.CrossingSegmentSecond; }
  void ExpectSlotOf(const CrossingSegment& s, int16_t piece) {
    EXPECT_EQ(s.Pattern, piece);
    EXPECT_GE(s.Index, 1);
    EXPECT_LE(s.Index, p.drawing.TempPoints.Count);
  }
};

TEST_F(CrossingPickTest, TwoSegmentPicksThenTheSnapCarriesThem) {
  auto& in = p.command.input;
  in.StepPickLayer[11] = 6;
  in.StepPickObject[11] = 7;
  in.StepPickElement[11] = 8;
  in.StepPickObject2[11] = 9;
  in.StepPickElement2[11] = 10;
  const int16_t outline = p.drawing.TempPoints.Count;
  const std::vector<int16_t> vertices(&p.drawing.TempPoints.VertexElement[1], &p.drawing.TempPoints.VertexElement[1] + outline);

  RunViewCommand(p, 108);
  EXPECT_EQ(p.command.ViewState, 108);
  EXPECT_EQ(p.command.display.StatusPrompt, "1' Pick the start point of the first outline segment");

  run.Click(500, 500);  // empty paper: the same pick waits
  EXPECT_EQ(p.command.ViewState, 108);
  EXPECT_EQ(p.command.record.CurrentStep, 1);

  run.Click(5, 0.2f);  // on the current piece
  EXPECT_EQ(p.command.ViewState, 109);
  EXPECT_EQ(p.command.display.StatusPrompt, "2' Pick the start point of the second outline segment");
  ExpectSlotOf(First(), a);
  const tamsu::store::TempPointList& t = p.drawing.TempPoints;
  EXPECT_EQ(First().Number, t.VertexNumber[First().Index]);
  EXPECT_EQ(First().X, t.X[First().Index]);
  EXPECT_EQ(p.shell.InfoPanels[1], " Pt No:" + std::to_string(First().Number));
  const auto& info = tamsu::geomutil::MainWindowControl(p, "InfoMess")->panels;
  EXPECT_EQ(info[0].text, "PatNo:" + std::to_string(p.store.ElemNumber[a]));
  EXPECT_EQ(info[1].text, " Pt No:" + std::to_string(First().Number));

  run.Click(110.2f, 5);  // on the other piece, whose outline is loaded for the look-up only
  EXPECT_EQ(Second().Pattern, b);
  EXPECT_NE(Second().Number, 0);
  EXPECT_EQ(t.Count, outline);
  EXPECT_EQ(std::vector<int16_t>(&t.VertexElement[1], &t.VertexElement[1] + outline), vertices);

  EXPECT_EQ(p.command.ViewState, 0);
  EXPECT_EQ(p.viewScale.SpecialSnapButton, 2);
  EXPECT_EQ(para->Button(16).value, 1);
  EXPECT_EQ(p.command.record.StepCount, 1);
  EXPECT_EQ(p.command.display.StatusPrompt, "1' a point");
  EXPECT_EQ(in.StepPickLayer[11], 6);
  EXPECT_EQ(in.StepPickObject[11], 7);
  EXPECT_EQ(in.StepPickElement[11], 8);
  EXPECT_EQ(in.StepPickObject2[11], 9);
  EXPECT_EQ(in.StepPickElement2[11], 10);

  run.Click(50, 50);
  const std::vector<std::string> journal = run.Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().rfind("122,", 0), 0u) << journal.back();  // the point journaled as crossing snap 122
}

// The point picked shows in the status bar only while it shows pick details;
// with no piece current the outline left loaded is no piece of its own.
TEST_F(CrossingPickTest, WithoutPickDetailsOrACurrentPieceTheOutlineSearchStillFindsThePiece) {
  p.shell.MessToolbarMode = 0;
  p.shell.InfoPanels = {"kept", "kept too"};
  p.store.CurrentObject = 0;  // a's outline stays loaded
  RunViewCommand(p, 108);
  run.Click(5, 0.2f);
  EXPECT_EQ(p.command.ViewState, 109);
  EXPECT_EQ(First().Pattern, a);
  EXPECT_EQ(p.shell.InfoPanels[0], "kept");
  EXPECT_EQ(p.shell.InfoPanels[1], "kept too");
}

// A seam runs inside the outline; a click nearer the seam than the outline
// still picks the outline segment, on the current piece as on another.
TEST_F(CrossingPickTest, ASeamBesideTheOutlineIsNoSegmentToPick) {
  const int16_t c = Piece({{200, 0}, {210, 0}, {210, 10}, {200, 10}});
  float code = 0;
  for (auto [x, y] : {std::pair{201.0f, 1.0f}, {209, 1}, {209, 9}, {201, 9}, {201, 1}}) {
    Vertex(tamsu::store::ElemSeamVertex, x, y, code);
    code = 1;
  }
  tamsu::geomutil::UpdateObjectBounds(p, c);
  for (const int16_t current : {c, a}) {
    SCOPED_TRACE(current == c ? "current" : "another");
    p.store.CurrentObject = current;
    tamsu::store::LoadCurveToTempPoints(p, current);
    RunViewCommand(p, 108);
    run.Click(205, 1.2f);  // 0.2 off the seam, 1.2 off the outline's bottom edge
    EXPECT_EQ(p.command.ViewState, 109);
    EXPECT_EQ(First().Pattern, c);
    EXPECT_EQ(First().X, 200);
    EXPECT_EQ(First().Y, 0);
    SelectSnap(p, 3);
  }
}

TEST_F(CrossingPickTest, AnotherSnapChoiceEndsWaitingPicks) {
  SelectSnap(p, 11);  // button 17
  EXPECT_EQ(p.command.ViewState, 110);
  run.Click(5, 0.2f);
  EXPECT_EQ(p.command.ViewState, 111);
  SelectSnap(p, 3);
  EXPECT_EQ(p.command.ViewState, 0);
  EXPECT_EQ(p.viewScale.SpecialSnapButton, 0);
  EXPECT_EQ(p.command.record.StepCount, 1);
  EXPECT_EQ(p.command.display.StatusPrompt, "1' a point");
  EXPECT_EQ(p.command.savedView.CurrentStep, 0);
}

}  // namespace
