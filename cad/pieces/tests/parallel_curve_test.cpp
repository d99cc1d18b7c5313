// The parallel curve builder on small pieces, each drawn both ways round:
// closed outlines grown and shrunk, stretches, tapers, hems, steps, the loop
// removal levels, the trimming of a stretch, and random outlines.
#include "cad/pieces/parallel_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::pieces::BuildParallelCurve;

struct Pt {
  float x, y;
};

// How far q lies from the segment a-b.
float SegmentDistance(Pt q, Pt a, Pt b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const float t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

struct ParallelCurveTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.settings.UnitFactor = 10;  // 1 unit = 1 cm: SpikeLimit at least 16
  }

  // A piece whose outline runs through `pts` and back to the first point;
  // with `mirrored` the x coordinates are negated, so it runs the other way
  // round. Every vertex is a numbered control point (value 2, a corner)
  // unless `unnumbered` lists its position (0-based).
  int16_t Piece(std::vector<Pt> pts, bool mirrored, std::vector<int> unnumbered = {}) {
    tamsu::store::BeginObject(p, tamsu::store::KindPiece);
    pts.push_back(pts.front());
    int16_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      bool numbered = true;
      for (int u : unnumbered)
        if (static_cast<size_t>(u) == i) numbered = false;
      float value = 2;
      const float x = mirrored ? -pts[i].x : pts[i].x;
      tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemOutlineVertex, x, pts[i].y, value,
                                                  numbered ? ++n : int16_t{0});
    }
    const int16_t h = p.store.CurrentObject;
    tamsu::store::LoadCurveToTempPoints(p, h);
    Widths(1);
    return h;
  }

  void Widths(float w) {
    for (int k = 1; k <= tamsu::pieces::kParallelPoints; ++k) {
      p.pieces.SegmentWidth[k] = w;
      p.pieces.TaperWidth[k] = 0;
      p.pieces.TaperKey[k] = 0;
      p.pieces.CornerKind[k] = 0;
    }
  }

  bool Build(int16_t mode, int16_t first = 0, int16_t last = 0) {
    return BuildParallelCurve(p, mode, first, last);
  }

  std::vector<Pt> Curve() const {
    std::vector<Pt> v;
    for (int i = 1; i <= p.work.Aux.Count; ++i) v.push_back({p.work.Aux.X[i], p.work.Aux.Y[i]});
    return v;
  }

  // The curve equals `want` (x negated when mirrored), point by point.
  void ExpectCurve(const std::vector<Pt>& want, bool mirrored, float tol = 1e-3f) {
    const std::vector<Pt> got = Curve();
    std::string t;
    for (const Pt& q : got) t += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") ";
    SCOPED_TRACE(t);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, mirrored ? -want[i].x : want[i].x, tol) << "point " << i + 1;
      EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i + 1;
    }
  }
};

const std::vector<Pt> kRectangle = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};

TEST_F(ParallelCurveTest, ClosedOutlineGrownAndShrunkBothWaysRound) {
  const struct {
    int16_t mode;
    float width;
    float d;  // how far each corner moves away from the centre
  } kCases[] = {{1, 1, 1}, {1, -1, -1}, {2, 1, -1}, {2, -1, 1}};
  for (bool mirrored : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " width " << c.width << " mirrored " << mirrored);
      tamsu::store::ResetElementStore(p, 0);
      Piece(kRectangle, mirrored);
      Widths(c.width);
      ASSERT_TRUE(Build(c.mode));
      const float d = c.d;
      ExpectCurve({{-d, -d}, {20 + d, -d}, {20 + d, 10 + d}, {-d, 10 + d}, {-d, -d}}, mirrored);
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.work.Aux.PointMark[i], i);  // the vertices' numbers
      EXPECT_EQ(p.work.Aux.PointMark[5], 5);
      EXPECT_EQ(p.work.Aux.SectionMark[1], 1);  // value 2: even
    }
  }
}

TEST_F(ParallelCurveTest, NoPieceOrNoSeamLeavesTheBufferAlone) {
  p.work.Aux.Count = 3;
  EXPECT_FALSE(Build(1));
  EXPECT_EQ(p.work.Aux.Count, 3);
  Piece(kRectangle, false);
  EXPECT_FALSE(Build(6));  // no seam chain
  EXPECT_EQ(p.work.Aux.Count, 3);
  EXPECT_FALSE(Build(0, 0, 3));  // a position outside the list
  EXPECT_FALSE(Build(-1, 1, 2));  // ids that are not vertices of the outline
}

TEST_F(ParallelCurveTest, StretchInsideEndsOnTheNeighbouringEdgesOrSquare) {
  // A house shape: the roof edges are not square to the walls.
  const std::vector<Pt> house = {{0, 0}, {20, 0}, {20, 10}, {10, 15}, {0, 10}};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    tamsu::store::ResetElementStore(p, 0);
    Piece(kRectangle, mirrored);
    ASSERT_TRUE(Build(0, 2, 5));  // three edges from (20, 0) round to the closing vertex
    ExpectCurve({{19, 0}, {19, 9}, {1, 9}, {1, 0}}, mirrored);
    EXPECT_EQ(p.work.Aux.PointMark[1], 2);
    EXPECT_EQ(p.work.Aux.PointMark[4], 5);
    ASSERT_TRUE(Build(0, 1, 4));  // three edges from the first vertex
    ExpectCurve({{0, 1}, {19, 1}, {19, 9}, {0, 9}}, mirrored);

    tamsu::store::ResetElementStore(p, 0);
    Piece(house, mirrored);
    const float m = mirrored ? -1.0f : 1.0f;
    ASSERT_TRUE(Build(-2, 2, 4));
    std::vector<Pt> c = Curve();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0].x, 19 * m, 1e-4);  // square to the wall through (20, 0)
    EXPECT_NEAR(c[0].y, 0, 1e-4);
    // The last lies on the perpendicular through (10, 15) to the roof edge, 1 inside.
    const float ex = c[2].x - 10 * m, ey = c[2].y - 15;
    EXPECT_NEAR(std::hypot(ex, ey), 1, 1e-4);
    EXPECT_NEAR(ex * (-10 * m) + ey * 5, 0, 1e-3);
    ASSERT_TRUE(Build(0, 2, 4));
    c = Curve();
    ASSERT_EQ(c.size(), 3u);
    // The last lies on the next edge, from (10, 15) to (0, 10).
    EXPECT_NEAR((c[2].x - 10 * m) * (-5) - (c[2].y - 15) * (-10 * m), 0, 1e-3);
  }
}

