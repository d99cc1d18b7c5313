// Clicks as step inputs: points and their snaps, picking up and dropping a
// piece, a piece for the command, a notch.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "marker/command/step_picks.h"
#include "marker/view/numeric.h"
#include "platform/canvas.h"

namespace commandtest {
namespace {

using StepPicks = CommandFixture;

TEST(LatticeSnap, TakesTheNearestCandidateTheFirstOfEquals) {
  const float offsets[] = {5};
  const struct {
    float v, pitch, origin, want;
  } kCases[] = {
      {8, 10, 0, 5},     {2, 10, 0, 0},  {2.5f, 10, 0, 0},  // half-way: the first
      {7.5f, 10, 0, 5},  {18, 10, 0, 15}, {3, 0, 0, 3},     // pitch 0: as clicked
      {-2, 10, 0, -5},   {15, 10, 1, 16},  {13, 10, 1, 11},
  };
  for (const auto& c : kCases)
    EXPECT_FLOAT_EQ(marker::command::SnapToLatticeAxis(c.v, c.pitch, c.origin, offsets, 1), c.want) << c.v;
}

TEST_F(StepPicks, PointStepsStoreTheSnappedClick) {
  LayRectangle(20, 20, 10, 10);
  const struct {
    int16_t snap;
    float x, y, wantX, wantY;
  } kCases[] = {
      {0, 12.5f, 30, 12.5f, 30},  // free
      {1, 29, 21, 30, 20},        // the nearest outline vertex
      {9, 8, 33, 5, 34},          // lattice: x pitch 10 with offset 5, y pitch 10 with offset 4
      {9, 8, 31, 5, 30},
  };
  p.lattice.XPitch = 10, p.lattice.XOffsetCount = 1, p.lattice.XOffsets[1] = 5;
  p.lattice.YPitch = 10, p.lattice.YOffsetCount = 1, p.lattice.YOffsets[1] = 4;
  for (const auto& c : kCases) {
    p.steps.MarkerSnapMode = c.snap;
    run->Define("TestCmd", {{kStepPoint}, {kStepPoint}});
    run->Click(c.x, c.y);
    EXPECT_EQ(p.steps.CurrentStep, 2) << c.snap;
    EXPECT_NEAR(p.steps.PickX[1], c.wantX, 0.01) << c.snap;
    EXPECT_NEAR(p.steps.PickY[1], c.wantY, 0.01) << c.snap;
  }
  // A tracked point never advances.
  run->Define("TestCmd", {{kStepTracked}});
  run->Click(50, 50);
  EXPECT_EQ(p.steps.CurrentStep, 1);
  EXPECT_EQ(runs, 0);
}

TEST_F(StepPicks, APieceIsPickedUpCarriedAndDropped) {
  const int16_t a = LayRectangle(20, 20, 10, 10);
  run->Define("TestCmd", {{kStepPickUp}, {kStepDrop}});
  run->Click(25, 25);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, a);
  EXPECT_EQ(p.steps.CarryState, 1);
  EXPECT_EQ(p.outline.Count, 5);  // the placed outline, closed
  EXPECT_FLOAT_EQ(p.outline.X[2], 30);
  run->Move(40, 40);  // the XOR outline follows; moving on erases it
  EXPECT_EQ(p.steps.StepFeedbackShown, 1);
  run->Click(60, 50);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(p.steps.CarryState, 0);
  // Dropped where clicked, across and along: each from its own coordinate.
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PosX, 60);
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PosY, 50);
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PlacedXMax, 70);
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PlacedYMax, 60);
  EXPECT_EQ(p.steps.StepFeedbackShown, 0);
}

