// Piece selection, the removal of a piece's marks, and the notch and symbol
// runs the conversion of a mark and the facings collect.
#include "cad/pieces/piece_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw_access.h"
#include "platform/canvas.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::pieces::CollectMarkRun;
using tamsu::pieces::MarkRun;
using tamsu::pieces::RemoveMarkRun;

struct PieceMarksTest : protamsu::testing::ProgramFixture {
  int16_t h = 0;
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    tamsu::store::BeginObject(p, tamsu::store::KindPiece);
    h = p.store.CurrentObject;
    int16_t n = 0;
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}) {
      float value = 2;
      tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemOutlineVertex, x, y, value, ++n);
    }
  }
  // Notch vertices with these third values; returns their ids.
  std::vector<int16_t> Notch(std::initializer_list<float> values) {
    std::vector<int16_t> ids;
    float x = 1;
    for (float v : values) {
      float value = v;
      ids.push_back(tamsu::store::AddObjectVertex(p, tamsu::store::ElemNotchVertex, x, 5, value, 0));
      p.store.ElemValue[ids.back()] = v;
      x += 1;
    }
    return ids;
  }
};

TEST_F(PieceMarksTest, ARunIsCollectedFromAnyOfItsVertices) {
  const std::vector<int16_t> a = Notch({10, 15, 11, 16, 10, 11});  // two runs: four and two vertices
  MarkRun run;
  ASSERT_TRUE(CollectMarkRun(p, a[2], true, run));
  EXPECT_EQ(run.First, a[0]);
  EXPECT_EQ(run.Last, a[3]);
  EXPECT_EQ(run.Saved, (std::vector<float>{10, 15, 11, 16}));
  const auto& aux = p.work.Aux;
  ASSERT_EQ(aux.Count, 4);
  const int16_t number[] = {1, 1, 0, 1}, pen[] = {1, 0, 0, 1};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(aux.PointMark[i], number[i - 1]) << i;
    EXPECT_EQ(aux.SectionMark[i], pen[i - 1]) << i;
    EXPECT_FLOAT_EQ(aux.X[i], static_cast<float>(i));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.store.ElemValue[a[static_cast<size_t>(i)]], 0);

  RemoveMarkRun(p, run);
  EXPECT_EQ(run.First, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.store.ElemType[a[static_cast<size_t>(i)]], 0) << "freed " << i;
  EXPECT_EQ(p.store.ElemType[a[4]], tamsu::store::ElemNotchVertex);  // the next run stays
  EXPECT_EQ(p.store.ElemType[a[5]], tamsu::store::ElemNotchVertex);
}

TEST_F(PieceMarksTest, EachCodeOfARunMarksItsPointAndItsSectionEnd) {
  // After the start (code 0): codes 1 to 8, then a last vertex of code 1.
  const std::vector<int16_t> a = Notch({10, 11, 12, 13, 14, 15, 16, 17, 18, 11});
  MarkRun run;
  ASSERT_TRUE(CollectMarkRun(p, a[4], true, run));
  const auto& aux = p.work.Aux;
  ASSERT_EQ(aux.Count, 10);
  // Codes 5 to 8 are points of their own, 6 and 8 also end a section; the
  // start and the last vertex are both.
  const int16_t point[] = {1, 0, 0, 0, 0, 1, 1, 1, 1, 1}, section[] = {1, 0, 0, 0, 0, 0, 1, 0, 1, 1};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(aux.PointMark[i], point[i - 1]) << i;
    EXPECT_EQ(aux.SectionMark[i], section[i - 1]) << i;
  }
}

TEST_F(PieceMarksTest, AOneVertexRunEndsAtItsStart) {
  const std::vector<int16_t> a = Notch({10, 20, 21});
  MarkRun run;
  ASSERT_TRUE(CollectMarkRun(p, a[0], true, run));
  EXPECT_EQ(run.First, a[0]);
  EXPECT_EQ(run.Last, a[0]);
  EXPECT_EQ(p.work.Aux.Count, 1);
  RemoveMarkRun(p, run);
  EXPECT_EQ(p.store.ElemType[a[0]], 0);
  EXPECT_EQ(p.store.ElemType[a[1]], tamsu::store::ElemNotchVertex);
}