TEST_F(ParallelCurveTest, CollinearZeroLengthAndNearlyReversedEdges) {
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    // (10, 0) continues the first edge in a straight line.
    tamsu::store::ResetElementStore(p, 0);
    Piece({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}, mirrored);
    ASSERT_TRUE(Build(1));
    ExpectCurve({{-1, -1}, {10, -1}, {21, -1}, {21, 11}, {-1, 11}, {-1, -1}}, mirrored);
    ASSERT_TRUE(Build(0, 2, 5));  // the stretch starts on the collinear edge: it moves on to (20, 0)
    ExpectCurve({{19, 0}, {19, 9}, {0, 9}}, mirrored);
    EXPECT_EQ(p.work.Aux.PointMark[1], 3);

    // A zero-length edge makes no point.
    tamsu::store::ResetElementStore(p, 0);
    Piece({{0, 0}, {20, 0}, {20, 0}, {20, 10}, {0, 10}}, mirrored);
    ASSERT_TRUE(Build(1));
    ExpectCurve({{-1, -1}, {21, -1}, {21, 11}, {-1, 11}, {-1, -1}}, mirrored);

    // The edges at (20, 10) meet almost reversed: the perpendicular point, no spike.
    tamsu::store::ResetElementStore(p, 0);
    Piece({{0, 0}, {20, 0}, {20, 10}, {20.00005f, 0.5f}, {0, 0.5f}}, mirrored);
    ASSERT_TRUE(Build(1));
    bool seen = false;
    for (int i = 1; i <= p.work.Aux.Count; ++i) {
      EXPECT_LT(std::hypot(p.work.Aux.X[i], p.work.Aux.Y[i] - 5), 30) << i;
      if (p.work.Aux.PointMark[i] == 3) {
        seen = true;
        EXPECT_NEAR(std::hypot(p.work.Aux.X[i] - (mirrored ? -20 : 20), p.work.Aux.Y[i] - 10), 1, 1e-3);
      }
    }
    EXPECT_TRUE(seen);
  }
}

TEST_F(ParallelCurveTest, TapersWidenAlongTheStretch) {
  // A straight bottom edge of length 10 cut in five: keys 1 at (0, 0), 3 at (10, 0).
  const std::vector<Pt> strip = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    tamsu::store::ResetElementStore(p, 0);
    Piece(strip, mirrored);
    p.pieces.TaperWidth[1] = 1;
    p.pieces.TaperWidth[6] = 3;
    p.pieces.TaperKey[6] = 1;
    ASSERT_TRUE(Build(0, 1, 7));
    // Each segment's offset lies at the width reached at its far end: 1.4
    // after the first fifth, 3 at (10, 0), where the key ends the taper and
    // the wall takes its own width again.
    const std::vector<Pt> c = Curve();
    ASSERT_GE(c.size(), 6u);
    EXPECT_NEAR(c[0].y, 1, 1e-4);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(std::fabs(c[static_cast<size_t>(i)].x), 2.0f * i, 1e-4) << i;
      EXPECT_NEAR(c[static_cast<size_t>(i)].y, 1 + 0.4f * i, 1e-4) << i;
    }
    EXPECT_NEAR(std::fabs(c[5].x), 9, 1e-4);
    EXPECT_NEAR(c[5].y, 3, 1e-4);

    // A taper start with no later key holds its width to the end.
    Widths(1);
    p.pieces.TaperWidth[2] = 2;
    ASSERT_TRUE(Build(0, 1, 7));
    const std::vector<Pt> h = Curve();
    ASSERT_GE(h.size(), 6u);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(h[static_cast<size_t>(i)].y, 2, 1e-4) << i;
    EXPECT_NEAR(std::fabs(h[5].x), 8, 1e-4);
  }
}

TEST_F(ParallelCurveTest, HemCornersAndWidthSteps) {
  // The corner at (20, 0), control point 2, between the bottom edge and the right wall.
  const struct {
    int16_t kind;
    std::vector<Pt> points;  // what the corner at (20, 0) gives, outside at width 1
  } kCases[] = {
      {2, {{20, -1}, {21, -1}}},   // on the wall's line, then square to it at the offset
      {1, {{20, -1}, {21, -1}}},   // the bottom edge mirrored in the wall: square here too
      {-2, {{21, -1}, {21, 0}}},   // square to the bottom edge at the offset, then on its line
      {-1, {{21, -1}, {21, 0}}},   // the wall mirrored in the bottom edge: square here too
      {0, {{21, -1}}},
  };
  for (bool mirrored : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(kRectangle, mirrored);
      p.pieces.CornerKind[2] = c.kind;
      ASSERT_TRUE(Build(1));
      std::vector<Pt> want = {{-1, -1}};
      want.insert(want.end(), c.points.begin(), c.points.end());
      want.insert(want.end(), {{21, 11}, {-1, 11}, {-1, -1}});
      ExpectCurve(want, mirrored);
      if (c.kind > 0) {
        EXPECT_EQ(p.work.Aux.PointMark[2], 2);  // the vertex's own number first
        EXPECT_EQ(p.work.Aux.PointMark[3], 6);  // then a new one, after the counter (5)
        EXPECT_EQ(p.work.Aux.SectionMark[3], 1);
      } else if (c.kind < 0) {
        EXPECT_EQ(p.work.Aux.PointMark[2], 6);
        EXPECT_EQ(p.work.Aux.PointMark[3], 2);
      }
    }
  }

  // A step at (10, 0), control point 2 of a strip, where the width goes from 1 to 2.
  const std::vector<Pt> strip = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}};
  for (int16_t kind : {7, 8}) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << "step " << kind << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(strip, mirrored);
      p.pieces.SegmentWidth[2] = 2;
      p.pieces.CornerKind[2] = kind;
      ASSERT_TRUE(Build(1));
      // Width 2 runs from (10, 0) to (20, 0) only; the wall is at 1 again.
      ExpectCurve({{-1, -1}, {10, -1}, {10, -2}, {21, -2}, {21, 11}, {-1, 11}, {-1, -1}}, mirrored);
      EXPECT_EQ(p.work.Aux.PointMark[2], 7);  // both points of the step take new numbers
      EXPECT_EQ(p.work.Aux.PointMark[3], 8);
    }
  }
}

TEST_F(ParallelCurveTest, NarrowNotchAtEachLoopLevel) {
  // A notch 2 wide and 6 deep in the top edge, offset 3 outwards: the two
  // notch walls' offsets cross and the bottom's reverses.
  const std::vector<Pt> notched = {{0, 0}, {20, 0}, {20, 10}, {11, 10}, {11, 4}, {9, 4}, {9, 10}, {0, 10}};
  const float w = 3;
  for (bool mirrored : {false, true}) {
    for (int16_t level = 0; level <= 4; ++level) {
      SCOPED_TRACE(testing::Message() << "level " << level << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(notched, mirrored);
      Widths(w);
      p.settings.PendingEliminateMode = level;
      int16_t mode = 1, first = 77, last = 0;
      ASSERT_TRUE(BuildParallelCurve(p, mode, first, last));
      const std::vector<Pt> c = Curve();
      EXPECT_NEAR(c.back().x, c.front().x, 1e-5);
      EXPECT_NEAR(c.back().y, c.front().y, 1e-5);
      switch (level) {
        case 0:  // the swallowtail stays: the notch walls at x 8 and 12 cross, its bottom runs backwards
          EXPECT_EQ(first, 77);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {8, 13}, {8, 7}, {12, 7}, {12, 13}, {-3, 13}, {-3, -3}},
                      mirrored);
          break;
        case 2:  // the reversed corner at the bottom's end removed; the walls are parallel, (8, 7) stays
          EXPECT_EQ(first, 1);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {8, 13}, {8, 7}, {12, 13}, {-3, 13}, {-3, -3}}, mirrored);
          EXPECT_EQ(p.work.Aux.PointMark[5], 6);  // it took the number of the corner removed
          break;
        default:  // cut at the crossing (1), removed and cut (3), marked and squared (4)
          EXPECT_EQ(first, 4);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {-3, 13}, {-3, -3}}, mirrored);
          break;
      }
    }
  }
}

