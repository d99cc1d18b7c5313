// The lists of a stored digitized piece: grade points by their piece number
// and label, strokes of mark vertices turned into notches, curves, marks and
// lines, numbered seam and symbol vertices, and lists that are full.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cad/store/digi_lists.h"
#include "cad/store/output_device.h"
#include "cad/store/tests/draw_fixture.h"

namespace {

using namespace tamsu;

struct DigiListsTest : storetest::DrawFixture {
  void SetUp() override {
    DrawFixture::SetUp();
    UseLayer(8);
  }
  // A digitized piece of number `number` with a square outline and then
  // `vertices` (type, x, y, third value; a vertex of number 0 unnumbered).
  struct V { int16_t type; float x, y, value; int16_t number = 1; };
  int16_t Piece(const std::vector<V>& vertices) {
    store::BeginObject(p, store::KindDigitizedPiece);
    const int16_t h = p.store.CurrentObject;
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}) {
      float v = 0;
      store::AddObjectVertexCarryingNumber(p, store::ElemOutlineVertex, x, y, v, 1);
    }
    for (const V& e : vertices) {
      float v = e.value;
      const int16_t added = store::AddObjectVertexCarryingNumber(p, e.type, e.x, e.y, v, e.number);
      p.store.ElemNumber[added] = e.number;
    }
    return h;
  }
  std::vector<int16_t> Kinds() const {
    std::vector<int16_t> k;
    for (const auto& m : p.digitizer.DigiMarkList) k.push_back(m.kind);
    return k;
  }
};

TEST_F(DigiListsTest, GradePointsAreThoseOfThePieceNumberWithTheirLabels) {
  const int16_t h = Piece({});
  const int16_t n = p.store.ElemNumber[h];
  ASSERT_GT(n, 0);
  store::AddPoint(p, store::ElemPoint, 1, 2, 2.0f * 512 + n, 0);
  store::AddPoint(p, store::ElemPoint, 3, 4, 2.0f * 512 + n + 1, 0);  // another piece's
  store::AddPoint(p, store::ElemPoint, 5, 6, -(2.0f * 512 + n), 0);   // a negative value never matches
  store::AddPoint(p, store::ElemPoint, 7, 8, 5.0f * 512 + n, 0);
  store::CollectDigiPieceOutline(p, h);
  const auto& g = p.digitizer.DigiGradePointList;
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].x, 1);
  EXPECT_EQ(g[0].label, 2);
  EXPECT_EQ(g[1].x, 7);
  EXPECT_EQ(g[1].label, 5);
  // Piece 0 only empties the lists.
  p.work.Aux.Count = 3;
  store::CollectDigiPieceOutline(p, 0);
  EXPECT_TRUE(g.empty());
  EXPECT_TRUE(p.digitizer.DigiMarkList.empty());
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DigiListsTest, StrokesBecomeNotchesCurvesMarksAndLines) {
  constexpr int16_t M = store::ElemNotchVertex;
  struct Case {
    const char* name;
    std::vector<V> vertices;
    std::vector<int16_t> kinds;
  } cases[] = {
      {"curve 0 5 1 6", {{M, 10, 10, 0}, {M, 20, 10, 5}, {M, 30, 10, 1}, {M, 40, 10, 6}}, {5, 5, 0, 7}},
      {"two-point notch", {{M, 10, 10, 0}, {M, 10, 20, 1}}, {2}},
      {"three-point notch", {{M, 10, 10, 0}, {M, 15, 20, 1}, {M, 20, 10, 1}}, {2}},
      {"mark 0 9", {{M, 10, 10, 0}, {M, 10.25f, 10, 9}}, {3}},
      {"line 0 4", {{M, 10, 0, 0}, {M, 10, 100, 4}}, {4, 4}},
      {"notch 0 3 then curve", {{M, 1, 1, 0}, {M, 1, 2, 3}, {M, 10, 10, 0}, {M, 20, 10, 5}, {M, 30, 10, 6}},
       {2, 5, 5, 7}},
      {"text", {{store::ElemPieceTextVertex, 50, 50, 17}}, {9}},
      {"curve 1 5 6 from the list's start", {{M, 10, 10, 1}, {M, 20, 10, 5}, {M, 30, 10, 6}}, {0, 5, 7}},
  };
  for (const auto& c : cases) {
    store::ResetElementStore(p, 0);
    UseLayer(8);
    store::CollectDigiPieceOutline(p, Piece(c.vertices));
    EXPECT_EQ(Kinds(), c.kinds) << c.name;
  }
  // The two-point notch points from its first vertex to its second; the
  // three-point one from the base's midpoint to the tip, the base its width.
  store::ResetElementStore(p, 0);
  UseLayer(8);
  store::CollectDigiPieceOutline(p, Piece({{M, 10, 10, 0}, {M, 10, 20, 1}}));
  auto m = p.digitizer.DigiMarkList.at(0);
  EXPECT_FLOAT_EQ(m.notchAngle, 90);
  EXPECT_FLOAT_EQ(m.notchLength, 10);
  EXPECT_EQ(m.notchWidth, 0);
  store::ResetElementStore(p, 0);
  UseLayer(8);
  store::CollectDigiPieceOutline(p, Piece({{M, 10, 10, 0}, {M, 15, 20, 1}, {M, 20, 10, 1}}));
  m = p.digitizer.DigiMarkList.at(0);
  EXPECT_EQ(m.x, 10);
  EXPECT_FLOAT_EQ(m.notchWidth, 10);
  EXPECT_FLOAT_EQ(m.notchLength, 10);
  EXPECT_FLOAT_EQ(m.notchAngle, 90);
  // The line's second end moves to the closing vertex; the first is the stroke start.
  store::ResetElementStore(p, 0);
  UseLayer(8);
  store::CollectDigiPieceOutline(p, Piece({{M, 10, 0, 0}, {M, 10, 100, 4}}));
  EXPECT_EQ(p.digitizer.DigiMarkList.at(0).y, 100);
  EXPECT_EQ(p.digitizer.DigiMarkList.at(1).y, 0);
  // A text keeps its record.
  store::ResetElementStore(p, 0);
  UseLayer(8);
  store::CollectDigiPieceOutline(p, Piece({{store::ElemPieceTextVertex, 50, 50, 17}}));
  EXPECT_EQ(p.digitizer.DigiMarkList.at(0).textRecord, 17);
}

