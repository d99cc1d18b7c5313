// The piece-curve previews driven through the cut and facing palettes: the
// preview appears when the confirming step becomes current, the executor
// takes it off the screen, and the command replays to the same store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/preview_piece_curves.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint;

struct CurvePaletteTest : piecetest::CutTest {
  void SetUp() override {
    CutTest::SetUp();
    pieces::RegisterCutPalettes(p);
    ui::Load(t.ui, pieces::kCutForm);
    ui::Load(t.ui, pieces::kFacingForm);
  }
  void Press(std::string_view control, std::string_view form) {
    ui::Control* c = ui::FindForm(t.ui, form)->Find(control);
    ASSERT_NE(c, nullptr) << control;
    c->on.Click(*c);
  }
  int RedPixels() const {
    const int32_t red = geomutil::PenColour(2, p.shell.layout.BackgroundColour);
    int n = 0;
    for (int32_t y = 0; y < canvas.Height(); ++y)
      for (int32_t x = 0; x < canvas.Width(); ++x) n += canvas.PixelColour(x, y) == red ? 1 : 0;
    return n;
  }
  // The confirming step `step` is current, its preview shown in the
  // AuxPointBuffer, and no operation was refused on the way.
  void ExpectPreviewAt(int16_t step, int16_t least) {
    EXPECT_EQ(p.command.record.CurrentStep, step);
    EXPECT_GE(p.work.Aux.Count, least);
    EXPECT_GT(RedPixels(), 0);
    EXPECT_TRUE(messages.empty()) << "message " << (messages.empty() ? 0 : messages.front());
  }
};

TEST_F(CurvePaletteTest, CutAlongAParallelCurveShowsItBeforeTheConfirmation) {
  const struct {
    const char* distance;
    float used;
    piecetest::CutTest::Box band;
  } kCases[] = {{"1", 1, {0, 0, 10, 1}}, {"0", pieces::kLeastOffset, {0, 0, 10, 0}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.distance);
    SetUp();
    Rectangle();
    Press("ParallelCrv", pieces::kCutForm);
    run.Click(0, 0);
    run.Click(10, 0);
    run.Type(c.distance);
    ExpectPreviewAt(4, 2);
    EXPECT_EQ(p.command.input.StepValue[2], c.used);
    run.Type("Y");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], c.band);
    ExpectReplayGivesTheSame();
  }
}

TEST_F(CurvePaletteTest, TaperedCutShowsItsCurveAndReplays) {
  Rectangle();
  Press("IncParallelCrv", pieces::kCutForm);
  run.Click(10, 0);
  run.Click(0, 0);
  run.Type("1");
  run.Type("3");
  ExpectPreviewAt(5, 2);
  EXPECT_EQ(p.pieces.TaperWidth[1], 3) << "the second pick's width at the stretch's start";
  EXPECT_EQ(p.pieces.TaperWidth[2], 1);
  run.Type("Y");
  EXPECT_EQ(Pieces().size(), 2u);
  ExpectReplayGivesTheSame();
}

TEST_F(CurvePaletteTest, StraightCutShowsItsCrossingsAndTheCutTakesThemAway) {
  Rectangle();
  Press("PallLnDist", pieces::kCutForm);
  for (const char* in : {"0,0", "10,0", "0,0", "2"}) run.Type(in);
  ExpectPreviewAt(5, 2);
  EXPECT_NEAR(p.work.Aux.Y[1], 2, 1e-4);
  EXPECT_NEAR(p.work.Aux.Y[2], 2, 1e-4);
  run.Type("Y");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 2}, {0, 2, 10, 6}}));
  EXPECT_EQ(RedPixels(), 0) << "the previewed line is gone";
  ExpectReplayGivesTheSame();
}

TEST_F(CurvePaletteTest, FacingAlongAParallelCurveShowsItBeforeTheSide) {
  Rectangle();
  p.pieces.MirrorAngle = 0;
  Press("ParallelCrv", pieces::kFacingForm);
  run.Click(0, 0);
  run.Click(10, 0);
  run.Type("1");
  ExpectPreviewAt(4, 2);
  run.Click(0, 0);
  run.Type("0,0");
  ASSERT_EQ(Pieces().size(), 2u);
  ExpectReplayGivesTheSame();
}

TEST_F(CurvePaletteTest, ClearingTheCommandAtItsConfirmationErasesThePreview) {
  Rectangle();
  Press("ParallelCrv", pieces::kCutForm);
  run.Click(0, 0);
  run.Click(10, 0);
  const int before = RedPixels();  // the selected piece's control points
  run.Type("1");
  ASSERT_GT(RedPixels(), before);
  command::ClearCommand(p);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_LE(RedPixels(), before);
  EXPECT_EQ(Pieces().size(), 1u);
}

// ---- Commands of the symbol and translation palettes, defined here ----------------------------

TEST_F(CurvePaletteTest, SymbolTaperFromAPointToTheFirstRunsToTheListsEnd) {
  Rectangle();
  const int16_t n = p.drawing.TempPoints.Count;
  ASSERT_GE(n, 4);
  run.Define("Sym_IncParallelCrv-1",
             {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepValue}, {kStepString, "", "", -23}});
  run.Click(10, 6);  // control point 3
  run.Click(0, 0);   // control point 1: the list's end
  run.Type("1");
  run.Type("2");
  ExpectPreviewAt(5, 2);
  EXPECT_EQ(p.pieces.TaperWidth[3], 1);
  EXPECT_EQ(p.pieces.TaperWidth[n], 2);
  EXPECT_EQ(p.pieces.TaperKey[1], 0);
}

TEST_F(CurvePaletteTest, MirrorLineAcrossThePieceIsShownBetweenItsCrossings) {
  Rectangle();
  run.Define("Sym_MirrorPartPcs", {{kStepPoint}, {kStepPoint}, {kStepString, "", "", 77}});
  run.Type("5,1");
  run.Type("5,2");
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  ASSERT_EQ(p.crossings.Count, 2);
  EXPECT_NEAR(p.crossings.X[1], 5, 1e-4);
  EXPECT_NEAR(std::fabs(p.crossings.Y[2] - p.crossings.Y[1]), 6, 1e-4);
  EXPECT_GT(RedPixels(), 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