// Notches narrower than twice the seam, squared at level 4: the cut line
// keeps each edge's own width from the sew line (none cut into, the first
// edge 2 wide, the rest 3), and a rectangle's notch leaves its top a straight
// edge with no point on it.
TEST_F(ParallelCurveTest, NarrowNotchesSquaredKeepEachEdgesWidth) {
  const struct {
    std::vector<Pt> outline;
    float firstWidth;
    std::vector<Pt> want;  // when not empty: the curve
  } rows[] = {
      // a dovetail slot, wider at its bottom
      {{{0, 0}, {20, 0}, {20, 10}, {11, 10}, {12, 4}, {7.5f, 5}, {8, 10}, {0, 10}},
       3,
       {{-3, -3}, {23, -3}, {23, 13}, {-3, 13}, {-3, -3}}},
      // a slot with a slanted bottom between tops that lean apart
      {{{0, 0}, {20, 0}, {20, 9}, {10.5f, 10}, {10.5f, 4}, {8.5f, 3}, {8.5f, 10}, {0, 11}}, 2, {}},
  };
  for (const auto& row : rows)
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << "outline from " << row.outline[3].x << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(row.outline, mirrored);
      Widths(3);
      p.pieces.SegmentWidth[1] = row.firstWidth;
      p.settings.PendingEliminateMode = 4;
      ASSERT_TRUE(Build(1));
      const std::vector<Pt> c = Curve();
      if (!row.want.empty()) ExpectCurve(row.want, mirrored);
      const size_t n = row.outline.size();
      for (size_t e = 0; e < n; ++e) {
        Pt a = row.outline[e], b = row.outline[(e + 1) % n];
        if (mirrored) a.x = -a.x, b.x = -b.x;
        auto width = [&](size_t edge) { return edge % n == 0 ? row.firstWidth : 3.0f; };
        // The nearest the curve comes to the edge is at a vertex of one of
        // them; an end of the edge is the next edge's too, and keeps the
        // narrower width of the two.
        float inside = 1e30f, atA = 1e30f, atB = 1e30f;
        for (size_t k = 0; k + 1 < c.size(); ++k) {
          inside = std::min(inside, SegmentDistance(c[k], a, b));
          atA = std::min(atA, SegmentDistance(a, c[k], c[k + 1]));
          atB = std::min(atB, SegmentDistance(b, c[k], c[k + 1]));
        }
        EXPECT_GE(inside, width(e) - 2e-3f) << "edge " << e + 1;
        EXPECT_GE(atA, std::min(width(e), width(e + n - 1)) - 2e-3f) << "edge " << e + 1 << " at its start";
        EXPECT_GE(atB, std::min(width(e), width(e + 1)) - 2e-3f) << "edge " << e + 1 << " at its end";
      }
    }
}

// An outline pinched at a vertex, its edges there running apart along one
// line, seamed 0 wide: the curve is the outline, one lobe is a loop cut out
// at the pinch, and what stays is the other lobe's triangle, no point added.
TEST_F(ParallelCurveTest, APinchedOutlineKeepsOneLobeWithNothingAdded) {
  const std::vector<std::vector<Pt>> pinched = {
      {{10, 0}, {0, 0}, {5, -5}, {10, 0}, {20, 0}, {15, 5}},
      {{10, 0}, {0, 0}, {5, 5}, {10, 0}, {20, 0}, {15, -5}},
  };
  for (const auto& outline : pinched)
    for (bool mirrored : {false, true})
      for (int16_t level : {1, 3, 4})
        for (int16_t mode : {1, 2}) {
          SCOPED_TRACE(testing::Message() << "outline " << outline[2].y << " level " << level << " mode " << mode
                                          << (mirrored ? " mirrored" : ""));
          tamsu::store::ResetElementStore(p, 0);
          Piece(outline, mirrored);
          Widths(0);
          p.settings.PendingEliminateMode = level;
          int16_t first = 1, last = 1;
          ASSERT_TRUE(BuildParallelCurve(p, mode, first, last));
          const std::vector<Pt> c = Curve();
          ASSERT_EQ(c.size(), 4u);
          EXPECT_NEAR(c.back().x, c.front().x, 1e-5);
          EXPECT_NEAR(c.back().y, c.front().y, 1e-5);
          for (const Pt& q : c) {
            bool vertex = false;
            for (const Pt& o : outline)
              vertex = vertex || (std::fabs(q.x - (mirrored ? -o.x : o.x)) < 1e-4f && std::fabs(q.y - o.y) < 1e-4f);
            EXPECT_TRUE(vertex) << q.x << ", " << q.y << " is no vertex of the outline";
          }
        }
}

