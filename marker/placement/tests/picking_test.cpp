// The piece picks on the marker: which laid piece a point picks, the
// carried piece's outline, and moving the selection or the current piece.
#include "marker/placement/placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "marker/program.h"

namespace {

using marker::Program;
namespace files = marker::files;
namespace placement = marker::placement;

struct PickingTest : ::testing::Test {
  std::unique_ptr<Program> owner = std::make_unique<Program>();
  Program& p = *owner;
  int32_t nextSlot = files::kFirstGarmentSlot;

  // Piece n laid with these placed outline points and inner points (of
  // kind 2), its box around its outline.
  void Piece(int16_t n, const std::vector<std::pair<float, float>>& outline,
             const std::vector<std::pair<float, float>>& inner = {}) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    m.GarmentPieceCount = m.MarkerPieceCount;
    auto& piece = m.Piece(n);
    piece.FirstPoint = nextSlot;
    piece.OutlineCount = static_cast<int16_t>(outline.size());
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.LaidFlag = 1;
    piece.PlacedXMin = piece.PlacedYMin = 1e9f;
    piece.PlacedXMax = piece.PlacedYMax = -1e9f;
    auto& st = m.MarkerPointStore;
    for (const auto* list : {&outline, &inner})
      for (const auto& [x, y] : *list) {
        const size_t a = files::PointStore::At(nextSlot++);
        st.SourceX[a] = st.PlacedX[a] = x;
        st.SourceY[a] = st.PlacedY[a] = y;
        st.PointKind[a] = st.PlacedKind[a] = list == &inner ? 2 : 1;
        if (list == &outline) {
          piece.PlacedXMin = std::min(piece.PlacedXMin, x), piece.PlacedXMax = std::max(piece.PlacedXMax, x);
          piece.PlacedYMin = std::min(piece.PlacedYMin, y), piece.PlacedYMax = std::max(piece.PlacedYMax, y);
        }
      }
  }
  int16_t Pick(float x, float y) {
    p.steps.MarkerPickPoint[0] = x, p.steps.MarkerPickPoint[1] = y;
    placement::PickMarkerPiece(p);
    return p.pieces.CurrentMarkerPiece;
  }
  std::vector<std::pair<float, float>> Carried() {
    placement::LoadPieceOutlineBuffer(p);
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 1; i <= p.outline.Count; ++i)
      out.emplace_back(p.outline.X[static_cast<size_t>(i)], p.outline.Y[static_cast<size_t>(i)]);
    return out;
  }
};

using Points = std::vector<std::pair<float, float>>;

