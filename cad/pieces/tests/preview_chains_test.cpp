// The control-point chain loads: which stretch of the TempPointList each
// edit drags, where the dragged entry sits, the 2,558-entry cap, walks that
// stop at the list's ends, the piece under construction whose list stays
// open, and the drag figures that leave no trace once their chain is loaded.
#include "cad/pieces/preview_chains.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/chains.h"

namespace {

using namespace tamsu;
using piecetest::Pts;

struct ChainLoadTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);
  }
  // The TempPointList of n points (i, i * i % 7) with these curve codes.
  void List(const std::vector<int16_t>& codes) {
    auto& t = p.drawing.TempPoints;
    t.Count = static_cast<int16_t>(codes.size());
    for (int16_t i = 1; i <= t.Count; ++i) {
      t.X[i] = static_cast<float>(i);
      t.Y[i] = static_cast<float>(i * i % 7);
      t.PenCode[i] = codes[static_cast<size_t>(i - 1)];
    }
  }
  // A closed list of `corners` corners (the last entry repeats the first).
  void ClosedCorners(int16_t corners) {
    List(std::vector<int16_t>(static_cast<size_t>(corners + 1), 2));
    auto& t = p.drawing.TempPoints;
    t.X[t.Count] = t.X[1], t.Y[t.Count] = t.Y[1];
  }
  void Run(const char* verb, int16_t code, int16_t step) {
    auto& r = p.command.record;
    r.CommandVerb = verb;
    r.StepCount = 12;
    r.CurrentStep = step;
    r.StepOps = {};
    r.StepOps[static_cast<size_t>(step - 1)] = code;
    command::RunStepOperation(p);
  }
  // The chain as the temporary points it was loaded from (by x = index).
  std::vector<int> Entries() const {
    std::vector<int> out;
    const auto& c = p.work.Chain;
    for (int16_t k = 1; k <= c.Count; ++k) out.push_back(static_cast<int>(c.X[k]));
    return out;
  }
  std::vector<int> Fixed() const {
    std::vector<int> out;
    const auto& c = p.work.Chain;
    for (int16_t k = 1; k <= c.Count; ++k)
      if (c.Fixed[k] != 0) out.push_back(k);
    return out;
  }
  int16_t& Element(int step) { return p.command.input.StepElement[static_cast<size_t>(step - 1)]; }
};

TEST_F(ChainLoadTest, AMovedPointDragsTheRunsToTheNextControlPointsOnBothSides) {
  const struct {
    const char* what;
    std::vector<int16_t> codes;  // empty: a closed square
    int16_t moved;
    std::vector<int> chain;
    int16_t dragged;
  } kCases[] = {
      {"the first point of a closed outline: back from the end, on from 2", {}, 1, {4, 1, 2}, 2},
      {"the last point of the list: on from point 2", {}, 5, {4, 1, 2}, 2},
      {"a corner between corners", {}, 3, {2, 3, 4}, 2},
      {"curve points pulled in up to the control points", {2, 1, 2, 1, 1, 2, 2}, 3, {1, 2, 3, 4, 5, 6}, 3},
      {"a run of curve points from the list's start stops there", {1, 1, 2, 2, 2}, 3, {1, 2, 3, 4}, 3},
      {"a run of curve points to the list's end stops there", {2, 2, 2, 1, 1}, 3, {2, 3, 4, 5}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.codes.empty()) ClosedCorners(4);
    else List(c.codes);
    Element(1) = c.moved;
    Run("MovePt", 141, 2);
    // The closing entry stands where the first point does.
    EXPECT_EQ(Entries(), c.chain);
    EXPECT_EQ(Element(2), c.dragged);
    EXPECT_EQ(Fixed(), (std::vector<int>{1, static_cast<int>(c.chain.size())}));
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(ChainLoadTest, ControlPointsEndSectionsAndCurvePointsDoNot) {
  List({2, 1, 2, 3, 1, 4, 2});
  Element(1) = 4;
  Run("MovePt", 141, 2);
  ASSERT_EQ(Entries(), (std::vector<int>{3, 4, 5, 6}));
  const auto& c = p.work.Chain;
  EXPECT_EQ(c.SectionEnd[1], 1);
  EXPECT_EQ(c.SectionEnd[2], 0) << "code 3 is odd: smooth";
  EXPECT_EQ(c.SectionEnd[3], 0);
  EXPECT_EQ(c.SectionEnd[4], 1);
}

TEST_F(ChainLoadTest, ADirectedMoveKeepsThePointOnTheLineParallelToItsTwoPicks) {
  ClosedCorners(4);
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 3, in.StepY[1] = 4;
  Element(3) = 2;
  Run("DirectMove", 143, 4);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Element(4), 2);
  const auto& l = p.command.rubber.RubberBandLine;
  const auto& t = p.drawing.TempPoints;
  EXPECT_FLOAT_EQ(l[0], 4);
  EXPECT_FLOAT_EQ(l[1], -3);
  EXPECT_FLOAT_EQ(l[2], 4 * t.X[2] - 3 * t.Y[2]);
}

TEST_F(ChainLoadTest, AChainStopsAt2558EntriesAndMarksTheLastThatFit) {
  std::vector<int16_t> codes(3000, 1);
  codes[0] = 2;
  codes[9] = 2;
  codes.back() = 2;
  List(codes);
  Element(1) = 10;
  Run("MovePt", 141, 2);
  const auto& c = p.work.Chain;
  EXPECT_EQ(c.Count, 2558);
  EXPECT_EQ(Element(2), 10);
  EXPECT_EQ(Fixed(), (std::vector<int>{1, 2558}));
  EXPECT_EQ(static_cast<int>(c.X[2558]), 2558) << "the points past the cap are left out";

  // The moved point itself past the cap: nothing follows the cursor.
  Element(1) = 2999;
  codes[9] = 1;
  List(codes);
  Run("MovePt", 141, 2);
  EXPECT_EQ(c.Count, 2558);
  EXPECT_EQ(Element(2), 0);
}

TEST_F(ChainLoadTest, APieceUnderConstructionIsClosedOnlyForTheLoad) {
  const struct {
    int16_t code, step;
    const char* verb;
    std::vector<int> chain;  // 0: the inserted entry
  } kCases[] = {
      {141, 2, "MovePt", {4, 1, 2}},    // back from the closing copy of point 1
      {144, 3, "IsrCtrlPt", {4, 0, 1}},  // 1 and the last point: across the closing copy
  };
  auto& t = p.drawing.TempPoints;
  p.command.BusyMode = command::kBusyPieceConstruction;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    List({2, 2, 2, 2});
    t.X[5] = 77, t.Y[5] = 78, t.PenCode[5] = 5;  // what the slot beyond held
    Element(1) = 1, Element(2) = 4;
    Run(c.verb, c.code, c.step);
    std::vector<int> chain = Entries();
    if (c.code == 144 && chain.size() == 3) chain[1] = 0;
    EXPECT_EQ(chain, c.chain);
    EXPECT_EQ(t.Count, 4) << "the list is open again";
    EXPECT_EQ(t.X[5], 77);
    EXPECT_EQ(t.Y[5], 78);
    EXPECT_EQ(t.PenCode[5], 0);
  }
  p.command.BusyMode = command::kBusyNone;
}

