// The cut-line list of the edge and dart closing: each cut line's segment of
// the polyline lies where the earlier closings put it, a seventh cut line
// is refused, a dart becomes a cut line from its legs along the outline, the
// stretch is shown with its darts closed and a curve over it proposed, and
// a curve drawn over the closed piece comes back in strokes on the open one.
#include "cad/pieces/cut_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "cad/pieces/pieces_state.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/redraw.h"

namespace {

using namespace tamsu;

struct CutLineTest : piecetest::PieceTest {
  // The four picks of steps 2..5.
  void Picks(std::vector<std::pair<float, float>> pts) {
    auto& in = p.command.input;
    for (size_t i = 0; i < 4; ++i) in.StepX[i + 1] = pts[i].first, in.StepY[i + 1] = pts[i].second;
  }
};

TEST_F(CutLineTest, EachCutLineIsShownWithTheEarlierOnesClosed) {
  // The first closing carries (10, 0) -> (10, 10) onto (0, 0) -> (0, 10).
  Picks({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
  pieces::StoreCutLine(p);
  Picks({{20, 0}, {20, 5}, {30, 0}, {30, 5}});
  pieces::StoreCutLine(p);
  ASSERT_EQ(p.command.interlude.CutLineCount, 2);
  const auto& line = p.redraw.PolylineBufferB;
  ASSERT_EQ(line.Count, 4);
  const float want[4][2] = {{0, 0}, {0, 10}, {10, 0}, {10, 5}};
  for (int16_t i = 1; i <= 4; ++i) {
    EXPECT_NEAR(line.X[i], want[i - 1][0], 1e-4) << i;
    EXPECT_NEAR(line.Y[i], want[i - 1][1], 1e-4) << i;
    EXPECT_EQ(line.Pen[i], (i - 1) % 2) << i;
  }
  EXPECT_EQ(p.pieces.CutLines.X[5], 20) << "the list keeps the picks as they were";
}

TEST_F(CutLineTest, ASeventhCutLineIsRefused) {
  for (int k = 0; k < pieces::kMaxCutLines; ++k) {
    Picks({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    pieces::StoreCutLine(p);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.command.interlude.CutLineCount, 6);
  pieces::StoreCutLine(p);
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgTooManyCutLines});
  EXPECT_EQ(p.command.interlude.CutLineCount, 0) << "the command ends";
}

// ---- Darts ----------------------------------------------------------------------

// A piece with two darts on its top edge, walked from the right top corner
// (slot 3) to the left top corner (slot 10): dart 1 is slots 4, 5 (tip), 6,
// dart 2 slots 7, 8 (tip), 9.
struct DartLineTest : CutLineTest {
  void SetUp() override {
    CutLineTest::SetUp();
    piece = Piece({{0, 0}, {60, 0}, {60, 20}, {48, 20}, {45, 10}, {42, 20}, {18, 20}, {15, 10}, {12, 20}, {0, 20}, {0, 0}});
    LoadTempPoints(piece, std::vector<int16_t>(11, 2));
    p.command.interlude.CutLineCount = 0;
    p.command.interlude.CutLineTarget[1] = 2;
  }
  // Steps 2 and 3 the stretch, 4..6 the dart, as TempPointList slots.
  void Dart(int16_t s, int16_t e, int16_t a, int16_t tip, int16_t b, int16_t mode = 1) {
    auto& in = p.command.input;
    const int16_t slots[] = {s, e, a, tip, b};
    for (size_t i = 0; i < 5; ++i) {
      in.StepElement[i + 1] = slots[i];
      const auto& t = p.drawing.TempPoints;
      if (slots[i] >= 1) in.StepX[i + 1] = t.X[slots[i]], in.StepY[i + 1] = t.Y[slots[i]];
    }
    pieces::BuildCutLinePolyline(p, mode);
  }
  struct P2 {
    float x, y;
  };
  P2 Line(int i) const { return {p.pieces.CutLines.X[static_cast<size_t>(i)], p.pieces.CutLines.Y[static_cast<size_t>(i)]}; }
  int16_t piece = 0;
};

TEST_F(DartLineTest, ADartBecomesACutLineFromItsLegsAlongTheOutline) {
  Dart(3, 10, 4, 5, 6);
  ASSERT_EQ(p.command.interlude.CutLineCount, 1);
  // Equal legs: point 2 is the first leg end, point 1 the tip, points 3 and
  // 4 the second leg.
  const P2 want[] = {{45, 10}, {48, 20}, {45, 10}, {42, 20}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(Line(i).x, want[i - 1].x, 1e-4) << i;
    EXPECT_NEAR(Line(i).y, want[i - 1].y, 1e-4) << i;
  }
  // The preview: the stretch with the second leg closed onto the first.
  const auto& pre = p.redraw.PolylineBufferA;
  ASSERT_EQ(pre.Count, 9) << "3, 4, the tip twice, 6 ... 10";
  EXPECT_EQ(pre.Pen[1], 0);
  EXPECT_EQ(pre.Pen[4], 0) << "the tip's second copy starts what the closing moves";
  EXPECT_NEAR(pre.X[5], 48, 1e-3);
  EXPECT_NEAR(pre.Y[5], 20, 1e-3);
}

TEST_F(DartLineTest, ALongerSecondLegPutsPointTwoBeyondTheFirstLegEnd) {
  // The second leg end moved out along its leg by 1: the leg is 1 longer.
  auto& t = p.drawing.TempPoints;
  const float len = std::hypot(3.0f, 10.0f);
  const float ux = -3 / len, uy = 10 / len;
  const int16_t v = t.VertexElement[6];
  p.store.ElemX[v] = t.X[6] = 42 + ux, p.store.ElemY[v] = t.Y[6] = 20 + uy;
  Dart(3, 10, 4, 5, 6);
  ASSERT_EQ(p.command.interlude.CutLineCount, 1);
  EXPECT_NEAR(std::hypot(Line(2).x - 45, Line(2).y - 10), len + 1, 1e-3);
  EXPECT_NEAR(std::hypot(Line(2).x - Line(1).x, Line(2).y - Line(1).y), len + 1, 1e-3)
      << "points 1 and 2 as far apart as 3 and 4";
}

TEST_F(DartLineTest, ADartOutOfOrderEmptiesTheList) {
  const struct {
    const char* what;
    int16_t a, tip, b;
  } kCases[] = {{"tip beyond the second leg end", 4, 7, 6},
                {"first leg end outside the stretch", 2, 5, 6},
                {"picked backwards, tip beyond the first leg end", 6, 7, 4},
                {"picked backwards, tip before the second leg end", 6, 3, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    p.command.interlude.CutLineCount = 0;
    Dart(3, 10, c.a, c.tip, c.b);
    EXPECT_EQ(p.command.interlude.CutLineCount, 0);
    EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgDartOutOfOrder});
  }
}

// The stretch picked from its other end gives the same cut line.
TEST_F(DartLineTest, AStretchPickedFromItsOtherEndGivesTheSameCutLine) {
  Dart(3, 10, 4, 5, 6);
  ASSERT_EQ(p.command.interlude.CutLineCount, 1);
  std::vector<P2> forward;
  for (int i = 1; i <= 4; ++i) forward.push_back(Line(i));
  p.command.interlude.CutLineCount = 0;
  Dart(10, 3, 4, 5, 6);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(p.command.interlude.CutLineCount, 1);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(Line(i).x, forward[static_cast<size_t>(i - 1)].x, 1e-4) << i;
    EXPECT_NEAR(Line(i).y, forward[static_cast<size_t>(i - 1)].y, 1e-4) << i;
  }
}

TEST_F(DartLineTest, AutoCurveProposesACurveOffTheLegsOnceAllDartsAreGiven) {
  p.command.AutoCurveMode = 1;
  Dart(3, 10, 4, 5, 6);
  EXPECT_EQ(p.work.Chain.Count, 0) << "one dart of two: no curve yet";
  Dart(3, 10, 7, 8, 9);
  ASSERT_EQ(p.command.interlude.CutLineCount, 2);
  const auto& c = p.work.Chain;
  ASSERT_GE(c.Count, 4);
  EXPECT_EQ(c.X[1], 60);
  EXPECT_EQ(c.Y[1], 20);
  // The first leg end replaced by the point a third of the way back.
  EXPECT_NEAR(c.X[2], 48 + 12.0f / 3, 1e-3);
  EXPECT_NEAR(c.Y[2], 20, 1e-3);
  EXPECT_EQ(c.PenFlag[1], 0);
  EXPECT_EQ(c.Fixed[1], 1);
  EXPECT_EQ(c.Fixed[c.Count], 1);
  EXPECT_GE(p.work.Aux.Count, 2) << "the proposed curve is generated";
  // The closed stretch's end is the chain's end.
  const auto& pre = p.redraw.PolylineBufferA;
  EXPECT_NEAR(c.X[c.Count], pre.X[pre.Count], 1e-4);
  EXPECT_NEAR(c.Y[c.Count], pre.Y[pre.Count], 1e-4);
  // Each second leg end (preview points 5 and 9: slots 6 and 9) stands a
  // third of the way towards the point after it: the next dart's first leg
  // end, then the stretch's end.
  ASSERT_EQ(pre.Count, 10) << "3, 4, 5 twice, 6, 7, 8 twice, 9, 10";
  ASSERT_EQ(c.Count, 6);
  const auto third = [&](int from, int to) { return P2{pre.X[from] + (pre.X[to] - pre.X[from]) / 3, pre.Y[from] + (pre.Y[to] - pre.Y[from]) / 3}; };
  for (const auto& [at, from, to] : {std::tuple{3, 5, 6}, std::tuple{5, 9, 10}}) {
    EXPECT_NEAR(c.X[at], third(from, to).x, 1e-3) << at;
    EXPECT_NEAR(c.Y[at], third(from, to).y, 1e-3) << at;
  }
}

// The curve goes through the numbered points of the stretch before the
// first dart; a point without a number (a generated one) is passed over.
TEST_F(DartLineTest, TheProposedCurveTakesTheStretchsNumberedPoints) {
  p.command.AutoCurveMode = 1;
  p.command.interlude.CutLineTarget[1] = 1;
  for (const bool numbered : {true, false}) {
    SCOPED_TRACE(numbered);
    p.command.interlude.CutLineCount = 0;
    const int16_t corner = p.drawing.TempPoints.VertexElement[3];  // (60, 20)
    const int16_t number = p.store.ElemNumber[corner];
    if (!numbered) p.store.ElemNumber[corner] = 0;
    Dart(2, 10, 4, 5, 6);
    p.store.ElemNumber[corner] = number;
    const auto& c = p.work.Chain;
    ASSERT_GE(c.Count, 3);
    EXPECT_EQ(c.X[1], 60);
    EXPECT_EQ(c.Y[1], 0);
    // Then the corner, or the first leg end's stand-in a third of the way
    // back to the chain's start.
    const P2 want = numbered ? P2{60, 20} : P2{48 + 12.0f / 3, 20 - 20.0f / 3};
    EXPECT_NEAR(c.X[2], want.x, 1e-3);
    EXPECT_NEAR(c.Y[2], want.y, 1e-3);
  }
}

// The edge closing (mode 0): the line from the first pick to the second,
// the second carried by the dart's closing, is the curve proposed.
TEST_F(DartLineTest, TheEdgeClosingProposesTheLineBetweenItsPicks) {
  p.command.interlude.CutLineTarget[1] = 1;
  Dart(3, 10, 4, 5, 6, 0);
  ASSERT_EQ(p.command.interlude.CutLineCount, 1);
  const auto& pre = p.redraw.PolylineBufferA;
  ASSERT_EQ(pre.Count, 2);
  EXPECT_EQ(pre.X[1], 60);
  EXPECT_EQ(pre.Y[1], 20);
  // The closing turns (0, 20) about the tip (45, 10) as far as the second
  // leg turns onto the first.
  const float turn = std::atan2(10.0f, 3.0f) - std::atan2(10.0f, -3.0f);
  const float r = std::hypot(-45.0f, 10.0f), at = std::atan2(10.0f, -45.0f) + turn;
  EXPECT_NEAR(pre.X[2], 45 + r * std::cos(at), 1e-3);
  EXPECT_NEAR(pre.Y[2], 10 + r * std::sin(at), 1e-3);
  const auto& c = p.work.Chain;
  ASSERT_EQ(c.Count, 2);
  for (int16_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.X[i], pre.X[i]) << i;
    EXPECT_EQ(c.Y[i], pre.Y[i]) << i;
    EXPECT_EQ(c.PenFlag[i], i == 1 ? 0 : 1) << i;
  }
}