// A point picks the laid piece whose outline holds it, the last laid of
// two that overlap; a piece in stock is never picked, wherever its last
// placed outline lay; a point of a piece's inner lines is no corner of its
// outline.
TEST_F(PickingTest, APointPicksTheTopmostLaidPieceThatHoldsIt) {
  const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  Piece(1, square, {{5, 5}});
  Piece(2, {{20, 0}, {30, 0}, {30, 10}, {20, 10}});  // left open: the outline closes itself
  Piece(3, {{8, 2}, {24, 2}, {24, 4}, {8, 4}, {8, 2}});
  const struct {
    float x, y;
    int16_t piece;
  } kCases[] = {
      {1, 3, 1},    // left of the line from the first corner to the inner point
      {6, 8, 1},    {25, 8, 2}, {29, 1, 2},  // near the open outline's closing side
      {9, 3, 3},    {23, 3, 3},              // where piece 3 lies over 1 and 2
      {15, 8, 0},   {-1, 5, 0}, {10.5f, 5, 0}, {30.5f, 5, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(Pick(c.x, c.y), c.piece) << c.x << "," << c.y;
  // Back in stock piece 3 picks nothing; its outline still lies there.
  p.pieces.Piece(3).LaidFlag = 0;
  EXPECT_EQ(Pick(9, 3), 1);
  EXPECT_EQ(Pick(23, 3), 2);
  EXPECT_EQ(Pick(16, 3), 0);
}

// A snap finds the nearest corner of the laid pieces' outlines, or of any
// of their points with every point asked for (a text's data entries are no
// points), within the fabric's width; with a mode of one piece only the
// current piece's. The slot goes to the running step's entry.
TEST_F(PickingTest, ASnapFindsTheNearestVertexOfWhatItMaySearch) {
  p.fabric.FabricWidth = 50;
  Piece(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{5, 5}, {9, 9.5f}});
  Piece(2, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
  auto& st = p.pieces.MarkerPointStore;
  // Piece 1's second inner point is a text anchor: its data entry (0.5, 30)
  // follows as the piece's last point.
  st.PlacedKind[files::PointStore::At(p.pieces.Piece(1).FirstPoint + 6)] = 50;
  p.pieces.Piece(1).InnerCount = 3;
  st.PlacedX[files::PointStore::At(p.pieces.Piece(1).FirstPoint + 7)] = 9.6f;
  st.PlacedY[files::PointStore::At(p.pieces.Piece(1).FirstPoint + 7)] = 9;
  const int32_t a = p.pieces.Piece(1).FirstPoint, b = p.pieces.Piece(2).FirstPoint;
  const struct {
    const char* what;
    int16_t mode, snap, current, step;
    float x, y;
    int32_t slot;
  } kCases[] = {
      {"corners", 0, 1, 0, 1, 5.5f, 5.2f, a + 2},
      {"every point", 0, 2, 0, 1, 5.5f, 5.2f, a + 5},
      {"near the text anchor", 0, 2, 0, 1, 9.55f, 9.2f, a + 6},
      {"corners near the text anchor", 0, 1, 0, 1, 9.55f, 9.2f, a + 2},
      {"the other piece", 0, 1, 0, 2, 19, 9, b + 3},
      {"only the current piece", 1, 1, 1, 2, 19, 9, a + 2},
      {"the lower corner", 0, 1, 0, 1, 9.5f, 1, a + 1},
      {"no step running", 0, 1, 0, 0, 29, 1, b + 1},
      {"beyond the fabric's width", 0, 1, 0, 1, 90, 5, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.steps.StepVertices = {};
    p.steps.StepVertices[static_cast<size_t>(c.step)] = -1;
    p.steps.MarkerSnapMode = c.snap;
    p.steps.CurrentStep = c.step;
    p.pieces.CurrentMarkerPiece = c.current;
    p.steps.MarkerPickPoint[0] = c.x, p.steps.MarkerPickPoint[1] = c.y;
    placement::SnapToPieceVertex(p, c.mode);
    for (size_t e = 0; e < p.steps.StepVertices.size(); ++e)
      EXPECT_EQ(p.steps.StepVertices[e], e == static_cast<size_t>(c.step) ? c.slot : 0) << e;
  }
}

// The carried outline is the placed one, closed: the first point repeated
// at its end when the outline does not end there, never twice; a very long
// outline fills the carry's slots, closed all the same.
TEST_F(PickingTest, TheCarriedOutlineIsThePlacedOutlineClosed) {
  const Points open{{1, 2}, {11, 2}, {11, 7}, {1, 7}};
  Piece(1, open);
  Piece(2, {{1, 2}, {11, 2}, {11, 7}, {1, 7}, {1, 2}}, {{4, 4}});
  p.pieces.CurrentMarkerPiece = 1;
  EXPECT_EQ(Carried(), (Points{{1, 2}, {11, 2}, {11, 7}, {1, 7}, {1, 2}}));
  p.pieces.CurrentMarkerPiece = 2;
  EXPECT_EQ(Carried(), (Points{{1, 2}, {11, 2}, {11, 7}, {1, 7}, {1, 2}}));
  // No piece: nothing carried.
  p.pieces.CurrentMarkerPiece = 0;
  EXPECT_TRUE(Carried().empty());

  Points curve;
  for (int i = 0; i < 30000; ++i) curve.emplace_back(static_cast<float>(i) / 100, static_cast<float>(i % 7));
  Piece(3, curve);
  p.pieces.CurrentMarkerPiece = 3;
  const Points carried = Carried();
  ASSERT_EQ(carried.size(), static_cast<size_t>(placement::kOffsetSlots));
  EXPECT_EQ(carried[carried.size() - 2], curve[carried.size() - 2]);
  EXPECT_EQ(carried.back(), curve.front());
}

// A move takes the selected pieces, however few, or the current piece when
// nothing is selected: positions and placed points alike.
TEST_F(PickingTest, AMoveTakesTheSelectionElseTheCurrentPiece) {
  auto& m = p.pieces;
  for (int16_t n = 1; n <= 3; ++n) {
    Piece(n, {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
    m.Piece(n).XMin = -2, m.Piece(n).XMax = 2, m.Piece(n).YMin = -1, m.Piece(n).YMax = 1;
    auto& st = m.MarkerPointStore;
    for (int32_t k = 0; k < 5; ++k) {
      const size_t a = files::PointStore::At(m.Piece(n).FirstPoint + k);
      st.SourceX[a] -= 2, st.SourceY[a] -= 1;
    }
    m.Piece(n).PosX = 10.f * n, m.Piece(n).PosY = 5;
    placement::PlacePieceGeometry(p, n);
  }
  m.CurrentMarkerPiece = 1;
  p.matched.MoveDeltaX = 3, p.matched.MoveDeltaY = -1;
  const struct {
    std::vector<int16_t> selected;
    std::vector<float> x;  // the pieces' x afterwards
  } kCases[] = {
      {{}, {13, 20, 30}},
      {{3}, {13, 20, 33}},
      {{2, 3}, {13, 23, 36}},
  };
  for (const auto& c : kCases) {
    p.selection.Count = static_cast<int16_t>(c.selected.size());
    for (size_t i = 0; i < c.selected.size(); ++i) p.selection.Pieces[i + 1] = c.selected[i];
    placement::MoveSelectionBy(p);
    for (int16_t n = 1; n <= 3; ++n) {
      EXPECT_FLOAT_EQ(m.Piece(n).PosX, c.x[static_cast<size_t>(n - 1)]) << n;
      EXPECT_FLOAT_EQ(m.Piece(n).PlacedXMin, c.x[static_cast<size_t>(n - 1)] - 2) << n;
      EXPECT_FLOAT_EQ(m.MarkerPointStore.PlacedX[files::PointStore::At(m.Piece(n).FirstPoint)],
                      c.x[static_cast<size_t>(n - 1)] - 2)
          << n;
    }
  }
  EXPECT_FLOAT_EQ(m.Piece(1).PosY, 5 - 1);
  EXPECT_FLOAT_EQ(m.Piece(3).PosY, 5 - 2);
}

}  // namespace
