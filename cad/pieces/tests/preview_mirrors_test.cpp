// The mirror, grain-line and closing-curve previews: the section mirrored
// on either side of its axis (numbered vertices into the chain, every vertex
// into the guide), the grain line moved by its end, middle or vector, the
// closing curve fitted from whichever end it was drawn and turned back, and
// the command's clearing taking each figure off.
#include "cad/pieces/preview_mirrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/view_scale.h"
#include "cad/pieces/cut_lines.h"
#include "cad/pieces/tests/preview_fixture.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "testing/command_driver.h"

namespace {

using namespace tamsu;
using piecetest::PreviewTest;
using V = PreviewTest::V;
using Pts = std::vector<std::pair<float, float>>;

constexpr int16_t kRed = 2, kGreen = 4, kCyan = 5, kBlue = 6;

// Control points 1 (-20,-20), 2 (20,-20), 3 (25,0), 4 (20,20), 5 (-20,20),
// 6 (-25,0) and 7, the closing one; (0,-25) and (0,25) are not numbered.
// Values 1 are points on a curve, 2 corners.
const std::vector<V> kOctagon = {{-20, -20, 2}, {0, -25, 1, false}, {20, -20, 2}, {25, 0, 1},
                                 {20, 20, 2},   {0, 25, 1, false},  {-20, 20, 2}, {-25, 0, 1}};

Pts Points(const store::ChainBuffer& c) {
  Pts v;
  for (int i = 1; i <= c.Count; ++i) v.emplace_back(c.X[i], c.Y[i]);
  return v;
}
Pts Points(const drafting::OutlineBuffer& b, int from = 1, int to = -1) {
  Pts v;
  for (int i = from; i <= (to < 0 ? b.Count : to); ++i) v.emplace_back(b.X[i], b.Y[i]);
  return v;
}

struct MirrorPreviewTest : PreviewTest {
  void Mirror(int16_t a, int16_t b, int16_t side) {
    auto& in = p.command.input;
    in.StepElement[0] = a, in.StepElement[1] = b, in.StepElement[2] = side;
    Run("Tan_ModifyMirrPcs", -79, 4, 4);
  }
};

TEST_F(MirrorPreviewTest, TheSectionHoldingTheThirdPointIsMirroredAboutTheOtherTwo) {
  const struct {
    int16_t a, b, side;
    Pts axis;                       // from the lower pick to the higher
    Pts chain;                      // the start, then the numbered vertices mirrored about the axis
    std::vector<int16_t> sectionEnds;
    Pts guide;                      // the start, then every vertex of the section as it is
  } kCases[] = {
      // The run from 2 to 4 holds 3.
      {2, 4, 3, {{20, -20}, {20, 20}}, {{20, -20}, {15, 0}, {20, 20}}, {1, 0, 1}, {{20, -20}, {25, 0}, {20, 20}}},
      {4, 2, 3, {{20, -20}, {20, 20}}, {{20, -20}, {15, 0}, {20, 20}}, {1, 0, 1}, {{20, -20}, {25, 0}, {20, 20}}},
      // 5 lies on the other run: from 4 on to the closing vertex, then from
      // the start to 2; the closing vertex stands on the first and is
      // counted once.
      {2, 4, 5,
       {{20, -20}, {20, 20}},
       {{20, 20}, {60, 20}, {65, 0}, {60, -20}, {20, -20}},
       {1, 1, 0, 1, 1},
       {{20, 20}, {0, 25}, {-20, 20}, {-25, 0}, {-20, -20}, {0, -25}, {20, -20}}},
      // The axis from 5 to the closing vertex, mirrored about x = -20: the
      // other run starts at the first vertex, not counted again.
      {5, 7, 2,
       {{-20, 20}, {-20, -20}},
       {{-20, -20}, {-60, -20}, {-65, 0}, {-60, 20}, {-20, 20}},
       {1, 1, 0, 1, 1},
       {{-20, -20}, {0, -25}, {20, -20}, {25, 0}, {20, 20}, {0, 25}, {-20, 20}}},
  };
  for (const auto& c : kCases) {
    store::ResetElementStore(p, 0);
    Piece(kOctagon);
    Mirror(c.a, c.b, c.side);
    const store::ChainBuffer& chain = p.work.Chain;
    EXPECT_EQ(Points(chain), c.chain) << c.a << "," << c.b << "," << c.side;
    std::vector<int16_t> ends, pens;
    for (int i = 1; i <= chain.Count; ++i) ends.push_back(chain.SectionEnd[i]), pens.push_back(chain.PenFlag[i]);
    EXPECT_EQ(ends, c.sectionEnds) << c.side;
    EXPECT_EQ(pens[0], 0);
    for (size_t i = 1; i < pens.size(); ++i) EXPECT_EQ(pens[i], 1) << i;
    EXPECT_EQ(Points(p.redraw.PolylineBufferA), c.guide) << c.side;

    // The axis, and the curve through the mirrored points behind it.
    const drafting::OutlineBuffer& axis = p.redraw.PolylineBufferB;
    ASSERT_EQ(axis.Count, 2);
    EXPECT_EQ(Points(axis), c.axis);
    const store::AuxPointBuffer& aux = p.work.Aux;
    ASSERT_GT(aux.Count, 2);
    for (int i = 1; i <= aux.Count; ++i) EXPECT_EQ(std::make_pair(axis.X[i + 2], axis.Y[i + 2]), std::make_pair(aux.X[i], aux.Y[i]));
    EXPECT_GT(Count(kBlue), 0);
    EXPECT_GT(Count(kRed), 0);
    EXPECT_GT(Count(kCyan), 0);
    command::ClearCommand(p);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MirrorPreviewTest, ARunAgainGivesTheSamePictureAndClearingGivesBackThePiece) {
  const int16_t h = Piece(kOctagon);
  store::DrawObjectOfKind(p, h, kCyan);
  store::DrawTempPoints(p, 1);
  const std::vector<uint32_t> before = Pixels();
  Mirror(2, 4, 5);
  const std::vector<uint32_t> shown = Pixels();
  const Pts chain = Points(p.work.Chain), guide = Points(p.redraw.PolylineBufferA);
  ASSERT_NE(shown, before);
  Mirror(2, 4, 5);  // run again, as after a zoom
  EXPECT_EQ(Pixels(), shown);
  EXPECT_EQ(Points(p.work.Chain), chain);
  EXPECT_EQ(Points(p.redraw.PolylineBufferA), guide);
  command::ClearCommand(p);
  EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0);
  EXPECT_EQ(p.redraw.PolylineBufferB.Count, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(MirrorPreviewTest, APickThatIsNoControlPointEndsTheCommand) {
  Piece(kOctagon);
  Mirror(2, 4, 12);
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
  EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
}

// A vertex value that is no pen code reads as code 0, a corner: its mirrored
// point ends a section like the corners 2 and 4 do, where the curve point 3
// would not; so does code 0 itself.
TEST_F(MirrorPreviewTest, AMirroredPointOfAWildValueEndsASectionLikeACorner) {
  for (float wild : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3.0e9f, 0.0f}) {
    store::ResetElementStore(p, 0);
    Piece(kOctagon);
    p.store.ElemValue[p.drawing.TempPoints.VertexElement[3]] = wild;
    Mirror(2, 4, 3);
    const store::ChainBuffer& chain = p.work.Chain;
    ASSERT_EQ(chain.Count, 3) << wild;
    EXPECT_EQ(chain.SectionEnd[2], 1) << wild;
    command::ClearCommand(p);
  }
}

// A section of more vertices than the guide holds: the guide ends full, its
// first points as they were, and the chain holds the points before the end.
TEST_F(MirrorPreviewTest, ASectionLongerThanTheGuideEndsWithTheGuideFull) {
  std::vector<V> outline = {{-20, -20}, {20, -20}, {25, 0}};
  // Unnumbered points on from 3 towards 4, as many as the guide holds.
  for (int i = 1; i <= drafting::kOutlineBufferSize; ++i) outline.push_back({25, i * 0.001f, 1, false});
  outline.insert(outline.end(), {{20, 20}, {-20, 20}, {-25, 0}});
  Piece(outline);
  Mirror(2, 4, 3);
  const drafting::OutlineBuffer& guide = p.redraw.PolylineBufferA;
  EXPECT_EQ(guide.Count, drafting::kOutlineBufferSize);
  EXPECT_EQ(Points(guide, 1, 2), (Pts{{20, -20}, {25, 0}}));
  EXPECT_EQ(Points(p.work.Chain), (Pts{{20, -20}, {15, 0}}));
}

// A damaged outline whose ring turns back before the closing vertex: the
// walk of the other run still ends, on the first pick.
TEST_F(MirrorPreviewTest, ARingThatNeverReachesTheClosingVertexStillEndsTheWalk) {
  Piece(kOctagon);
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t ea = t.VertexElement[2], eb = t.VertexElement[4], ec = t.VertexElement[5];
  p.store.ElemNext[ec] = eb;  // after 5 the ring goes back to 4
  pieces::MirrorHalf half;
  ASSERT_TRUE(pieces::WalkMirrorHalf(p.store, p.store.CurrentObject, ea, eb, ec, half));
  EXPECT_EQ(half.vertices.front(), eb);
  EXPECT_EQ(half.vertices.back(), ea);
  EXPECT_LE(half.vertices.size(), 65536u) << "no more vertices than the store holds";
}

TEST_F(MirrorPreviewTest, TheGrainLineMovesByItsEndItsMiddleOrAVector) {
  const struct {
    const char* command;
    int16_t code;
    float value;
    Pts chain;
  } kCases[] = {
      {"Tan_SnapGrain", -49, 0, {{5, 5}, {25, 9}}},   // its first end onto step 2's point
      {"Tan_SnapGrain", -49, 1, {{-5, 3}, {15, 7}}},  // its middle
      {"Tan_SnapGrain", -49, 2, {{-15, 1}, {5, 5}}},  // its second end
      {"Tan_MoveGrain", -42, 0, {{-6, 6}, {14, 10}}},  // by step 1 -> step 2
      {"Tan_Grain2Pos", -41, 0, {{5, 5}, {1, 1}}},    // from step 2 to step 1
  };
  const std::vector<uint32_t> before = Pixels();
  for (const auto& c : kCases) {
    drafting::OutlineBuffer& o = p.outline;  // the grain line, as step 2 left it
    o.Count = 2;
    o.X[1] = -10, o.Y[1] = 2, o.X[2] = 10, o.Y[2] = 6;
    auto& in = p.command.input;
    in.StepX[0] = 1, in.StepY[0] = 1, in.StepValue[0] = c.value;
    in.StepX[1] = 5, in.StepY[1] = 5;
    Run(c.command, c.code, 3, 3);
    const store::ChainBuffer& chain = p.work.Chain;
    EXPECT_EQ(Points(chain), c.chain) << c.code << " " << c.value;
    EXPECT_EQ(chain.PenFlag[1], 0);
    EXPECT_EQ(chain.PenFlag[2], 1);
    EXPECT_GT(Count(kRed), 0) << c.code;
    EXPECT_EQ(Count(kGreen), 0) << c.code << ": a plain line, no section marks";
    command::ClearCommand(p);
    EXPECT_EQ(chain.Count, 0) << c.code;
    EXPECT_EQ(Pixels(), before) << c.code;
  }
}

TEST_F(MirrorPreviewTest, AGrainLineNotLoadedEndsTheCommand) {
  p.outline.Count = 0;
  Run("Tan_MoveGrain", -42, 3, 3);
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
}

struct ClosingPreviewTest : PreviewTest {
  void Curve(const Pts& pts) {
    store::ClearChainBuffer(p);
    store::ChainBuffer& c = p.work.Chain;
    for (auto [x, y] : pts) {
      const int16_t i = ++c.Count;
      c.X[i] = c.OldX[i] = x, c.Y[i] = c.OldY[i] = y;
      c.PenFlag[i] = i > 1;
    }
    c.Fixed[1] = c.Fixed[c.Count] = 1;
    // The stretch the darts lie on runs from (0, -10) to (20, -10); the
    // first dart's cut line lies elsewhere.
    auto& cut = p.pieces.CutLines;
    cut.Pick[1].BaseX = 0, cut.Pick[1].BaseY = -10, cut.Pick[2].BaseX = 20, cut.Pick[2].BaseY = -10;
    cut.X[1] = 5, cut.Y[1] = 3, cut.X[2] = 7, cut.Y[2] = 3;
  }
};

TEST_F(ClosingPreviewTest, TheCurveIsFittedFromWhicheverEndItWasDrawnAndTurnedBack) {
  const struct {
    Pts drawn;
    std::pair<float, float> first, last;
  } kCases[] = {
      {{{1, -8}, {10, -4}, {19, -8}}, {0, -10}, {20, -10}},  // drawn from A
      {{{19, -8}, {10, -4}, {1, -8}}, {20, -10}, {0, -10}},  // from B: fitted turned round, then back
  };
  for (const auto& c : kCases) {
    store::ResetElementStore(p, 0);
    Piece(kOctagon);
    Curve(c.drawn);
    messages.clear();
    messageTexts.clear();
    Run("Dat_ModifyCloseDarts", -33);
    const store::ChainBuffer& chain = p.work.Chain;
    ASSERT_EQ(chain.Count, 3);
    EXPECT_EQ(std::make_pair(chain.X[1], chain.Y[1]), c.first);
    EXPECT_EQ(std::make_pair(chain.X[3], chain.Y[3]), c.last);
    EXPECT_EQ(chain.Fixed[1], 1) << "the ends keep their flags";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(std::make_pair(chain.OldX[i], chain.OldY[i]), std::make_pair(chain.X[i], chain.Y[i]));
    EXPECT_GT(Count(kCyan), 0) << "the piece is shown";
    // No cut line is stored here, so the curve cannot be cut at one: told.
    EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgCurveMissesCutLine});
  }
}