// Outlines random geometry found where cutting one loop out moves every
// point of the curve: the loops left after it must still be found, so the
// seam crosses itself nowhere.
TEST_F(ParallelCurveTest, LoopsLeftAfterTheRunBetweenIsKeptAreCutToo) {
  struct Edge {
    float width, taper;
    int16_t taperKey, corner;
  };
  const struct {
    std::vector<Pt> outline;
    bool mirrored;
    std::vector<Edge> edges;
    std::vector<int16_t> levels;
  } rows[] = {
      {{{22, 0}, {5, 14}, {-3.2f, 2.4f}, {-6, -4}, {2, -6}},
       true,
       {{0.362934947f, 0, 1, -2}, {4.95733738f, 0, 0, 2}, {0, 0, 1, 6}, {0, 0, 0, 4}, {-0.10359633f, 0, 0, 0},
        {-0.0507713556f, 2.14177942f, 1, 8}},
       {1, 4}},
      {{{5.24517822f, 0}, {12.0417995f, 5.36135483f}, {4.62749386f, 5.13935328f}, {7.38397264f, 22.7255325f},
        {-0.323374391f, 3.07670069f}, {-6.54123688f, 11.3297529f}, {-10.2080126f, 7.41655397f},
        {-11.8517694f, 2.51917028f}, {-8.87589931f, -1.88663149f}, {-11.0421476f, -8.02259159f},
        {-4.88034821f, -8.45301342f}, {-0.924075186f, -8.79199886f}, {2.4419682f, -7.51560211f},
        {10.9266691f, -12.1352911f}, {3.99721599f, -1.77967441f}},
       false,
       {{4.5456686f, 0, 1, -1}, {4.5456686f, 0, 1, 2}, {4.5456686f, 0, 1, -2}, {4.5456686f, 0, 0, 3},
        {4.5456686f, 0, 0, 0}, {4.5456686f, 0, 0, 0}, {4.5456686f, 0, 0, 3}, {4.5456686f, 0, 0, -1},
        {4.5456686f, 0, 0, 4}, {4.5456686f, 0, 0, 0}, {4.5456686f, 0, 1, 1}, {4.5456686f, 0, 1, -2},
        {4.5456686f, 0, 1, 7}, {4.5456686f, 0, 0, 2}, {4.5456686f, 0, 1, 6}, {4.5456686f, 0, 0, 3}},
       {4}},
  };
  auto cross = [](Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  auto apart = [](float u, float v) { return (u > 1e-3f && v < -1e-3f) || (u < -1e-3f && v > 1e-3f); };
  for (const auto& row : rows) {
    for (int16_t level : row.levels) {
      tamsu::store::ResetElementStore(p, 0);
      Piece(row.outline, row.mirrored);
      for (size_t k = 0; k < row.edges.size(); ++k) {
        const size_t at = k + 1;
        p.pieces.SegmentWidth[at] = row.edges[k].width;
        p.pieces.TaperWidth[at] = row.edges[k].taper;
        p.pieces.TaperKey[at] = row.edges[k].taperKey;
        p.pieces.CornerKind[at] = row.edges[k].corner;
      }
      p.settings.PendingEliminateMode = level;
      ASSERT_TRUE(Build(2));
      const std::vector<Pt> c = Curve();
      std::string text;
      for (const Pt& q : c) text += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") ";
      SCOPED_TRACE(testing::Message() << "level " << level << " curve " << text);
      ASSERT_GE(c.size(), 4u);
      for (size_t i = 0; i + 1 < c.size(); ++i)
        for (size_t j = i + 2; j + 1 < c.size(); ++j) {
          if (i == 0 && j + 2 == c.size()) continue;  // the closing segment meets the first at the start
          const Pt a = c[i], b = c[i + 1], d0 = c[j], d1 = c[j + 1];
          EXPECT_FALSE(apart(cross(a, b, d0), cross(a, b, d1)) && apart(cross(d0, d1, a), cross(d0, d1, b)))
              << "segments " << i + 1 << " and " << j + 1 << " cross";
        }
    }
  }
}

TEST_F(ParallelCurveTest, WideParallelTrimmedAtTheOutline) {
  // The stretch starts after a short slanted edge: the parallel meets that
  // edge's line below the piece, and the bottom edge cuts it back.
  const std::vector<Pt> piece = {{0, 0}, {18, 0}, {20, 1}, {20, 10}, {0, 10}};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    tamsu::store::ResetElementStore(p, 0);
    Piece(piece, mirrored);
    Widths(3);
    ASSERT_TRUE(Build(0, 3, 5));
    ExpectCurve({{17, 0}, {17, 7}, {0, 7}}, mirrored);
    // A parallel inside a convex piece whose ends are on the neighbouring edges stays as built.
    tamsu::store::ResetElementStore(p, 0);
    Piece(kRectangle, mirrored);
    ASSERT_TRUE(Build(0, 2, 4));
    ExpectCurve({{19, 0}, {19, 9}, {0, 9}}, mirrored);
  }
}

TEST_F(ParallelCurveTest, ACurvePastItsCapacityFailsWhole) {
  std::vector<Pt> circle;
  for (int i = 0; i < 5200; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 5200;
    circle.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
  }
  Piece(circle, false);
  EXPECT_FALSE(Build(1));
  EXPECT_EQ(p.work.Aux.Count, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], tamsu::words::kMsgParallelCurveFull);
}

TEST_F(ParallelCurveTest, RandomOutlinesEndAndStayInTheBuffer) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> r(0, 1);
  for (int round = 0; round < 200; ++round) {
    tamsu::store::ResetElementStore(p, 0);
    std::vector<Pt> pts;
    const int n = 3 + static_cast<int>(r(rng) * 40);
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * i / n, rad = 5 + r(rng) * 20;
      // Now and then a repeated point or a spike.
      if (r(rng) < 0.1f && !pts.empty()) {
        pts.push_back(pts.back());
        continue;
      }
      pts.push_back({rad * std::cos(a), rad * std::sin(a)});
    }
    Piece(pts, r(rng) < 0.5f);
    for (int k = 1; k <= n + 1; ++k) {
      p.pieces.SegmentWidth[k] = r(rng) * 8 - 2;
      p.pieces.TaperWidth[k] = r(rng) < 0.2f ? r(rng) * 5 : 0;
      p.pieces.TaperKey[k] = r(rng) < 0.5f ? 1 : 0;
      p.pieces.CornerKind[k] = static_cast<int16_t>(r(rng) * 12 - 3);
    }
    p.settings.PendingEliminateMode = static_cast<int16_t>(round % 6);
    const int16_t count = p.drawing.TempPoints.Count;
    for (int16_t mode : {1, 2, 0, -1, -2, -3}) {
      int16_t first = static_cast<int16_t>(1 + round % count), last = static_cast<int16_t>(1 + (round * 7) % count);
      if (mode == -1 || mode == -3) {
        first = p.drawing.TempPoints.VertexElement[first];
        last = p.drawing.TempPoints.VertexElement[last];
      }
      const bool built = BuildParallelCurve(p, mode, first, last);
      ASSERT_LE(p.work.Aux.Count, tamsu::pieces::kParallelCurveCapacity);
      if (built && (mode == 1 || mode == 2) && p.work.Aux.Count > 1) {  // a closed curve stays closed
        EXPECT_EQ(p.work.Aux.X[1], p.work.Aux.X[p.work.Aux.Count]);
        EXPECT_EQ(p.work.Aux.Y[1], p.work.Aux.Y[p.work.Aux.Count]);
      }
      for (int i = 1; i <= p.work.Aux.Count; ++i) ASSERT_TRUE(std::isfinite(p.work.Aux.X[i]));
    }
  }
}

TEST_F(ParallelCurveTest, SeamChainInMode6) {
  Piece(kRectangle, false);
  for (Pt q : std::vector<Pt>{{-1, -1}, {21, -1}, {21, 11}, {-1, 11}, {-1, -1}}) {
    float value = 2;
    tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemSeamVertex, q.x, q.y, value, 10001);
  }
  ASSERT_TRUE(Build(6));
  ExpectCurve({{-2, -2}, {22, -2}, {22, 12}, {-2, 12}, {-2, -2}}, false);
}

}  // namespace

namespace {

TEST_F(ParallelCurveTest, ReplayedEliminateRecordSetsTheLevelAgain) {
  tamsu::grading::RegisterReplayRecords(p);
  tamsu::pieces::RegisterParallelCurveRecords(p);
  auto handler = p.grading.replayRecords.entries[static_cast<size_t>(-62 - tamsu::grading::kReplayLowestCode)];
  ASSERT_NE(handler, nullptr);
  tamsu::grading::ReplayRun run;
  vb::TextReader f = vb::TextReader::FromBytes("3\r\n");
  EXPECT_TRUE(handler(p, run, f));
  EXPECT_EQ(p.settings.PendingEliminateMode, 3);
}

}  // namespace
namespace {

TEST_F(ParallelCurveTest, VNotchAtEachLoopLevel) {
  // A V notch in the top edge whose walls' offsets cross above it.
  for (bool mirrored : {false, true}) {
    for (int16_t level = 0; level <= 4; ++level) {
      SCOPED_TRACE(testing::Message() << "level " << level << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece({{0, 0}, {20, 0}, {20, 10}, {12, 10}, {10, 4}, {8, 10}, {0, 10}}, mirrored);
      Widths(3);
      p.settings.PendingEliminateMode = level;
      int16_t mode = 1, first = 0, last = 0;
      ASSERT_TRUE(BuildParallelCurve(p, mode, first, last));
      const float a = 9.837722f, b = 10.162277f, tip = 13.486833f;  // where the walls' offsets meet y = 13
      switch (level) {
        case 0:
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {a, 13}, {10, tip}, {b, 13}, {-3, 13}, {-3, -3}}, mirrored);
          break;
        case 2:  // the reversed tip removed; the corner before it moves onto the next edge's offset
          EXPECT_EQ(first, 1);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {b, 13}, {b, 13}, {-3, 13}, {-3, -3}}, mirrored);
          break;
        case 4:  // marked; the squaring finds no edge to extend and leaves it, marked
          EXPECT_EQ(first, 1);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {a, 13}, {10, tip}, {-3, 13}, {-3, -3}}, mirrored);
          EXPECT_EQ(p.work.Aux.FixedMark[5], -1);
          break;
        default:  // the crossing cut out
          EXPECT_EQ(first, 3);
          ExpectCurve({{-3, -3}, {23, -3}, {23, 13}, {-3, 13}, {-3, -3}}, mirrored);
          break;
      }
    }
  }
}