TEST_F(DartLineTest, WithoutAutoCurveNoCurveIsProposed) {
  Dart(3, 10, 4, 5, 6);
  Dart(3, 10, 7, 8, 9);
  EXPECT_EQ(p.work.Chain.Count, 0);
}

struct ReopenTest : DartLineTest {
  struct P3 {
    float x, y;
    int16_t pen;
  };
  // The horizontal curve at height y from x0 down to x1, one point a unit.
  void Curve(float y, int x0, int x1) {
    auto& aux = p.work.Aux;
    aux.Count = 0;
    for (int x = x0; x >= x1; --x) {
      const int16_t i = ++aux.Count;
      aux.X[i] = static_cast<float>(x), aux.Y[i] = y;
      aux.PointMark[i] = x == x0 || x == x1 ? 1 : 0;
      aux.SectionMark[i] = 0;
    }
  }
  // Distance of q from the line through a and b.
  static float OffLine(P2 q, P2 a, P2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((q.x - a.x) * dy - (q.y - a.y) * dx) / std::hypot(dx, dy);
  }
};

TEST_F(ReopenTest, ACurveOverTwoClosedDartsComesBackInThreeStrokes) {
  Dart(3, 10, 4, 5, 6);
  Dart(3, 10, 7, 8, 9);
  Curve(25.5f, 70, -30);
  ASSERT_TRUE(pieces::IntersectCutLinesWithOutline(p));
  const auto& out = p.outline;
  std::vector<int> starts, ends;
  for (int16_t i = 1; i <= out.Count; ++i) {
    if (out.Pen[i] == 0) starts.push_back(i);
    if (out.Pen[i] == 111) ends.push_back(i);
  }
  ASSERT_EQ(starts.size(), 3u);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(starts[0], 1);
  EXPECT_EQ(out.X[1], 70);
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const size_t s = static_cast<size_t>(k);
    // Each stroke ends on its dart's first leg, the earlier darts open ...
    const P2 end{out.X[ends[s - 1]], out.Y[ends[s - 1]]};
    const P2 l1 = Line(4 * k - 3), l2 = Line(4 * k - 2), l3 = Line(4 * k - 1), l4 = Line(4 * k);
    EXPECT_LT(OffLine(end, l1, l2), 1e-2);
    EXPECT_EQ(starts[s], ends[s - 1] + 1);
    // ... and the next starts on the open second leg, as far from its point
    // 3 as the crossing lay from point 1.
    const P2 start{out.X[starts[s]], out.Y[starts[s]]};
    EXPECT_LT(OffLine(start, l3, l4), 2e-2);
    EXPECT_NEAR(std::hypot(start.x - l3.x, start.y - l3.y), std::hypot(end.x - l1.x, end.y - l1.y), 2e-2);
  }
  EXPECT_EQ(out.Pen[out.Count], 101) << "the curve's last control point keeps its pen";
}

