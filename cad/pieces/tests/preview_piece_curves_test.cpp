// The previews of the confirming steps of the cut, facing, symbol, mirror
// and change-part commands: what each builds into the buffers from the
// earlier steps, what it draws, that it draws the same when it runs again
// after a redraw, and that ending the command takes it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/preview_piece_curves.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/element_store.h"

namespace {

using namespace tamsu;
using piecetest::Pts;

// The 50 x 30 rectangle with 20 control points, counter-clockwise from (0, 0):
// 1..6 the bottom edge, 6..11 the right, 11..16 the top, 16..20 the left.
Pts Outline20() {
  Pts pts;
  for (int i = 0; i <= 5; ++i) pts.emplace_back(10.0f * i, 0.0f);
  for (int i = 1; i <= 5; ++i) pts.emplace_back(50.0f, 6.0f * i);
  for (int i = 1; i <= 5; ++i) pts.emplace_back(50.0f - 10.0f * i, 30.0f);
  for (int i = 1; i <= 4; ++i) pts.emplace_back(0.0f, 30.0f - 6.0f * i);
  pts.emplace_back(0.0f, 0.0f);  // the closing vertex
  return pts;
}

struct CurvePreviewTest : piecetest::PieceTest {
  int16_t piece = 0;
  int32_t red = 0, yellow = 0;

  void SetUp() override {
    PieceTest::SetUp();
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);
    red = geomutil::PenColour(2, p.shell.layout.BackgroundColour);
    yellow = geomutil::PenColour(3, p.shell.layout.BackgroundColour);
    canvas.BackColor = p.shell.layout.BackgroundColour;
    canvas.Cls();
  }
  void Rectangle20(const Pts& seam = {}) {
    piece = Piece(Outline20(), seam);
    std::vector<int16_t> shapes(20, 2);
    LoadTempPoints(piece, shapes);
  }
  // Notch (or symbol) vertices of the CurrentObject with these third values.
  std::vector<int16_t> Marks(int16_t type, const Pts& pts, const std::vector<float>& values) {
    std::vector<int16_t> ids;
    for (size_t i = 0; i < pts.size(); ++i) {
      float v = values[i];
      ids.push_back(store::AddObjectVertex(p, type, pts[i].first, pts[i].second, v, 0));
      p.store.ElemValue[ids.back()] = values[i];
    }
    return ids;
  }
  // The command `name` standing at its step `step`, whose entry code is `code`.
  void At(const std::string& name, int16_t step, int16_t code) {
    auto& r = p.command.record;
    r.CommandName = name;
    r.CommandVerb = name.substr(name.find('_') + 1);
    r.StepCount = step;
    for (int16_t k = 0; k < step; ++k) r.StepKinds[static_cast<size_t>(k)] = command::kStepControlPoint;
    r.StepOps[static_cast<size_t>(step - 1)] = code;
    r.CurrentStep = step;
  }
  void Picks(int16_t a, int16_t b) {
    p.command.input.StepElement[0] = a;
    p.command.input.StepElement[1] = b;
  }
  void Values(float v3, float v4 = 0) {
    p.command.input.StepValue[2] = v3;
    p.command.input.StepValue[3] = v4;
  }
  void Run() { command::RunStepOperation(p); }

  std::vector<uint32_t> Screen() const {
    const auto n = static_cast<size_t>(canvas.Width()) * static_cast<size_t>(canvas.Height());
    return {canvas.Pixels(), canvas.Pixels() + n};
  }
  int Pixels(int32_t colour) const {
    int n = 0;
    for (int32_t y = 0; y < canvas.Height(); ++y)
      for (int32_t x = 0; x < canvas.Width(); ++x) n += canvas.PixelColour(x, y) == colour ? 1 : 0;
    return n;
  }
  const store::AuxPointBuffer& Aux() const { return p.work.Aux; }
};

// ---- Parallel curves -------------------------------------------------------------------------