// An inside seam whose loop removal cuts out a spike and walks back onto
// edges of the first control point while a later control's width is in
// force: the rebuilt corner keeps each edge's own width, 3 from the edge
// before the spike (the first control's) and 1 from the edge after it.
TEST_F(ParallelCurveTest, ACornerRebuiltPastASpikeKeepsTheFirstControlsWidth) {
  // Controls at the first point (3 wide), at (-4.48, -4.48) (1) and at (0, -15.17) (3).
  const std::vector<Pt> outline = {{22.9983f, 0}, {11.994f, 11.994f}, {0, 12.4549f}, {-14.4392f, 14.4392f},
                                   {-7.4789f, 0}, {-4.4833f, -4.4833f}, {0, -15.1666f}, {6.1824f, -6.1824f}};
  auto lineDistance = [](Pt q, Pt a, Pt b) {
    return std::fabs((q.x - a.x) * (b.y - a.y) - (q.y - a.y) * (b.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
  };
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "");
    tamsu::store::ResetElementStore(p, 0);
    Piece(outline, mirrored, {1, 2, 3, 4, 7});
    Widths(3);
    p.pieces.SegmentWidth[2] = 1;
    p.settings.PendingEliminateMode = 2;
    ASSERT_TRUE(Build(2));
    auto at = [&](size_t i) { return Pt{mirrored ? -outline[i].x : outline[i].x, outline[i].y}; };
    bool rebuilt = false;
    for (const Pt& q : Curve())
      rebuilt = rebuilt || (std::fabs(lineDistance(q, at(2), at(3)) - 3) < 1e-3f &&
                            std::fabs(lineDistance(q, at(5), at(6)) - 1) < 1e-3f);
    EXPECT_TRUE(rebuilt) << "no corner 3 from the edge before the spike and 1 from the edge after it";
  }
}

// Slanted darts opened in the bottom edge of a square (its vertices 2 to 4,
// the mouth's ends and the apex between them).
const std::vector<Pt> kSlantedDarts[] = {
    // opened about (14, 8) by 1: the mouth's far end and the side after it turned out
    {{0, 0}, {10, 0}, {13.603486f, 7.081971f}, {10.918031f, -0.396515f}, {20, 0}, {20, 20}, {0, 20}},
    //   by 0.1
    {{0, 0}, {10, 0}, {13.557793f, 7.103087f}, {10.089691f, -0.044221f}, {20, 0}, {20, 20}, {0, 20}},
    // opened about (6, 8): turned in
    {{0, 0}, {10, 0}, {6.496515f, 7.131972f}, {10.868031f, 0.496516f}, {20, 0}, {20, 20}, {0, 20}},
};

// A slanted dart opened in the bottom edge of a square: the cut line
// crosses the mouth as with the dart closed, keeping the sides beside the
// dart at their full width, however the dart leans, however thin it is, with
// a leg given no seam or a narrower one, whichever way round the piece runs.
TEST_F(ParallelCurveTest, ASlantedDartKeepsTheSidesWidthWhicheverWayRound) {
  const struct {
    float first, second;  // the widths of the legs from the mouth's first end to the apex and on
    float seam = 3;       // every other edge's
  } legs[] = {{3, 3}, {3, 0}, {1, 0}, {0, 3}, {0, 1}, {0.1f, 0.1f, 0.1f}};
  for (const auto& outline : kSlantedDarts)
    for (const auto& leg : legs)
      for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "apex " << outline[2].x << " legs " << leg.first << ", " << leg.second
                                        << " seam " << leg.seam << (mirrored ? " mirrored" : ""));
        tamsu::store::ResetElementStore(p, 0);
        Piece(outline, mirrored);
        Widths(leg.seam);
        p.pieces.SegmentWidth[2] = leg.first;
        p.pieces.SegmentWidth[3] = leg.second;
        p.settings.PendingEliminateMode = 0;
        int16_t mode = 1, first = 0, last = 0;
        ASSERT_TRUE(tamsu::pieces::BuildCutLine(p, mode, first, last));
        const std::vector<Pt> c = Curve();
        ASSERT_GE(c.size(), 5u);
        EXPECT_NEAR(c.back().x, c.front().x, 1e-5);
        EXPECT_NEAR(c.back().y, c.front().y, 1e-5);
        const size_t n = outline.size();
        for (size_t e = 0; e < n; ++e) {
          Pt a = outline[e], b = outline[(e + 1) % n];
          if (mirrored) a.x = -a.x, b.x = -b.x;
          const float width = e == 1 ? leg.first : (e == 2 ? leg.second : leg.seam);
          float nearest = 1e30f;
          for (const Pt& q : c) nearest = std::min(nearest, SegmentDistance(q, a, b));
          EXPECT_GE(nearest, width - 1e-3f) << "edge " << e + 1;
        }
      }
}