TEST_F(PieceMarksTest, RefusedRunsChangeNothing) {
  const std::vector<int16_t> a = Notch({10, 11});
  MarkRun run;
  EXPECT_FALSE(CollectMarkRun(p, a[1], false, run));  // a notch asked for as a symbol
  EXPECT_EQ(p.store.ElemValue[a[0]], 10);
  // A run longer than the saved values hold.
  std::vector<float> many(tamsu::pieces::kMarkRunCapacity + 1, 11);
  many[0] = 20;
  std::vector<int16_t> b;
  for (float v : many) {
    float value = v;
    b.push_back(tamsu::store::AddObjectVertex(p, tamsu::store::ElemNotchVertex, 0, 0, value, 0));
    p.store.ElemValue[b.back()] = v;
  }
  EXPECT_FALSE(CollectMarkRun(p, b[3], true, run));
  EXPECT_EQ(p.store.ElemValue[b[0]], 20);
  EXPECT_EQ(p.store.ElemValue[b[3]], 11);
}

TEST_F(PieceMarksTest, ARunAsLongAsTheSavedValuesHoldIsCollectedAndRemovedWhole) {
  const int n = tamsu::pieces::kMarkRunCapacity;
  std::vector<int16_t> b;
  for (int i = 0; i <= n; ++i) {
    float value = i == 0 || i == n ? 20 : 11;  // the run, then the start of the next
    b.push_back(tamsu::store::AddObjectVertex(p, tamsu::store::ElemNotchVertex, 0, 0, value, 0));
    p.store.ElemValue[b.back()] = value;
  }
  MarkRun run;
  ASSERT_TRUE(CollectMarkRun(p, b[3], true, run));
  EXPECT_EQ(run.Last, b[static_cast<size_t>(n - 1)]);
  EXPECT_EQ(run.Saved.size(), static_cast<size_t>(n));
  RemoveMarkRun(p, run);
  EXPECT_EQ(p.store.ElemType[b[static_cast<size_t>(n - 1)]], 0);
  EXPECT_EQ(p.store.ElemType[b.back()], tamsu::store::ElemNotchVertex);
}

TEST_F(PieceMarksTest, SelectingAndRemovingSections) {
  Notch({10, 11});
  p.store.CurrentObject = 0;
  tamsu::pieces::SelectPiece(p, h);
  EXPECT_EQ(p.store.CurrentObject, h);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);
  tamsu::pieces::DeleteNotches(p, h);
  EXPECT_EQ(tamsu::store::SectionEnd(p.store, h, 3), 0);
  tamsu::pieces::DeleteSeam(p, h);  // none: nothing happens
  EXPECT_EQ(p.store.ElemType[h], tamsu::store::KindPiece);
  tamsu::pieces::DeleteAllPieces(p);
  EXPECT_EQ(p.layers.LayerObjectFirst[1], 0);
}

// Selecting shows the piece in the selection colour with its points marked;
// releasing takes the marks away and gives the piece back its own colours.
TEST_F(PieceMarksTest, ReleasingASelectedPieceTakesAwayItsMarksAndSelectionColour) {
  p.drawing.devices.CadPict = &canvas;
  p.viewScale.BaseUnitsPerPixel = 1;
  tamsu::geomutil::SetDrawingScale(p);
  auto drawn = [&](int16_t pen) {
    const uint32_t word = platform::RasterWord(tamsu::store::redraw_access::Pen(p, pen));
    return std::count(canvas.Pixels(), canvas.Pixels() + 64 * 64, word);
  };
  const int16_t selection = 5, pointSquare = 4;  // squares mark the piece's points
  p.store.CurrentObject = 0;
  tamsu::pieces::SelectPiece(p, h);
  EXPECT_GT(drawn(selection), 0);
  EXPECT_GT(drawn(pointSquare), 0);
  tamsu::pieces::ReleaseCurrentPiece(p);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(drawn(selection), 0);
  EXPECT_EQ(drawn(pointSquare), 0);
}

}  // namespace