TEST_F(CurvePreviewTest, ConstantDistanceZeroBecomesTheLeastOffsetInTheStepItself) {
  Rectangle20();
  At("Cut_ParallelCrv", 4, -22);
  Picks(6, 11);  // the right edge, corner to corner
  Values(0);
  Run();
  EXPECT_EQ(p.command.input.StepValue[2], pieces::kLeastOffset) << "the command executes with it";
  for (int16_t k = 1; k <= 20; ++k) {
    EXPECT_EQ(p.pieces.SegmentWidth[k], pieces::kLeastOffset) << k;
    EXPECT_EQ(p.pieces.TaperWidth[k], 0) << k;
    EXPECT_EQ(p.pieces.TaperKey[k], 0) << k;
    EXPECT_EQ(p.pieces.CornerKind[k], 0) << k;
  }
  ASSERT_GE(Aux().Count, 2);
  for (int16_t i = 1; i <= Aux().Count; ++i) EXPECT_NEAR(Aux().X[i], 50, 1e-3) << i;
  EXPECT_GT(Pixels(red), 0);
}

TEST_F(CurvePreviewTest, ControlPointOneWithAFarSecondTakesTheStretchToTheListsEnd) {
  Rectangle20();
  At("Cut_ParallelCrv", 4, -22);
  Picks(1, 15);
  Values(1);
  Run();
  // 15 .. 20: the top edge's left part and the left edge, never the bottom's right part.
  ASSERT_GE(Aux().Count, 2);
  for (int16_t i = 1; i <= Aux().Count; ++i) EXPECT_LE(Aux().X[i], 11.001f) << i;
  // The symbol rule keeps 1 .. 15: the curve runs along the bottom.
  At("Sym_ParallelCrv-1", 4, -22);
  Run();
  ASSERT_GE(Aux().Count, 2);
  bool right = false;
  for (int16_t i = 1; i <= Aux().Count; ++i) right = right || Aux().X[i] > 48;
  EXPECT_TRUE(right);
}

TEST_F(CurvePreviewTest, TaperedWidthsBelongToThePointsPickedFirstAndSecond) {
  const struct {
    const char* command;
    int16_t s1, s2;
    float v3, v4;
    int16_t a, b;  // the range
    float wa, wb;  // the widths at its ends
  } kCases[] = {
      {"Cut_IncParallelCrv", 9, 3, 2, 4, 3, 9, 4, 2},
      {"Cut_IncParallelCrv", 3, 9, 2, 4, 3, 9, 2, 4},
      {"Fac_IncParallelCrv", 9, 3, 0, 4, 3, 9, 4, pieces::kLeastOffset},
      {"Sym_IncParallelCrv-1", 7, 1, 2, 4, 7, 20, 2, 4},
      {"Sym_IncParallelCrv-1", 9, 3, 2, 4, 3, 9, 4, 2},
  };
  Rectangle20();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.s1) + "/" + std::to_string(c.s2));
    At(c.command, 5, -23);
    Picks(c.s1, c.s2);
    Values(c.v3, c.v4);
    Run();
    EXPECT_EQ(p.command.input.StepValue[2], c.v3) << "the typed values stay";
    for (int16_t k = 1; k <= 20; ++k) {
      const bool end = k == c.a || k == c.b;
      EXPECT_EQ(p.pieces.TaperKey[k], end ? 1 : 0) << k;
      EXPECT_EQ(p.pieces.SegmentWidth[k], 0) << k;
      if (!end) {
        EXPECT_EQ(p.pieces.TaperWidth[k], 0) << k;
      }
    }
    EXPECT_EQ(p.pieces.TaperWidth[c.a], c.wa);
    EXPECT_EQ(p.pieces.TaperWidth[c.b], c.wb);
    EXPECT_GE(Aux().Count, 2);
  }
  EXPECT_GT(Pixels(red), 0);
}

// A step that holds no point of the list (none, or past its end) shows no
// tapered curve and sets no taper, whichever step it is.
TEST_F(CurvePreviewTest, TaperedCurveWithAStepOffTheListShowsNothing) {
  const struct {
    int16_t s1, s2;
  } kCases[] = {{3, 0}, {0, 9}, {3, 21}, {21, 9}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.s1) + "/" + std::to_string(c.s2));
    SetUp();
    Rectangle20();
    At("Cut_IncParallelCrv", 5, -23);
    Picks(c.s1, c.s2);
    Values(2, 4);
    Run();
    EXPECT_EQ(Aux().Count, 0);
    EXPECT_EQ(Pixels(red), 0);
    for (int16_t k = 1; k <= 20; ++k) EXPECT_EQ(p.pieces.TaperKey[k], 0) << k;
  }
}