TEST_F(StepPicks, AClickOnNothingEndsTheCommandWithoutAWord) {
  LayRectangle(20, 20, 10, 10);
  const int16_t kinds[] = {kStepPickUp, kStepPiece, kStepNotch, kStepDrop};
  for (int16_t kind : kinds) {
    p.pieces.CurrentMarkerPiece = 0;
    run->Define("TestCmd", {{kind}});
    run->Click(80, 80);
    EXPECT_EQ(p.steps.StepCount, 0) << kind;
  }
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StepPicks, APieceForTheCommandAndItsNotch) {
  // Notches (kind 20..29) mark the point before them; a text anchor's two
  // data entries are skipped.
  const int16_t a = LayRectangle(20, 20, 10, 10, {{2, 0, 1}, {0, 0, 21}, {8, 0, 1}, {0, 0, 22}, {5, 5, 50}, {0, 0, 23},
                                                  {0, 0, 1}});
  run->Define("TestCmd", {{kStepPiece, "<= kMarkNum"}, {kStepNotch}, {kStepValue}});
  run->Click(25, 25);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, a);
  EXPECT_EQ(p.steps.Code[1], -1);
  run->Click(27.5f, 20.5f);
  EXPECT_EQ(p.steps.CurrentStep, 3);
  EXPECT_EQ(p.steps.StepNotches[2], 2);
  // Half-way between two notches: the first.
  run->Define("TestCmd", {{kStepPiece}, {kStepNotch}, {kStepValue}});
  run->Click(25, 25);
  run->Click(25, 20.5f);
  EXPECT_EQ(p.steps.StepNotches[2], 1);
  // A command going round again: a piece without notches ends it at the
  // notch step, whatever the step found the round before.
  LayRectangle(40, 5, 10, 10);
  run->Define("TestCmd", {{kStepPiece}, {kStepNotch}});
  p.steps.RepeatStep = 1;
  run->Click(25, 25);
  run->Click(27.5f, 20.5f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(p.steps.CurrentStep, 1);
  run->Click(45, 10);
  run->Click(45, 5.5f);
  EXPECT_EQ(p.steps.StepCount, 0);
  EXPECT_EQ(runs, 1);
  runs = 0;
  // A copied piece is refused by "<= kMarkNum".
  const int16_t copy = LayRectangle(50, 50, 10, 10);
  p.pieces.GarmentPieceCount = copy - 1;
  run->Define("TestCmd", {{kStepPiece, "<= kMarkNum"}});
  run->Click(55, 55);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  EXPECT_EQ(p.steps.StepCount, 0);
  EXPECT_EQ(runs, 0);
}

// What the fabric view shows: the picked notch's cross in white, kept
// while another piece is picked up and carried; the dropped piece in its
// laid pen where it now lies.
TEST_F(StepPicks, TheFabricShowsThePickedNotchAndTheDroppedPiece) {
  for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
  p.shell.layout.BackgroundColour = 0x808000;
  p.display.MatchPickMode = 2;  // an upright cross line
  const auto colourAt = [&](float x, float y) {
    const platform::PixelPoint q = fabric.ToPixel(x, y);
    return fabric.PixelColour(q.x, q.y);
  };
  const int16_t a = LayRectangle(20, 20, 10, 10, {{2, 0, 1}, {0, 0, 21}, {8, 0, 1}, {0, 0, 22}, {0, 0, 1}});
  const int16_t b = LayRectangle(5, 5, 10, 10);
  run->Define("TestCmd", {{kStepPiece}, {kStepNotch}, {kStepValue}});
  run->Click(25, 25);
  run->Click(27.5f, 20.5f);  // the second notch, at (28, 20)
  ASSERT_EQ(p.steps.StepNotches[2], 2);
  EXPECT_EQ(colourAt(28, 25), marker::view::MkPenColour(p, 1));
  p.match.PickCount = 1, p.match.PickPiece[1] = a, p.match.PickNotch[1] = 2;
  run->Define("TestCmd", {{kStepPickUp}, {kStepDrop}});
  run->Click(10, 10);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, b);
  EXPECT_EQ(colourAt(28, 25), marker::view::MkPenColour(p, 1)) << "another piece's notch cross is kept";
  run->Click(2, 30);  // within the marker's length
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(colourAt(7, 30), marker::view::MkPenColour(p, static_cast<int16_t>(p.pieces.Piece(b).LaidFlag + 1)));
}

}  // namespace
}  // namespace commandtest
