// The outline crossings: lines across rectangles and a U, the grain line,
// the ends of a cut snapped and ordered along the outline, the cut
// polyline's ends, the ends of a line in a version-4 replay and the corner
// trim.
#include <gtest/gtest.h>

#include <cstdint>

#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/draw_objects.h"

namespace {

using namespace tamsu;
using piecetest::PieceTest;
using piecetest::Pts;

const Pts kRect = {{0, 0}, {12, 0}, {12, 6}, {0, 6}, {0, 0}};
const Pts kU = {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 5}, {10, 5}, {10, 20}, {0, 20}, {0, 0}};

void ExpectCrossings(const drafting::CrossingList& l, int16_t count, float x1, float y1, float x2, float y2) {
  ASSERT_EQ(l.Count, count);
  EXPECT_NEAR(l.X[1], x1, 1e-4);
  EXPECT_NEAR(l.Y[1], y1, 1e-4);
  EXPECT_NEAR(l.X[2], x2, 1e-4);
  EXPECT_NEAR(l.Y[2], y2, 1e-4);
}

TEST_F(PieceTest, LinesAcrossARectangleAndAU) {
  const struct {
    const char* what;
    const Pts* outline;
    float px, py;
    int16_t count;
    float x1, x2;  // the pair, at y = py
  } kCases[] = {
      {"rectangle: two, in outline order", &kRect, 4, 3, 2, 12, 0},
      {"U near its left leg: that stretch, in outline order", &kU, 5, 10, 4, 10, 0},
      {"U near its right leg", &kU, 26, 10, 4, 30, 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Piece(*c.outline);
    pieces::IntersectLineWithPiece(p, 0, 0, 1, 0, c.px, c.py);
    ExpectCrossings(p.crossings, c.count, c.x1, c.py, c.x2, c.py);
    pieces::IntersectAngleLineWithOutline(p, p.store.CurrentObject, 180, c.px, c.py);
    ExpectCrossings(p.crossings, c.count, c.x1, c.py, c.x2, c.py);
  }
  pieces::IntersectLineWithPiece(p, 0, 0, 1, 0, 5, 40);
  EXPECT_EQ(p.crossings.Count, 0) << "a line that misses";
  pieces::IntersectAngleLineWithOutline(p, 0, 180, 5, 10);
  EXPECT_EQ(p.crossings.Count, 0) << "no piece: none, though the buffer still holds the last outline";
}

TEST_F(PieceTest, GrainLineAtTheBoxCentre) {
  const struct {
    float angle;
    float tailX, tailY, headX, headY;
  } kCases[] = {
      {0, 2, 3, 10, 3},
      {90, 6, 1, 6, 5},
      {180, 10, 3, 2, 3},
      {270, 6, 5, 6, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.angle);
    const int16_t h = Piece(kRect);
    const int16_t s2 = store::ServiceElement(p.store, h, 2), s3 = store::ServiceElement(p.store, h, 3);
    p.store.ElemValue[s2] = c.angle;
    pieces::SetPointAngleAtMidpoint(p, h);
    EXPECT_NEAR(p.store.ElemX[s3], c.tailX, 1e-4);
    EXPECT_NEAR(p.store.ElemY[s3], c.tailY, 1e-4);
    EXPECT_NEAR(p.store.ElemX[s2], c.headX, 1e-4);
    EXPECT_NEAR(p.store.ElemY[s2], c.headY, 1e-4);
    EXPECT_EQ(p.store.ElemValue[s2], c.angle);
  }
}

TEST_F(PieceTest, GrainLineThroughAPointOutsideGoesThroughTheCentre) {
  const int16_t h = Piece(kRect);
  const int16_t s2 = store::ServiceElement(p.store, h, 2);
  float cx = 50, cy = 50;
  pieces::SetPointAngleAndCross(p, h, 0, cx, cy, 1.0f / 6);
  EXPECT_FLOAT_EQ(cx, 6);
  EXPECT_FLOAT_EQ(cy, 3);
  EXPECT_NEAR(p.store.ElemX[s2], 10, 1e-4);

  // A piece without vertices: nothing to cross, the ends stay.
  store::BeginObject(p, store::KindPiece);
  const int16_t empty = p.store.CurrentObject;
  const int16_t e2 = store::ServiceElement(p.store, empty, 2);
  p.store.ElemX[e2] = 7;
  cx = 1, cy = 1;
  pieces::SetPointAngleAndCross(p, empty, 0, cx, cy, 1.0f / 6);
  EXPECT_EQ(p.store.ElemX[e2], 7);
}

TEST_F(PieceTest, TheDefaultGrainLineUsesTheSameCrossing) {
  const int16_t h = Piece(kRect);
  const int16_t s2 = store::ServiceElement(p.store, h, 2), s3 = store::ServiceElement(p.store, h, 3);
  p.store.ElemValue[s2] = 90;
  EXPECT_TRUE(pieces::SetDefaultGrainLine(p, h));
  EXPECT_NEAR(p.store.ElemY[s2], 5, 1e-4);
  EXPECT_NEAR(p.store.ElemY[s3], 1, 1e-4);
  EXPECT_FALSE(pieces::SetDefaultGrainLine(p, h)) << "a piece with a grain line keeps it";
  p.store.ElemX[s2] = 11, p.store.ElemY[s2] = 2, p.store.ElemX[s3] = 1, p.store.ElemY[s3] = 4;
  EXPECT_FALSE(pieces::SetDefaultGrainLine(p, h)) << "nor does one the user placed";
  EXPECT_EQ(p.store.ElemX[s2], 11);
  EXPECT_EQ(p.store.ElemY[s3], 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PieceTest, SnapCutEndPointsOrdersTheEndsAlongTheOutline) {
  const struct {
    const char* what;
    float x1, y1, x2, y2;
    int v1, v2;  // outline positions of CrossingVertex after the call
    int16_t flag;
    float wx1, wy1, wx2, wy2;
  } kCases[] = {
      {"in outline order: kept", 6, 0, 6, 6, 1, 3, -1, 6, 0, 6, 6},
      {"against it: exchanged", 6, 6, 6, 0, 1, 3, 0, 6, 0, 6, 6},
      {"one segment, the nearer to its point first", 8, 0, 3, 0, 1, 1, 0, 3, 0, 8, 0},
      {"one segment, already so", 3, 0, 8, 0, 1, 1, -1, 3, 0, 8, 0},
      {"on a vertex within 0.001: its exact point", 12.0004f, 0, 0, 3, 2, 4, -1, 12, 0, 0, 3},
      {"one segment away from the origin, the nearer to its point first", 3, 6, 9, 6, 3, 3, 0, 9, 6, 3, 6},
      {"one upright segment away from the origin", 0, 1, 0, 4, 4, 4, 0, 0, 4, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Piece(kRect);
    auto& l = p.crossings;
    l.Count = 2, l.X[1] = c.x1, l.Y[1] = c.y1, l.X[2] = c.x2, l.Y[2] = c.y2;
    pieces::SnapCutEndPoints(p);
    EXPECT_EQ(p.pieces.CrossingVertex[0], Vertex(h, c.v1));
    EXPECT_EQ(p.pieces.CrossingVertex[1], Vertex(h, c.v2));
    EXPECT_EQ(p.pieces.DirectionFlag, c.flag);
    ExpectCrossings(l, 2, c.wx1, c.wy1, c.wx2, c.wy2);
  }
  p.store.CurrentObject = 0;
  pieces::SnapCutEndPoints(p);
  EXPECT_EQ(p.pieces.CrossingVertex[0], 0) << "no piece: no end found";
}

TEST_F(PieceTest, TakeCutLineEndsLeavesTheInnerPoints) {
  const struct {
    int16_t n;
    int16_t left;
  } kCases[] = {{4, 2}, {2, 0}, {1, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    auto& a = p.work.Aux;
    a.Count = c.n;
    for (int16_t i = 1; i <= c.n; ++i) a.X[i] = i, a.Y[i] = 10 * i, a.PointMark[i] = i;
    pieces::TakeCutLineEnds(p);
    EXPECT_EQ(a.Count, c.left);
    ExpectCrossings(p.crossings, p.crossings.Count, 1, 10, c.n, 10.0f * c.n);
    for (int16_t i = 1; i <= a.Count; ++i) {
      EXPECT_EQ(a.X[i], i + 1);
      EXPECT_EQ(a.PointMark[i], i + 1);
    }
  }
  p.work.Aux.Count = 0;
  p.crossings.X[1] = 5, p.crossings.X[2] = 6;
  pieces::TakeCutLineEnds(p);
  EXPECT_EQ(p.crossings.X[1], 5) << "a straight cut keeps its crossings";
}

TEST_F(PieceTest, CrossOutlineNearEndsAndVersionFourEnds) {
  const int16_t h = Piece(kRect);
  pieces::CrossOutlineNearEnds(p, h, 31, 13, 3, -5, 3);
  ExpectCrossings(p.crossings, 2, 12, 3, 0, 3);
  pieces::CrossOutlineNearEnds(p, h, 31, -5, 3, 13, 3);
  ExpectCrossings(p.crossings, 2, 0, 3, 12, 3);

  pieces::CrossOutlineNearEnds(p, h, 31, -5, 30, 13, 30);
  EXPECT_EQ(p.crossings.Count, 0) << "a miss in a current drawing";
  p.files.GraphFileVersion = 4;
  pieces::CrossOutlineNearEnds(p, h, 31, -5, 30, 13, 30);
  ExpectCrossings(p.crossings, 2, -5, 30, 13, 30);
  store::BeginObject(p, store::KindPiece);
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, 31, -5, 3, 13, 3);
  EXPECT_EQ(p.crossings.Count, 0) << "no chain: none, even in version 4";
}

TEST_F(PieceTest, TrimPieceCornerKeepsItsDistanceForTheReplay) {
  const Pts seam = {{0, 0}, {12, 0}, {12, 6}, {0, 6}, {0, 0}};
  const int16_t h = Piece(kRect, seam);
  // The picked element: a seam vertex numbered 10003; its reference the outline vertex 3 (12, 6).
  int16_t picked = store::SectionEnd(p.store, h, 1);
  for (int i = 0; i < 3; ++i) picked = p.store.ElemNext[picked];
  ASSERT_EQ(p.store.ElemNumber[picked], 10003);
  pieces::TrimPieceCorner(p, 0, 3, 4, picked);
  ExpectCrossings(p.crossings, 2, 12, 4, 0, 4);
  EXPECT_FLOAT_EQ(p.pieces.TrimDistance, -2);

  p.command.ReplayState = {1, 1};
  pieces::TrimPieceCorner(p, 0, 3, 1, picked);  // the cursor is not used
  ExpectCrossings(p.crossings, 2, 12, 4, 0, 4);
  p.files.GraphFileVersion = 4;
  pieces::TrimPieceCorner(p, 0, 3, 1, picked);
  EXPECT_EQ(p.crossings.Count, 0) << "version 4: the distance made positive, the element not below the vertex: above the piece";
  pieces::TrimPieceCorner(p, 0, 0, 0, 0);
  EXPECT_EQ(p.crossings.Count, 0) << "no reference vertex";
}

// The corner a trim is measured from: "TrimCnr1" takes the outline corner
// nearest the picked seam vertex, the other trims the corner of its number.
TEST_F(PieceTest, TrimPieceCornerMeasuresFromTheCornerItsCommandTakes) {
  const Pts seam = {{12, 0}, {12, 6}, {0, 6}, {0, 0}, {12, 0}};  // seam vertex 10003 lies on outline corner 4
  const struct {
    const char* command;
    float trim;  // of the upright trim line at x = 10, kept for the replay
  } kCases[] = {{"Sem_TrimCnr", 2}, {"Sem_TrimCnr1", -10}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    const int16_t h = Piece(kRect, seam);
    int16_t picked = store::SectionEnd(p.store, h, 1);
    for (int i = 0; i < 3; ++i) picked = p.store.ElemNext[picked];
    ASSERT_EQ(p.store.ElemNumber[picked], 10003);
    p.command.record.CommandName = c.command;
    pieces::TrimPieceCorner(p, 90, 10, 3, picked);
    EXPECT_NEAR(p.pieces.TrimDistance, c.trim, 1e-4);
  }
}

}  // namespace