// A point's pen carries 100 times its number, not only whether it has one.
TEST_F(ReopenTest, APointsPenCarriesItsNumber) {
  Dart(3, 10, 4, 5, 6);
  Dart(3, 10, 7, 8, 9);
  Curve(25.5f, 70, -30);
  auto& aux = p.work.Aux;
  aux.PointMark[aux.Count] = 3;
  aux.PointMark[aux.Count - 1] = -1;
  ASSERT_TRUE(pieces::IntersectCutLinesWithOutline(p));
  const auto& out = p.outline;
  EXPECT_EQ(out.Pen[out.Count], 301);
  EXPECT_EQ(out.Pen[out.Count - 1], -99);
}

// A curve that crosses the cut line and comes back over it: the part
// beyond the line is opened with the dart, the part after it stays. A
// curve whose first segment crosses it: the rest is opened from the
// crossing on.
TEST_F(ReopenTest, TheCurveBeyondACutLineIsOpenedWithTheDart) {
  Dart(3, 10, 4, 5, 6);
  // The closed dart's first leg runs x = 45 + 0.3 (y - 10); the opening
  // turns about the tip (45, 10) from that leg onto the second.
  const float turn = std::atan2(10.0f, -3.0f) - std::atan2(10.0f, 3.0f);
  const auto open = [&](float x, float y, int16_t pen) {
    const float r = std::hypot(x - 45, y - 10), at = std::atan2(y - 10, x - 45) + turn;
    return P3{45 + r * std::cos(at), 10 + r * std::sin(at), pen};
  };
  const struct {
    const char* what;
    std::vector<std::pair<float, float>> curve;
    std::vector<P3> want;
  } kCases[] = {
      {"over the line and back",
       {{70, 25}, {60, 25}, {50, 25}, {40, 25}, {40, 15}, {50, 15}, {60, 15}, {70, 15}},
       {{70, 25, 0}, {60, 25, 1}, {50, 25, 1}, {49.5f, 25, 111},                          // up to the line
        {46.5f, 15, 0}, {50, 15, 1}, {60, 15, 1}, {70, 15, 101},                          // back over it: as drawn
        open(49.5f, 25, 0), open(40, 25, 1), open(40, 15, 1), open(46.5f, 15, 1)}},       // beyond it: opened
      {"across on its first segment",
       {{70, 25}, {30, 25}},
       {{70, 25, 0}, {49.5f, 25, 111}, open(49.5f, 25, 0), open(30, 25, 101)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto& aux = p.work.Aux;
    aux.Count = 0;
    for (auto [x, y] : c.curve) {
      const int16_t i = ++aux.Count;
      aux.X[i] = x, aux.Y[i] = y, aux.SectionMark[i] = 0, aux.PointMark[i] = 0;
    }
    aux.PointMark[1] = aux.PointMark[aux.Count] = 1;
    ASSERT_TRUE(pieces::IntersectCutLinesWithOutline(p));
    const auto& out = p.outline;
    ASSERT_EQ(out.Count, static_cast<int16_t>(c.want.size()));
    for (int16_t i = 1; i <= out.Count; ++i) {
      const P3& w = c.want[static_cast<size_t>(i - 1)];
      EXPECT_NEAR(out.X[i], w.x, 2e-3) << i;
      EXPECT_NEAR(out.Y[i], w.y, 2e-3) << i;
      EXPECT_EQ(out.Pen[i], w.pen) << i;
    }
  }
}

TEST_F(ReopenTest, ACurveThatMissesACutLineIsReported) {
  Dart(3, 10, 4, 5, 6);
  Dart(3, 10, 7, 8, 9);
  Curve(25.5f, 70, 30);  // ends before the second dart
  EXPECT_FALSE(pieces::IntersectCutLinesWithOutline(p));
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgCurveMissesCutLine});
  EXPECT_EQ(p.outline.Count, 0);
}

}  // namespace