TEST_F(ChainLoadTest, ARangeMovedTogetherTakesThePartThatHoldsTheMovingPoint) {
  const struct {
    const char* what;
    const char* verb;
    int16_t f, s, moving;
    std::vector<int> chain;
    int16_t dragged;
  } kCases[] = {
      {"inside the range", "MovePts", 2, 5, 3, {2, 3, 4, 5}, 2},
      {"the ends picked the other way round", "MoveUsCoPts", 5, 2, 4, {2, 3, 4, 5}, 3},
      {"over the closing point", "MovePts", 2, 4, 6, {4, 5, 6, 7, 8, 1, 2}, 3},
      {"from point 1, moving after the range: to the list's end", "MovePts", 1, 3, 5, {3, 4, 5, 6, 7, 8, 1}, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClosedCorners(8);
    Element(1) = c.f, Element(2) = c.s, Element(3) = c.moving;
    Run(c.verb, 142, 4);
    EXPECT_EQ(Entries(), c.chain);
    EXPECT_EQ(Element(12), c.dragged);
    EXPECT_EQ(Fixed(), (std::vector<int>{1, c.dragged, static_cast<int>(c.chain.size())}));
    const auto& ch = p.work.Chain;
    for (int16_t k = 1; k <= ch.Count; ++k) EXPECT_TRUE(ch.OldX[k] == ch.X[k] && ch.OldY[k] == ch.Y[k]) << k;
  }
  // "Mod_DirectMoves": the range of steps 3 to 5 along the line of steps 1 and 2.
  ClosedCorners(8);
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 1, in.StepY[1] = 0;
  Element(3) = 2, Element(4) = 5, Element(5) = 3;
  Run("DirectMoves", 142, 6);
  EXPECT_EQ(Entries(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(Element(12), 2);
  EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[0], 0);
  EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[1], -1);
}

TEST_F(ChainLoadTest, AnInsertedPointGetsAnEntryBetweenItsNeighbours) {
  const struct {
    const char* what;
    int16_t a, b;
    std::vector<int> chain;  // 0: the new entry
  } kCases[] = {
      {"two neighbours", 3, 2, {2, 0, 3}},
      {"1 and the last control point: across the closing point", 1, 4, {4, 0, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClosedCorners(4);
    Element(1) = c.a, Element(2) = c.b;
    Run("IsrCtrlPt", 144, 3);
    const auto& ch = p.work.Chain;
    ASSERT_EQ(ch.Count, static_cast<int16_t>(c.chain.size()));
    EXPECT_EQ(Element(4), 2);
    EXPECT_EQ(ch.Fixed[2], 0);
    EXPECT_EQ(ch.SectionEnd[2], 0);
    EXPECT_EQ(static_cast<int>(ch.X[1]), c.chain[0]);
    EXPECT_EQ(static_cast<int>(ch.X[3]), c.chain[2]);
    EXPECT_FLOAT_EQ(ch.X[2], (ch.X[1] + ch.X[3]) / 2) << "until the cursor takes it, between its neighbours";
    EXPECT_EQ(Fixed(), (std::vector<int>{1, 3}));
  }
}

TEST_F(ChainLoadTest, APickOutsideTheListLoadsNothing) {
  ClosedCorners(4);
  for (int16_t bad : {int16_t{0}, int16_t{6}, int16_t{-3}}) {
    SCOPED_TRACE(bad);
    p.work.Chain.Count = 3;
    Element(1) = bad, Element(2) = 2, Element(3) = 3;
    Run("MovePt", 141, 2);
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(Element(2), 0) << "nothing follows the cursor";
    Element(1) = 2, Element(2) = bad, Element(4) = 2;
    Run("IsrCtrlPt", 144, 3);
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(Element(4), 0);
    Element(1) = 2, Element(2) = 4, Element(3) = bad;
    Run("MovePts", 142, 4);
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(Element(12), 0);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChainLoadTest, AnElementThatIsNoDigitizedOutlineVertexLoadsNoCurveRun) {
  p.work.Chain.Count = 3;
  Element(1) = 5, Element(2) = 9;
  Run("MovePt", 151, 2);
  EXPECT_EQ(p.work.Chain.Count, 0);
  EXPECT_EQ(Element(2), 0);
  EXPECT_TRUE(messages.empty());
}

// A digitized outline: corner (0, 0), curve vertices (1, 1) and (2, 1),
// corner (3, 0), then an element of another kind closing the ring.
TEST_F(ChainLoadTest, ADigitizedCurveVertexLoadsItsRunFromTheCornerBefore) {
  constexpr int16_t kDigitizedVertex = 64, kFirst = 1000;
  const struct {
    int16_t type;
    float value, x, y;
  } kRing[] = {{kDigitizedVertex, 0, 0, 0}, {kDigitizedVertex, 1, 1, 1}, {kDigitizedVertex, 1, 2, 1},
               {kDigitizedVertex, 0, 3, 0}, {7, 0, 9, 9}};
  constexpr int16_t n = 5;
  store::ElementStore& s = p.store;
  for (int16_t k = 0; k < n; ++k) {
    const auto e = static_cast<int16_t>(kFirst + k);
    s.ElemType[e] = kRing[k].type, s.ElemValue[e] = kRing[k].value;
    s.ElemX[e] = kRing[k].x, s.ElemY[e] = kRing[k].y;
    s.ElemNext[e] = static_cast<int16_t>(kFirst + (k + 1) % n);
    s.ElemPrev[e] = static_cast<int16_t>(kFirst + (k + n - 1) % n);
  }
  p.work.Chain.Count = 0;
  Element(1) = kFirst + 2, Element(2) = 9;
  Run("MovePt", 151, 2);
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Element(2), 3) << "the entry of the picked vertex follows the cursor";
  EXPECT_EQ(Fixed(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(messages.empty());
}

// Each drag figure over the chain its operation loaded, drawn and drawn
// again at the same point, leaves the drawing area as it was; ClearCommand
// then takes the chain away.
TEST_F(ChainLoadTest, EveryLoadedDragLeavesNoTraceAndClearingEmptiesTheChain) {
  const int16_t h = Piece({{-30, -30}, {0, -35}, {30, -30}, {30, 30}, {-30, 30}, {-30, -30}});
  LoadTempPoints(h, {2, 1, 2, 2, 2, 2});
  const struct {
    int16_t code, step;
    const char* verb;
  } kCases[] = {{141, 2, "MovePt"}, {143, 4, "DirectMove"}, {142, 4, "MovePts"}, {144, 3, "IsrCtrlPt"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    p.store.CurrentObject = h;
    LoadTempPoints(h, {2, 1, 2, 2, 2, 2});
    auto& in = p.command.input;
    in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 1, in.StepY[1] = 1;
    Element(1) = c.code == 142 ? 1 : 3, Element(2) = 4, Element(3) = 3;
    Run(c.verb, c.code, c.step);
    ASSERT_GT(p.work.Chain.Count, 1);
    const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 100 * 100);
    auto& rb = p.command.rubber;
    rb.RubberBandPoint = {12, 8};
    command::DrawRubberBand(p, 12, 8);
    rb.RubberBandShown = 1;
    EXPECT_NE(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 100 * 100), before) << "a figure was drawn";
    command::DrawRubberBand(p, 12, 8);
    EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 100 * 100), before);
    command::ClearCommand(p);
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(p.work.Aux.Count, 0);
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