// A cleared curve leaves its points in the buffer; the closing shows the
// piece and fits nothing into the empty chain.
TEST_F(ClosingPreviewTest, WithNoCurveDrawnThePieceIsShownAndTheChainLeftAsItWas) {
  Piece(kOctagon);
  const Pts cleared = {{1, -8}, {10, -4}, {19, -8}};
  Curve(cleared);
  store::ChainBuffer& chain = p.work.Chain;
  chain.Count = 0;
  Run("Dat_ModifyCloseDarts", -33);
  EXPECT_GT(Count(kCyan), 0);
  ASSERT_EQ(chain.Count, 0);
  chain.Count = 3;
  EXPECT_EQ(Points(chain), cleared);
}

TEST_F(ClosingPreviewTest, TheGuidesAndBuffersGoBeforeTheClosedCurveIsShown) {
  for (int16_t code : {int16_t{-35}, int16_t{-34}}) {
    store::ResetElementStore(p, 0);
    const int16_t h = Piece(kOctagon);
    canvas.Cls();
    store::DrawObjectOfKind(p, h, kCyan);
    const std::vector<uint32_t> piece = Pixels();  // the piece alone, as the preview shows it
    canvas.Cls();
    Curve({{1, -8}, {10, -4}, {19, -8}});
    drafting::OutlineBuffer& guide = p.redraw.PolylineBufferA;
    guide.Count = 2;
    guide.X[1] = -30, guide.Y[1] = 30, guide.Pen[1] = 0;
    guide.X[2] = 30, guide.Y[2] = 30, guide.Pen[2] = 1;
    int16_t blue = kBlue, none = 0, green = kGreen;
    store::DrawBufferChain(p, guide.Count, blue, 0, none);
    store::DrawHighlightMarkers(p, p.work.Chain.Count, green, 0, none, 0, none);
    ASSERT_GT(Count(kBlue), 0);
    Run("Noc_CloseEdge", code);
    EXPECT_EQ(Pixels(), piece) << code << ": the guide and the chain are off; no cut curve yet";
    EXPECT_EQ(guide.Count, 2) << "erased, not emptied: the command's clearing takes them";
    EXPECT_GT(p.work.Aux.Count, 2) << "the regenerated curve";
    EXPECT_GT(Count(kCyan), 0);
  }
}

}  // namespace