// A slanted dart seamed unevenly (a side or leg 0 or 0.5 wide, a leg or the
// side after the mouth seamed inside the piece, a leg's seam tapered) gives
// one cut line whichever way round the piece runs: drawn the other way
// round, the same line mirrored, its corners marked alike.
TEST_F(ParallelCurveTest, AnUnevenlySeamedDartGivesOneCutLineWhicheverWayRound) {
  const struct {
    float side0, legA, legB, side1;  // the widths from the side before the mouth to the side after it
    int tapered;                     // the leg whose seam tapers from 3 to 1: 1 the first, 2 the second, 0 none
    int16_t level;                   // the loop removal's
  } rows[] = {
      {0.5f, 0.5f, 0.5f, -3, 0, 4},  // the side after the mouth seamed inside
      {3, 3, 3, -0.5f, 0, 4},        //   by 0.5
      {3, 3, -0.5f, 3, 0, 0},        // the second leg seamed 0.5 inside
      {3, 3, -0.5f, -0.5f, 0, 4},    //   and the side after the mouth
      {0.5f, 3, 0, 0, 0, 0},         // the side after the mouth 0 wide
      {0, 0, 3, 0.5f, 0, 0},         // the side before it and the first leg 0 wide
      {0.5f, 3, 3, 0.5f, 2, 0},      // the second leg tapered
      {0.5f, 0, 0, 0.5f, 1, 0},      // the first leg tapered, the second 0 wide
  };
  for (const auto& outline : kSlantedDarts)
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "apex " << outline[2].x << " widths " << row.side0 << ", " << row.legA << ", "
                                      << row.legB << ", " << row.side1 << " tapered " << row.tapered << " level "
                                      << row.level);
      std::vector<Pt> curve[2];
      std::vector<int> marks[2];
      for (bool mirrored : {false, true}) {
        tamsu::store::ResetElementStore(p, 0);
        Piece(outline, mirrored);
        Widths(3);
        const float widths[] = {row.side0, row.legA, row.legB, row.side1};
        for (int k = 1; k <= 4; ++k) p.pieces.SegmentWidth[k] = widths[k - 1];
        if (row.tapered != 0) {
          p.pieces.TaperWidth[row.tapered + 1] = 3;
          p.pieces.TaperWidth[row.tapered + 2] = 1;
          p.pieces.TaperKey[row.tapered + 2] = 1;  // the taper ends at the leg's end
        }
        p.settings.PendingEliminateMode = row.level;
        int16_t mode = 1, first = 0, last = 0;
        ASSERT_TRUE(tamsu::pieces::BuildCutLine(p, mode, first, last));
        curve[mirrored ? 1 : 0] = Curve();
        for (int i = 1; i <= p.work.Aux.Count; ++i) marks[mirrored ? 1 : 0].push_back(p.work.Aux.FixedMark[i]);
      }
      EXPECT_EQ(marks[1], marks[0]);
      EXPECT_EQ(curve[1].size(), curve[0].size());
      for (size_t i = 0; i < std::min(curve[0].size(), curve[1].size()); ++i) {
        EXPECT_NEAR(curve[1][i].x, -curve[0][i].x, 1e-4f) << "point " << i + 1;
        EXPECT_NEAR(curve[1][i].y, curve[0][i].y, 1e-4f) << "point " << i + 1;
      }
    }
}