TEST_F(DigiListsTest, AnchorAndLabelComeFromTheThirdValue) {
  constexpr int16_t M = store::ElemNotchVertex;
  // anchor 3, label 7: 3 x 12,800 + 7 x 10 + code.
  store::CollectDigiPieceOutline(p, Piece({{M, 10, 10, 3 * 12800 + 70 + 0}, {M, 10.25f, 10, 3 * 12800 + 70 + 9}}));
  const auto& m = p.digitizer.DigiMarkList.at(0);
  EXPECT_EQ(m.anchor, 3);
  EXPECT_EQ(m.label, 7);
}

TEST_F(DigiListsTest, OnlyNumberedSeamAndSymbolVerticesAreCollected) {
  store::CollectDigiPieceOutline(p, Piece({{store::ElemSeamVertex, 1, 1, 2},
                                           {store::ElemSeamVertex, 2, 2, 1, 0},
                                           {store::ElemSymbolVertex, 3, 3, 5},
                                           {store::ElemSymbolVertex, 4, 4, 6},
                                           {store::ElemSymbolVertex, 5, 5, 0, 0}}));
  ASSERT_EQ(p.work.Aux.Count, 1);
  EXPECT_EQ(p.work.Aux.SectionMark[1], 2);
  ASSERT_EQ(p.work.Chain.Count, 2);
  EXPECT_EQ(p.work.Chain.SectionEnd[1], 1);
  EXPECT_EQ(p.work.Chain.SectionEnd[2], 2);
}

TEST_F(DigiListsTest, MarksPastTheListAreLeftOutWithOneMessage) {
  constexpr int16_t M = store::ElemNotchVertex;
  std::vector<V> v;
  for (int i = 0; i < digitizer::kDigiMarkListSize + 5; ++i) v.push_back({M, float(i % 200), float(i / 200), 7});
  store::CollectDigiPieceOutline(p, Piece(v));
  EXPECT_EQ(p.digitizer.DigiMarkList.size(), size_t{digitizer::kDigiMarkListSize});
  EXPECT_EQ(messages, std::vector<int16_t>{268});
}

TEST_F(DigiListsTest, GradePointsPastTheListAreLeftOutWithTheMessage) {
  const int16_t h = Piece({});
  const int16_t n = p.store.ElemNumber[h];
  for (int i = 0; i < digitizer::kDigiGradePointListSize + 3; ++i)
    store::AddPoint(p, store::ElemPoint, float(i % 200), float(i / 200), 512.0f + n, 0);
  store::CollectDigiPieceOutline(p, h);
  EXPECT_EQ(p.digitizer.DigiGradePointList.size(), size_t{digitizer::kDigiGradePointListSize});
  EXPECT_EQ(messages, std::vector<int16_t>{268});
}

}  // namespace

namespace {

TEST_F(DigiListsTest, APieceWithNothingAfterItsOutlineCollectsNoOtherPiecesMarks) {
  const int16_t first = Piece({});
  const int16_t other = Piece({{store::ElemNotchVertex, 10, 10, 0}, {store::ElemNotchVertex, 10.25f, 10, 9}});
  ASSERT_NE(first, other);
  store::CollectDigiPieceOutline(p, first);
  EXPECT_TRUE(p.digitizer.DigiMarkList.empty());
  // A header that holds no object (a piece deleted since) collects nothing.
  const int16_t none = p.store.FreeListHead;
  ASSERT_EQ(store::ObjectEnd(p.store, none), 0);
  store::CollectDigiPieceOutline(p, none);
  EXPECT_TRUE(p.digitizer.DigiMarkList.empty());
}

// The collected curve's points, its end among them, are shown crossed; a
// notch's are not.
TEST_F(DigiListsTest, TheCurvesPointsAreShownCrossed) {
  constexpr int16_t M = store::ElemNotchVertex;
  const int16_t h =
      Piece({{M, 10, 10, 0}, {M, 20, 10, 5}, {M, 30, 10, 1}, {M, 40, 10, 6}, {M, -50, -50, 0}, {M, -50, -40, 1}});
  Plot();
  store::CollectDigiPieceOutline(p, h);
  ASSERT_EQ(Kinds(), (std::vector<int16_t>{5, 5, 0, 7, 2}));
  const auto drawn = Segments();
  Plot();
  for (auto [x, y] : std::vector<std::pair<float, float>>{{10, 10}, {20, 10}, {40, 10}})
    store::DrawPointMarker(p, store::kMarkCross, x, y, 0xFFFFFF);
  EXPECT_EQ(drawn, Segments());
}

}  // namespace