namespace {

// The edge closing driven as the user drives it: its curve drawn in the
// curve window, whose finish sets up the one step that carries -34.
struct ClosingCommandTest : PreviewTest {
  protamsu::testing::CommandDriver run{p};
  void SetUp() override {
    PreviewTest::SetUp();
    drafting::RegisterExecutors(p);  // the polyline points of the curve window
    drafting::RegisterCurveWindow(p);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
  }
};

TEST_F(ClosingCommandTest, TheCurveWindowsFinishShowsTheClosedCurveOnThePiece) {
  Piece(kOctagon);
  p.drafting.PendingCurveCommand = "Noc_CloseEdge";
  command::ShowCreateCurveForm(p);
  drafting::PressCurveWindowButton(p, "DigiPoly");
  for (const char* at : {"1,-8", "10,-4", "19,-8"}) run.Type(at);
  ASSERT_EQ(p.work.Chain.Count, 3);
  canvas.Cls();
  drafting::PressCurveWindowButton(p, "ExitPoly");
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Noc_CloseEdge");
  ASSERT_EQ(r.StepCount, 1);
  EXPECT_EQ(r.StepOps[0], -34);
  EXPECT_GT(p.work.Aux.Count, 2) << "the curve regenerated";
  EXPECT_GT(Count(kCyan), 0) << "the piece shown";
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgCurveMissesCutLine}) << "no cut line is stored here";
}

}  // namespace