// A dart seamed on both sides of the sew line (a side seamed inside the
// piece beside one seamed outside it, a leg seamed inside, a side left 0
// wide), at the loop removal levels: no cut-line point comes nearer a seamed
// edge than half the narrowest seam, nor stands farther from the sew line
// than twice the widest (a corner squared out to a point beyond every
// allowance), whichever way round the piece runs.
TEST_F(ParallelCurveTest, ADartSeamedOnBothSidesKeepsItsCutLineWithinTheSeams) {
  // opened straight up from the bottom edge of a square
  const std::vector<Pt> upright = {{0, 0}, {10, 0}, {11, 7}, {12, 0}, {20, 0}, {20, 20}, {0, 20}};
  const struct {
    const std::vector<Pt>* outline;
    float side0, legA, legB, side1;  // the widths from the side before the mouth to the side after it
    int16_t level;
  } rows[] = {
      {&kSlantedDarts[0], 3, 3, 3, -3, 4},     // the side after the mouth seamed inside
      {&kSlantedDarts[2], 3, 3, 3, -3, 4},     //   the dart turned in
      {&upright, 3, 3, 3, -0.5f, 4},           //   by 0.5
      {&kSlantedDarts[0], 3, 0, 3, -3, 4},     //   the first leg 0 wide
      {&kSlantedDarts[0], -3, 3, 0, 3, 4},     // the side before seamed inside, the second leg 0 wide
      {&upright, 0.5f, -0.5f, 3, 0, 4},        // the first leg seamed inside, the side after the mouth 0 wide
      {&kSlantedDarts[0], -0.5f, 3, 3, 0, 0},  // the side before it seamed inside, the side after it 0 wide
      {&kSlantedDarts[0], 3, 3, -0.5f, -0.5f, 4},  // the second leg and the side after it seamed inside
      {&kSlantedDarts[1], 3, 3, -0.5f, -0.5f, 4},  //   the dart thinner
      {&upright, -3, 3, -0.5f, 0.5f, 4},            // the side before and the second leg seamed inside
      {&kSlantedDarts[0], 0, 3, 3, 0, 4},          // both sides 0 wide
      {&kSlantedDarts[2], 0, 3, 3, -0.5f, 4},      // the dart turned in, the side after seamed inside
      {&upright, 3, 3, 0, -0.5f, 4},               // the second leg 0 wide, the side after seamed inside
      // the thinner dart's legs and the side after it seamed inside, the legs' seams meeting far past the apex
      {&kSlantedDarts[1], 0.5f, -0.5f, -3, -3, 0},
      {&kSlantedDarts[1], 0.5f, -0.5f, -3, -3, 2},
      {&kSlantedDarts[1], 0.5f, -0.5f, -3, -3, 4},
  };
  for (const auto& row : rows)
    for (bool mirrored : {false, true}) {
      const std::vector<Pt>& outline = *row.outline;
      SCOPED_TRACE(testing::Message() << "apex " << outline[2].x << " widths " << row.side0 << ", " << row.legA << ", "
                                      << row.legB << ", " << row.side1 << " level " << row.level
                                      << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(outline, mirrored);
      Widths(3);
      const float widths[] = {row.side0, row.legA, row.legB, row.side1, 3, 3, 3};
      for (int k = 1; k <= 4; ++k) p.pieces.SegmentWidth[k] = widths[k - 1];
      p.settings.PendingEliminateMode = row.level;
      int16_t mode = 1, first = 0, last = 0;
      ASSERT_TRUE(tamsu::pieces::BuildCutLine(p, mode, first, last));
      float narrowest = 3, widest = 3;
      for (float w : widths)
        if (w != 0) narrowest = std::min(narrowest, std::fabs(w)), widest = std::max(widest, std::fabs(w));
      const std::vector<Pt> c = Curve();
      ASSERT_GE(c.size(), 5u);
      for (size_t i = 0; i < c.size(); ++i) {
        float fromSew = 1e30f;
        for (size_t e = 0; e < outline.size(); ++e) {
          Pt a = outline[e], b = outline[(e + 1) % outline.size()];
          if (mirrored) a.x = -a.x, b.x = -b.x;
          const float d = SegmentDistance(c[i], a, b);
          fromSew = std::min(fromSew, d);
          if (widths[e] != 0) {
            EXPECT_GE(d, narrowest / 2) << "point " << i + 1 << " edge " << e + 1;
          }
        }
        EXPECT_LE(fromSew, 2 * widest) << "point " << i + 1;
      }
      // With both legs seamed inside, the cut line goes round the apex
      // inside the piece: it crosses neither leg.
      auto side = [](Pt a, Pt b, Pt q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
      for (size_t e : {size_t{1}, size_t{2}}) {
        if (widths[1] >= 0 || widths[2] >= 0) break;
        Pt a = outline[e], b = outline[e + 1];
        if (mirrored) a.x = -a.x, b.x = -b.x;
        for (size_t i = 0; i + 1 < c.size(); ++i)
          EXPECT_FALSE(side(a, b, c[i]) * side(a, b, c[i + 1]) < 0 &&
                       side(c[i], c[i + 1], a) * side(c[i], c[i + 1], b) < 0)
              << "segment " << i + 1 << " crosses edge " << e + 1;
      }
      // The cut line goes round the piece: its middle lies inside the line.
      const Pt middle{mirrored ? -10.0f : 10.0f, 14};
      bool inside = false;
      for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        if ((c[i].y > middle.y) != (c[j].y > middle.y) &&
            middle.x < c[i].x + (middle.y - c[i].y) * (c[j].x - c[i].x) / (c[j].y - c[i].y))
          inside = !inside;
      EXPECT_TRUE(inside);
      // Along each seamed side beside the dart, a quarter of its length from
      // its far end, the cut line runs at that side's seam.
      for (size_t e : {size_t{0}, size_t{3}}) {
        if (widths[e] == 0) continue;
        const Pt far = outline[e == 0 ? 0 : 4], near = outline[e == 0 ? 1 : 3];
        const Pt half{(mirrored ? -1.0f : 1.0f) * (3 * far.x + near.x) / 4, (3 * far.y + near.y) / 4};
        float nearest = 1e30f;
        for (size_t i = 0; i + 1 < c.size(); ++i) nearest = std::min(nearest, SegmentDistance(half, c[i], c[i + 1]));
        EXPECT_NEAR(nearest, std::fabs(widths[e]), 1e-3f) << "side " << e + 1;
      }
    }
}

// Outlines of sharp and blunt corners seamed 3 but for a few edges left 0
// wide, seamed narrower or inside, or tapered across the sew line, at level
// 4: the corners the squaring marks away from any dart's apex, or near the
// sew line, are squared, and no cut-line point stands farther from the sew
// line than twice the widest seam, whichever way round the piece runs.
TEST_F(ParallelCurveTest, ACutLineSeamedUnevenlySquaresItsCornersWithinTheSeams) {
  const struct {
    std::vector<Pt> outline;
    std::vector<std::pair<int, float>> widths;  // the edges (from 1) not seamed 3, and their widths
    std::vector<std::pair<int, float>> tapers = {};  // the taper's control points and widths, the last its key
  } rows[] = {
      {{{6.0413f, 5.2291f}, {4.6033f, 8.0751f}, {-1.0004f, 5.6044f}, {-6.0624f, 7.9226f}, {-4.3137f, 1.4938f},
        {-3.7803f, -0.6274f}, {-4.2413f, -3.3746f}, {-3.8806f, -7.7855f}, {0.2775f, -10.4723f}, {2.6009f, -3.2248f},
        {3.7400f, -1.9676f}, {4.6688f, 0.8128f}},
       {{1, 0}, {4, 0}}},
      {{{9.2827f, 0.1554f}, {8.1266f, 9.1342f}, {1.6180f, 5.5843f}, {-2.2906f, 4.0593f}, {-5.6884f, 2.6419f},
        {-8.3996f, -1.8315f}, {-3.0138f, -2.3243f}, {-0.7525f, -5.9032f}, {1.3910f, -3.3497f}, {7.1755f, -3.4987f}},
       {{2, -3}, {6, -3}, {10, -3}}},
      {{{7.7244f, 2.0933f}, {5.9999f, 5.9359f}, {-0.1866f, 5.1886f}, {-2.5794f, 2.9438f}, {-6.5372f, 0.6148f},
        {-2.5015f, -1.7485f}, {-4.3311f, -9.9742f}, {1.2308f, -4.7315f}, {9.2744f, -5.1142f}},
       {{1, -0.5f}, {4, -0.5f}, {7, -0.5f}}},
      // every seam outside the piece, two edges narrower
      {{{4.5684f, 1.1658f}, {0.0709f, 3.8057f}, {-2.3872f, 4.9005f}, {-3.3765f, 0.8253f}, {-1.9083f, -4.0753f},
        {-0.0951f, -9.6134f}, {1.9365f, -1.0268f}},
       {{2, 0.5f}, {4, 0.5f}}},
      // the side after a slanted dart's mouth tapered from 3 outside to 0.5 inside
      {kSlantedDarts[0], {}, {{4, 3}, {5, -0.5f}}},
  };
  for (const auto& row : rows)
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << "outline from " << row.outline[0].x << (mirrored ? " mirrored" : ""));
      tamsu::store::ResetElementStore(p, 0);
      Piece(row.outline, mirrored);
      Widths(3);
      for (const auto& [edge, width] : row.widths) p.pieces.SegmentWidth[edge] = width;
      for (const auto& [k, width] : row.tapers) p.pieces.TaperWidth[k] = width;
      if (!row.tapers.empty()) p.pieces.TaperKey[row.tapers.back().first] = 1;
      p.settings.PendingEliminateMode = 4;
      int16_t mode = 1, first = 0, last = 0;
      ASSERT_TRUE(tamsu::pieces::BuildCutLine(p, mode, first, last));
      const std::vector<Pt> c = Curve();
      ASSERT_GE(c.size(), 5u);
      for (size_t i = 0; i < c.size(); ++i) {
        float fromSew = 1e30f;
        for (size_t e = 0; e < row.outline.size(); ++e) {
          Pt a = row.outline[e], b = row.outline[(e + 1) % row.outline.size()];
          if (mirrored) a.x = -a.x, b.x = -b.x;
          fromSew = std::min(fromSew, SegmentDistance(c[i], a, b));
        }
        EXPECT_LE(fromSew, 6) << "point " << i + 1;
      }
    }
}

}  // namespace
namespace {

// A closed curve as a polygon: no closing copy, no repeated point and no
// point on the straight run between its neighbours, starting at its lowest
// point (then leftmost) and running the way it was built.
std::vector<Pt> AsPolygon(std::vector<Pt> c, float tol) {
  if (c.size() > 1) c.pop_back();
  auto near = [tol](Pt a, Pt b) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; };
  for (bool changed = true; changed && c.size() > 2;) {
    changed = false;
    for (size_t k = 0; k < c.size() && c.size() > 2; ++k) {
      const Pt a = c[(k + c.size() - 1) % c.size()], q = c[k], b = c[(k + 1) % c.size()];
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      const bool between = (q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y) >= -tol * len &&
                           (q.x - b.x) * (a.x - b.x) + (q.y - b.y) * (a.y - b.y) >= -tol * len;
      const bool onLine = len > 0 && std::fabs((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) <= tol * len;
      if (near(a, q) || (onLine && between)) {
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
      }
    }
  }
  size_t low = 0;
  for (size_t k = 1; k < c.size(); ++k)
    if (c[k].y < c[low].y - tol || (std::fabs(c[k].y - c[low].y) <= tol && c[k].x < c[low].x)) low = k;
  std::rotate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(low), c.end());
  return c;
}

std::string Text(const std::vector<Pt>& c) {
  std::ostringstream t;
  t.precision(9);
  for (const Pt& q : c) t << "{" << q.x << ", " << q.y << "}, ";
  return t.str();
}