TEST_F(CurvePreviewTest, CurveCarriedToTheSeamEndsOnItOrIsNotShown) {
  // No seam chain: the first segment's line crosses none.
  Rectangle20();
  At("Sym_ParallelCrvToSti", 4, -22);
  Picks(6, 11);
  Values(1);
  Run();
  EXPECT_EQ(Pixels(red), 0);

  SetUp();
  Rectangle20({{-5, -5}, {55, -5}, {55, 35}, {-5, 35}, {-5, -5}});
  At("Sym_ParallelCrvToSti", 4, -22);
  Picks(6, 11);
  Values(1);
  Run();
  const int16_t n = Aux().Count;
  ASSERT_GE(n, 2);
  EXPECT_NEAR(Aux().Y[1], -5, 1e-3);
  EXPECT_NEAR(Aux().Y[n], 35, 1e-3);
  EXPECT_NEAR(std::fabs(Aux().X[1] - 50), 1, 1e-3);
  EXPECT_NEAR(std::fabs(Aux().X[n] - 50), 1, 1e-3);
  EXPECT_GT(Pixels(red), 0);
}

// ---- Notch and symbol runs --------------------------------------------------------------------

TEST_F(CurvePreviewTest, NotchRunGivesItsPointsWithTheirMarkers) {
  Rectangle20();
  // Pen codes 0, 1, 5, 1 from (20, 0) into the piece and back to (30, 0); a
  // symbol vertex follows and is not part of the run.
  const auto ids = Marks(store::ElemNotchVertex, {{20, 0}, {22, 5}, {26, 5}, {30, 0}}, {10, 11, 15, 11});
  Marks(store::ElemSymbolVertex, {{1, 1}}, {11});
  At("Cut_NotchCurve", 2, -24);
  const struct {
    int16_t picked;
  } kPicks[] = {{ids[0]}, {ids[2]}, {ids[3]}};
  for (const auto& c : kPicks) {
    SCOPED_TRACE(c.picked);
    p.command.input.StepElement[0] = c.picked;
    Run();
    ASSERT_EQ(Aux().Count, 4);
    const int16_t flags[4][2] = {{1, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int16_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(Aux().PointMark[i], flags[i - 1][0]) << i;
      EXPECT_EQ(Aux().SectionMark[i], flags[i - 1][1]) << i;
    }
    EXPECT_FLOAT_EQ(Aux().X[1], 20);
    EXPECT_FLOAT_EQ(Aux().X[4], 30);
    EXPECT_FLOAT_EQ(Aux().Y[4], 0);
  }
  EXPECT_GT(Pixels(red), 0);
  // A symbol command does not take a notch.
  At("Cut_SymbolCurve", 2, -24);
  Run();
  EXPECT_EQ(Aux().Count, 0);
}

TEST_F(CurvePreviewTest, RunWhoseEndsFindNoPointIsNotShown) {
  Rectangle20();
  const auto ids = Marks(store::ElemSymbolVertex, {{20, 0}, {25, 15}, {30, 0}}, {20, 26, 21});
  At("Fac_SymbolCurve", 2, -24);
  p.command.input.StepElement[0] = ids[1];
  Run();
  ASSERT_EQ(Aux().Count, 3);
  EXPECT_EQ(Aux().PointMark[2], 1) << "6: a numbered corner";
  EXPECT_EQ(Aux().SectionMark[2], 1);
  EXPECT_GT(Pixels(red), 0);
  // The snap searches the current piece: without one it finds nothing.
  command::ClearCommand(p);
  canvas.Cls();
  At("Fac_SymbolCurve", 2, -24);
  p.command.input.StepElement[0] = ids[1];
  p.store.CurrentObject = 0;
  Run();
  EXPECT_EQ(Pixels(red), 0);
}

// The store gives its elements again once the ring is used: a run walked
// back from its last vertex reaches its first wherever the store put them,
// also through element 1 (the first piece's header, deleted).
TEST_F(CurvePreviewTest, NotchRunThroughTheStoresFirstElementIsWalkedWhole) {
  const int16_t first = Piece({{100, 100}, {110, 100}, {110, 110}});
  ASSERT_EQ(first, 1);
  Rectangle20();
  std::vector<int16_t> filler;
  for (float v = 0;;) {
    const int16_t e = store::AddObjectVertex(p, store::ElemSymbolVertex, 1, 1, v, 0);
    if (e == 0) break;
    filler.push_back(e);
  }
  store::DeleteObject(p, first);
  p.store.CurrentObject = piece;
  for (size_t k = 1; k <= 20; ++k) store::DeleteObjectVertex(p, filler[filler.size() - k]);
  // Pen code 0 first, then 1 until element 1 has come and two more after it.
  std::vector<int16_t> ids;
  for (int after = -1; after < 2 && ids.size() < 30;) {
    float v = ids.empty() ? 10 : 11;
    ids.push_back(store::AddObjectVertex(p, store::ElemNotchVertex, ids.empty() ? 20 : 22, 5, v, 0));
    p.store.ElemValue[ids.back()] = v;
    if (ids.back() == 1 || after >= 0) ++after;
  }
  ASSERT_NE(std::find(ids.begin() + 1, ids.end(), 1), ids.end()) << "element 1 inside the run";
  At("Cut_NotchCurve", 2, -24);
  p.command.input.StepElement[0] = ids.back();
  Run();
  EXPECT_EQ(Aux().Count, static_cast<int16_t>(ids.size()));
  EXPECT_FLOAT_EQ(Aux().X[1], 20) << "the run's first vertex";
}

TEST_F(CurvePreviewTest, NotchRunLongerThanTheBufferStopsAtIt) {
  Rectangle20();
  std::vector<float> values(store::kWorkBufferSize + 20, 11);
  values[0] = 10;
  Pts pts(values.size(), {20, 0});
  pts.back() = {30, 0};
  std::vector<int16_t> ids;
  // As many vertices as the store holds beside the piece.
  for (size_t i = 0; i < values.size(); ++i) {
    float v = values[i];
    const int16_t e = store::AddObjectVertex(p, store::ElemNotchVertex, pts[i].first, pts[i].second, v, 0);
    if (e == 0) break;
    p.store.ElemValue[e] = values[i];
    ids.push_back(e);
  }
  if (ids.size() <= static_cast<size_t>(store::kWorkBufferSize)) GTEST_SKIP() << "the store holds fewer vertices";
  At("Cut_NotchCurve", 2, -24);
  p.command.input.StepElement[0] = ids[5];
  Run();
  EXPECT_EQ(Aux().Count, store::kWorkBufferSize);
  EXPECT_EQ(Aux().PointMark[Aux().Count], 1);
  EXPECT_EQ(Aux().SectionMark[Aux().Count], 1);
}

// ---- Lines and the fitted chain ----------------------------------------------------------------

TEST_F(CurvePreviewTest, CrossingLineTakesTheFirstTwoCrossings) {
  Rectangle20();
  auto& l = p.crossings;
  At("Cut_PallLnDist", 5, -21);
  l.Count = 1;
  Run();
  EXPECT_EQ(Aux().Count, 0) << "one crossing makes no line";
  EXPECT_EQ(Pixels(red), 0);
  l.Count = 3;
  l.X[1] = 5, l.Y[1] = 0, l.X[2] = 5, l.Y[2] = 30, l.X[3] = 40, l.Y[3] = 30;
  Run();
  ASSERT_EQ(Aux().Count, 2);
  EXPECT_EQ(Aux().X[1], 5);
  EXPECT_EQ(Aux().Y[2], 30);
  EXPECT_GT(Pixels(red), 0);
  l.Count = 1;
  Run();
  EXPECT_EQ(Aux().Count, 0) << "the line shown before is taken away";
  EXPECT_EQ(Pixels(red), 0);
}

TEST_F(CurvePreviewTest, MirrorLinesAcrossThePieceAndBetweenTwoControlPoints) {
  Rectangle20();
  auto& in = p.command.input;
  At("Sym_MirrorPartPcs", 3, 77);
  in.StepX[0] = 25, in.StepY[0] = 10, in.StepX[1] = 25, in.StepY[1] = 20;
  Run();
  ASSERT_EQ(p.crossings.Count, 2);
  EXPECT_NEAR(p.crossings.X[1], 25, 1e-3);
  EXPECT_NEAR(p.crossings.X[2], 25, 1e-3);
  EXPECT_NEAR(std::fabs(p.crossings.Y[1] - p.crossings.Y[2]), 30, 1e-3);
  EXPECT_GT(Pixels(red), 0);

  SetUp();
  Rectangle20();
  At("Tan_ModifyMirrPcs", 3, 79);
  Picks(3, 21);
  Run();
  EXPECT_EQ(Pixels(red), 0) << "a position off the list";
  Picks(3, 13);
  Run();
  EXPECT_GT(Pixels(red), 0);
}

TEST_F(CurvePreviewTest, ChangedPartFitsTheChainBetweenTheControlPoints) {
  Rectangle20();
  auto& c = p.work.Chain;
  // A chain drawn from near (40, 0) to near (20, 0), bowing into the piece.
  const float xs[] = {41, 30, 19}, ys[] = {1, 8, 1};
  c.Count = 3;
  for (int16_t i = 1; i <= 3; ++i) {
    c.X[i] = c.OldX[i] = xs[i - 1];
    c.Y[i] = c.OldY[i] = ys[i - 1];
    c.PenFlag[i] = i > 1 ? 1 : 0;
  }
  c.Fixed[1] = c.Fixed[3] = 1;
  At("Mod_ChangePart", 3, -20);
  Picks(3, 5);  // (20, 0) and (40, 0)
  Run();
  EXPECT_FLOAT_EQ(c.X[1], 20) << "the chain was turned: its first point was nearer position 5";
  EXPECT_FLOAT_EQ(c.Y[1], 0);
  EXPECT_FLOAT_EQ(c.X[3], 40);
  ASSERT_GE(Aux().Count, 2);
  EXPECT_FLOAT_EQ(Aux().X[1], 20);
  EXPECT_FLOAT_EQ(Aux().X[Aux().Count], 40);
  EXPECT_GT(Pixels(yellow), 0);
}

// ---- Running again and clearing ------------------------------------------------------------------

TEST_F(CurvePreviewTest, EveryPreviewDrawsTheSameAgainAndGoesWithItsCommand) {
  const struct {
    const char* command;
    int16_t step, code;
  } kCases[] = {
      {"Cut_ParallelCrv", 4, -22},      {"Cut_IncParallelCrv", 5, -23}, {"Fac_NotchCurve", 2, -24},
      {"Cut_PallLnSnap", 4, -21},       {"Mod_ChangePart", 3, -20},     {"Sym_MirrorPartPcs", 3, 77},
      {"Tan_ModifyMirrPcs", 3, 79},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.command);
    SetUp();
    Rectangle20();
    const auto ids = Marks(store::ElemNotchVertex, {{20, 0}, {22, 5}, {30, 0}}, {10, 15, 11});
    auto& in = p.command.input;
    At(k.command, k.step, k.code);
    Picks(6, 11);
    Values(1, 2);
    if (k.code == -24) in.StepElement[0] = ids[1];
    in.StepX[0] = 25, in.StepY[0] = 10, in.StepX[1] = 25, in.StepY[1] = 20;
    p.crossings.Count = 2;
    p.crossings.X[1] = 5, p.crossings.Y[1] = 0, p.crossings.X[2] = 5, p.crossings.Y[2] = 30;
    auto& c = p.work.Chain;
    c.Count = 2;
    c.X[1] = c.OldX[1] = 41, c.Y[1] = c.OldY[1] = 2, c.X[2] = c.OldX[2] = 19, c.Y[2] = c.OldY[2] = 2;
    c.PenFlag[2] = 1;
    const std::vector<uint32_t> blank = Screen();
    Run();
    const std::vector<uint32_t> once = Screen();
    EXPECT_NE(once, blank) << "something is shown";
    Run();
    EXPECT_EQ(Screen(), once) << "running again draws the same";
    command::ClearCommand(p);
    // What the preview coloured is coloured so no more (77 shows the piece's
    // control points again, in their own colours).
    const std::vector<uint32_t> after = Screen();
    size_t kept = 0;
    for (size_t i = 0; i < once.size(); ++i) kept += once[i] != blank[i] && after[i] == once[i] ? 1 : 0;
    EXPECT_EQ(kept, 0u);
    if (k.code < 0) {
      EXPECT_EQ(Aux().Count, 0);
      EXPECT_EQ(p.work.Chain.Count, 0);
    }
  }
}

}  // namespace