struct SeamStartTest : ParallelCurveTest {
  // The seam (mode 1) of the outline `pts` started at its vertex `start`,
  // walked backwards when `reversed`, as a polygon running the way `pts`
  // runs.
  std::vector<Pt> Seam(const std::vector<Pt>& pts, size_t start, bool reversed, float width, int16_t level) {
    std::vector<Pt> outline(pts.begin() + static_cast<std::ptrdiff_t>(start), pts.end());
    outline.insert(outline.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(start));
    if (reversed) std::reverse(outline.begin() + 1, outline.end());
    Piece(outline, false);  // a new piece each time, the current object
    Widths(width);
    p.settings.PendingEliminateMode = level;
    if (!Build(1)) return {};
    std::vector<Pt> c = Curve();
    if (reversed) std::reverse(c.begin(), c.end());
    return AsPolygon(c, 1e-3f);
  }

  // From every start vertex and both ways round, the same polygon as from
  // the first vertex, walked forwards.
  void ExpectSameFromEveryStart(const std::vector<Pt>& pts, float width, int16_t level) {
    tamsu::store::ResetElementStore(p, 0);
    const std::vector<Pt> want = Seam(pts, 0, false, width, level);
    ASSERT_GE(want.size(), 3u);
    for (bool reversed : {false, true}) {
      for (size_t start = 0; start < pts.size(); ++start) {
        const std::vector<Pt> got = Seam(pts, start, reversed, width, level);
        SCOPED_TRACE(testing::Message() << "start " << start << (reversed ? " reversed" : "") << "\nwant "
                                        << Text(want) << "\ngot  " << Text(got));
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
          EXPECT_NEAR(got[k].x, want[k].x, 2e-3f) << "point " << k;
          EXPECT_NEAR(got[k].y, want[k].y, 2e-3f) << "point " << k;
        }
      }
    }
  }
};

TEST_F(SeamStartTest, SlotAndVNotchGiveOneSeamFromEveryStart) {
  // A slot 2 wide and 6 deep and a V notch, each at a width whose offset
  // crosses itself over them; at levels 1 and 3 (and 4 for the slot: its
  // squaring leaves a V's tip as the walk met it) the loop goes and the
  // seam is the rectangle round the piece. At level 4 the turned slot
  // started at (20, 10) has its squaring reach round the whole piece: it
  // gives up there rather than cut the body out.
  const std::vector<Pt> slotted = {{0, 0}, {20, 0}, {20, 10}, {11, 10}, {11, 4}, {9, 4}, {9, 10}, {0, 10}};
  const std::vector<Pt> vNotched = {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {10, 4}, {8, 10}, {0, 10}};
  const std::vector<Pt> rectangle = {{-3, -3}, {23, -3}, {23, 13}, {-3, 13}};
  for (int16_t level : {1, 3, 4}) {
    for (const auto* outline : {&slotted, &vNotched}) {
      if (level == 4 && outline == &vNotched) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << (outline == &slotted ? " slot" : " V notch"));
      ExpectSameFromEveryStart(*outline, 3, level);
      const std::vector<Pt> got = Seam(*outline, 0, false, 3, level);
      ASSERT_EQ(got.size(), rectangle.size()) << Text(got);
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, rectangle[k].x, 1e-3f);
        EXPECT_NEAR(got[k].y, rectangle[k].y, 1e-3f);
      }
      // Turned off the axes, where the runs along the top edge meet only
      // as near-collinear overlaps, one of them the closing segment when
      // the outline starts beside the slot.
      std::vector<Pt> turned;
      for (Pt q : *outline) turned.push_back({q.x * 0.8f - q.y * 0.6f, q.x * 0.6f + q.y * 0.8f});
      const std::vector<Pt> turnedSeam = Seam(turned, 0, false, 3, level);
      EXPECT_EQ(turnedSeam.size(), rectangle.size()) << Text(turnedSeam);
      ExpectSameFromEveryStart(turned, 3, level);
    }
  }
}


// The slot's loop running round the curve's start: the loop goes, the
// meeting point starts the seam with the number of the last numbered point
// cut out, and the closing copy keeps the closing vertex's, as a seam
// started elsewhere numbers it.
TEST_F(SeamStartTest, ALoopRoundTheStartGivesItsNumbersToTheMeetingPoint) {
  const std::vector<Pt> slotted = {{11, 10}, {11, 4}, {9, 4}, {9, 10}, {0, 10}, {0, 0}, {20, 0}, {20, 10}};
  for (int16_t level : {1, 3}) {
    SCOPED_TRACE(level);
    for (const bool cutLine : {false, true}) {
      SCOPED_TRACE(cutLine ? "a seam's cut line" : "a parallel curve");
      tamsu::store::ResetElementStore(p, 0);
      Piece(slotted, false);  // numbered 1 to 8, the closing copy 9
      Widths(3);
      p.settings.PendingEliminateMode = level;
      int16_t mode = 1, first = 0, last = 0;
      ASSERT_TRUE(cutLine ? tamsu::pieces::BuildCutLine(p, mode, first, last) : Build(1));
      const auto& a = p.work.Aux;
      ASSERT_GE(a.Count, 5);
      EXPECT_NEAR(a.X[1], 12, 1e-3f);
      EXPECT_NEAR(a.Y[1], 13, 1e-3f);
      EXPECT_EQ(a.PointMark[1], 4) << "the slot's last numbered point";
      EXPECT_EQ(a.X[a.Count], a.X[1]);
      EXPECT_EQ(a.Y[a.Count], a.Y[1]);
      EXPECT_EQ(a.PointMark[a.Count], 9) << "the closing vertex's";
    }
  }
}

TEST_F(SeamStartTest, RandomNotchedOutlinesGiveOneSeamFromEveryStart) {
  // A round piece of 5 to 12 edges with a V notch or a slot cut into one or
  // two of its edges, narrower than twice the width, so its offset crosses
  // itself there.
  std::mt19937 rng(41);
  std::uniform_real_distribution<float> r(0, 1);
  for (int round = 0; round < 24; ++round) {
    const int n = 5 + static_cast<int>(r(rng) * 8);
    std::vector<Pt> base;
    const float turn = r(rng);
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * (static_cast<float>(i) + turn + (r(rng) - 0.5f) * 0.4f) / static_cast<float>(n);
      const float rad = 20 + r(rng) * 3;
      base.push_back({rad * std::cos(a), rad * std::sin(a)});
    }
    const float width = 1.5f + r(rng) * 2;
    const int notches = 1 + static_cast<int>(r(rng) * 2);
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
      const Pt a = base[static_cast<size_t>(i)], b = base[static_cast<size_t>((i + 1) % n)];
      pts.push_back(a);
      if (i % (n / notches) != 0) continue;
      // Along the edge (ux, uy), inwards (vx, vy) for a counter-clockwise outline.
      const float len = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
      const float vx = -uy, vy = ux;
      const float t = len * (0.35f + r(rng) * 0.3f), half = width * (0.2f + r(rng) * 0.6f), depth = 3 + r(rng) * 5;
      auto at = [&](float along, float in) { return Pt{a.x + ux * along + vx * in, a.y + uy * along + vy * in}; };
      pts.push_back(at(t - half, 0));
      if (r(rng) < 0.5f) {
        pts.push_back(at(t, depth));
      } else {
        pts.push_back(at(t - half, depth));
        pts.push_back(at(t + half, depth));
      }
      pts.push_back(at(t + half, 0));
    }
    for (int16_t level : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " level " << level << " width " << width
                                      << " outline " << Text(pts));
      ExpectSameFromEveryStart(pts, width, level);
    }
  }
}

}  // namespace

